#include "game/raid/bases/zone_lock_trigger.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

const char* ToString(ZoneLockTrigger::TriggerType type) {
  return type == ZoneLockTrigger::TriggerType::Reward ? "Reward" : "Free";
}

void ZoneLockTrigger::Awake() {
  col = GetComponent<Collider>();
  if (GameObject* p = Particles.get()) p->SetActive(true);
}

void ZoneLockTrigger::OnTriggerEnter(Collider& other) {
  if (!other.GetComponent<PlayerCharacterController>()) return;
  if (!baseZone) {
    Debug::LogWarning("[ZoneLock] The pad has no base to lock.", this);
    return;
  }
  if (triggerType == TriggerType::Free)
    LockFreeTrigger();
  else
    ShowRewardVideo();
}

void ZoneLockTrigger::LockFreeTrigger() {
  HomeBaseZone* base = baseZone.get();
  if (!base) return;
  base->LockBase(LockDuration);
  if (Collider* c = col.get()) c->SetEnabled(false);
  if (GameObject* p = Particles.get()) p->SetActive(false);
}

// The callback goes into the slot before the video is asked for, so an ad layer that pays at
// once pays this pad and not whoever held the slot before.
void ZoneLockTrigger::ShowRewardVideo() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads) return;
  AdmobAdsManager::NotifyReward = [self = Ref<ZoneLockTrigger>(this), base = baseZone] {
    ZoneLockTrigger* pad = self.get();
    HomeBaseZone* zone = base.get();
    if (!pad || !zone) return;
    zone->AddTime(pad->LockDuration);
    AdmobAdsManager::NotifyReward = nullptr;
  };
  ads->ShowRewardedAd();
}

void ZoneLockTrigger::Update() {
  if (triggerType == TriggerType::Free) ReArm();
}

// A Free pad without Particles is used once: nothing says it was spent, so nothing re-arms it.
void ZoneLockTrigger::ReArm() {
  GameObject* particles = Particles.get();
  Collider* c = col.get();
  HomeBaseZone* base = baseZone.get();
  if (!particles || particles->activeSelf() || !c || c->enabled() || !base) return;
  if (base->remainingTime > 0) return;
  particles->SetActive(true);
  c->SetEnabled(true);
}

void ZoneLockTrigger::Describe(Inspector& in) const {
  in.Enum("triggerType", ToString(triggerType));
  in.Field("baseZone", baseZone);
  in.Field("LockDuration", LockDuration);
  in.Field("Particles", Particles);
  in.Field("col", col);
}

}  // namespace rr
