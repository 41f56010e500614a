/*
 * Takes a pad from the first step onto it to the reward in the character's hands. OnTriggerEnter
 * arms the HUD button and starts AutoUnlock; both routes lead to ShowRewardAndUnlock, whose
 * callback runs PaidVideo, and that counts the video and at the full count calls Unlock, which
 * picks the grant by type. In a later run Start reads the stored count and flag and goes through
 * RestoreReward instead. The HUD button and AdmobAdsManager::NotifyReward are shared between pads,
 * so whichever pad wrote them last owns them. Callbacks and waits hold Refs and fetch the pointer
 * when they run, since the pad or the character may be gone by then.
 */
#include "game/raid/world/reward_trigger_point.h"

#include <cctype>

#include "engine/animation/aim_rig.h"
#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/selected_character.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/gun_controller.h"
#include "game/raid/combat/weapon_manager.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/player/player_character_controller.h"
#include "game/raid/world/pet_companion_controller.h"

namespace rr {

namespace {

constexpr int kAimLayer = 1;  // the character's upper-body layer, weighted while a gun is held

// Null when there is no HUD or the HUD has no unlock button, so callers test the result.
Button* UnlockButton() {
  UiManager* ui = UiManager::Instance();
  return ui ? ui->UnlockToolOnRewardBtn.get() : nullptr;
}

// A missing button counts as hidden, so without a HUD AutoUnlock asks for no video.
bool ButtonShown() {
  Button* b = UnlockButton();
  return b && b->gameObject()->activeSelf();
}

void HideButton() {
  if (Button* b = UnlockButton()) b->gameObject()->SetActive(false);
}

// Null is accepted because a pad fills in just the models its type uses.
void SetShown(const Ref<GameObject>& g, bool shown) {
  if (GameObject* o = g.get()) o->SetActive(shown);
}

void SetShown(Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

// Switches the component alone; its object stays as it is, unlike with SetShown.
void Enable(Component* c, bool on) {
  if (c) c->SetEnabled(on);
}

// The character's melee weapon and gun both go out of its hands.
void HideHeldWeapons(PlayerCharacterController& player) {
  SetShown(player.CurrentWeapon.get(), false);
  SetShown(player.gunController.get(), false);
}

// What the HUD's unlock button says on this pad: "UNLOCK GUN".
std::string OfferLabel(RewardTriggerPoint::TriggerType type) {
  std::string label = std::string("UNLOCK ") + ToString(type);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

// A collider without a controller, or with one that is switched off, counts as nobody, so it
// neither starts nor ends an offer.
PlayerCharacterController* CurrentCharacterOf(const Collider& other) {
  auto* player = other.GetComponent<PlayerCharacterController>();
  return player && player->isActiveAndEnabled() ? player : nullptr;
}

}  // namespace

// These names are part of the preference keys as well as the button label: renaming one would
// orphan the progress and unlocks already stored under it.
const char* ToString(RewardTriggerPoint::TriggerType type) {
  switch (type) {
    case RewardTriggerPoint::TriggerType::Player: return "Player";
    case RewardTriggerPoint::TriggerType::Tool: return "Tool";
    case RewardTriggerPoint::TriggerType::Pet: return "Pet";
    case RewardTriggerPoint::TriggerType::Gun: return "Gun";
    default: return "None";
  }
}

// The type belongs to the key because TriggerID doubles as a weapon index: tool 0 and gun 0 may
// both exist and must not share a flag. Gun pad 2 uses Trigger_2_Gun_Unlocked.
std::string RewardTriggerPoint::UnlockKey() const {
  return PrefKeys::TriggerUnlocked(TriggerID, ToString(triggerType));
}
std::string RewardTriggerPoint::ProgressKey() const {
  return PrefKeys::TriggerProgress(TriggerID, ToString(triggerType));
}

// Compares numbers, so a value outside the enum is caught too: 1 to 4 pass, 0 and 5 do not. This
// relies on Player staying the first and Gun the last of the offered types.
bool RewardTriggerPoint::IsInert() const {
  const int type = static_cast<int>(triggerType);
  return type < static_cast<int>(TriggerType::Player) || type > static_cast<int>(TriggerType::Gun) || TriggerID < 0;
}

// ---- Set-up and per frame ----

void RewardTriggerPoint::Start() {
  if (IsInert()) {
    // A pad of type None stays silent; other inert pads log a single warning.
    if (triggerType != TriggerType::None && !warnedInert)
      Debug::LogWarning("[TriggerPoint] A pad needs a TriggerID and a known type; this one does nothing.", this);
    warnedInert = true;
    return;
  }
  // A partial count carries over: after two of three videos, one more is enough in the next run.
  WatchedAds = PlayerPrefs::GetInt(ProgressKey(), 0);
  if (PlayerPrefs::GetInt(UnlockKey(), 0) == 1) {
    // Must come before the restore: on a pet pad FreePet switches the collider and the panel off
    // one frame later, and in the other order this call would turn the collider on again.
    UnlockDirectly();
    StartCoroutine(RestoreReward());
  }
  UpdateCounterUI();
}

void RewardTriggerPoint::Update() { FaceCamera(); }

// Turned about the vertical only, front to the camera, so the counter reads the right way round.
void RewardTriggerPoint::FaceCamera() {
  GameObject* panel = UiObj.get();
  Camera* cam = panel ? Camera::main() : nullptr;
  if (!cam) return;
  // Points from the camera to the panel, so the panel's forward axis leads away from the viewer.
  const Vector3 d = panel->transform()->position() - cam->transform()->position();
  // With the camera nearly straight above (within about 0.03 units horizontally) there is no
  // direction to turn to, and the panel keeps its last rotation.
  if (d.x * d.x + d.z * d.z > 0.001f) panel->transform()->SetRotation(LookRotation(Vector3(d.x, 0, d.z)));
}

// ---- Stepping on and off ----

void RewardTriggerPoint::OnTriggerEnter(Collider& other) {
  if (IsInert()) return;
  PlayerCharacterController* player = CurrentCharacterOf(other);
  if (!player) return;

  // Stepping on again restarts the delay; without this, two waits could run side by side and each
  // ask for a video.
  CancelPendingRequest();
  if (Button* button = UnlockButton()) {
    button->gameObject()->SetActive(true);
    // The button may still carry the listener of the pad visited before, and a click would then
    // ask for that pad as well.
    button->onClick.RemoveAllListeners();
    Ref<PlayerCharacterController> p(player);
    button->onClick.AddListener(this, [self = Ref<RewardTriggerPoint>(this), p] {
      if (RewardTriggerPoint* pad = self.get()) pad->ShowRewardAndUnlock(p.get());
    });
    if (Text* label = button->GetComponentInChildren<Text>(true)) label->text = OfferLabel(triggerType);
  }
  pendingRequest = StartCoroutine(AutoUnlock(player, AutoRequestDelay));
  Debug::Log("[TriggerPoint] Player entered reward trigger point.", this);
}

void RewardTriggerPoint::OnTriggerExit(Collider& other) {
  if (IsInert() || !CurrentCharacterOf(other)) return;
  // Hiding the button is not enough: a wait left running would still fire for this pad if another
  // pad showed the shared button before the delay was over.
  HideButton();
  CancelPendingRequest();
}

// An id of 0 means no request is waiting, so this may be called at any time, also twice in a row.
void RewardTriggerPoint::CancelPendingRequest() {
  if (pendingRequest.id) StopCoroutine(pendingRequest);
  pendingRequest = {};
}

// Takes a Ref and not a pointer because the character can disappear during the wait.
Coroutine RewardTriggerPoint::AutoUnlock(Ref<PlayerCharacterController> player, float delay) {
  co_await WaitForSeconds(delay);
  // Cleared before asking: the wait is over, so stepping off from now on has nothing to cancel.
  pendingRequest = {};
  if (ButtonShown()) ShowRewardAndUnlock(player.get());
}

// ---- Videos ----

// The callback goes into the slot before the video is asked for and replaces whatever the slot
// held, so the next paid video counts for this pad alone; a pad that is gone counts nothing.
void RewardTriggerPoint::ShowRewardAndUnlock(PlayerCharacterController* player) {
  // Without an ads manager nothing is asked for and the count stays as it was.
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads) return;
  AdmobAdsManager::NotifyReward = [self = Ref<RewardTriggerPoint>(this), p = Ref<PlayerCharacterController>(player)] {
    if (RewardTriggerPoint* pad = self.get()) pad->PaidVideo(p.get());
  };
  ads->ShowRewardedAd();
}

// Saves the count before anything else, so a paid video survives the game being closed right after
// it. With RequiredAds at 3, the first two calls store 1 and 2 and return; the third goes on to
// the unlock.
void RewardTriggerPoint::PaidVideo(PlayerCharacterController* player) {
  ++WatchedAds;
  PlayerPrefs::SetInt(ProgressKey(), WatchedAds);
  PlayerPrefs::Save();
  UpdateCounterUI();
  if (WatchedAds < RequiredAds) return;  // the callback stays for the next video

  Unlock(player);
  HideButton();
  // A pet pad is left out because the end of the cool-down would switch its collider back on,
  // while FreePet turns it off for good.
  if (triggerType != TriggerType::Pet) StartCoroutine(DisableTemporarily(CoolDownSeconds));
  // The count starts over while the unlocked flag stays 1, so the same pad can be earned again
  // within the run.
  WatchedAds = 0;
  PlayerPrefs::SetInt(ProgressKey(), 0);
  PlayerPrefs::SetInt(UnlockKey(), 1);
  PlayerPrefs::Save();
  AdmobAdsManager::NotifyReward = nullptr;
}

void RewardTriggerPoint::UpdateCounterUI() {
  if (Text* t = VideoCounter.get()) t->text = std::to_string(WatchedAds) + "/" + std::to_string(RequiredAds);
}

// ---- Rewards ----

void RewardTriggerPoint::Unlock(PlayerCharacterController* player) {
  switch (triggerType) {
    case TriggerType::Player: SwapCharacter(player); break;
    case TriggerType::Tool:
      // The character may be gone by the time the video pays. Nothing is armed then, but the flag
      // stored below lets Start arm the character of a later run.
      if (player) GrantTool(*player);
      break;
    case TriggerType::Gun:
      if (player) GrantGun(*player);
      break;
    case TriggerType::Pet: FreePet(player); break;
    default: break;
  }
  PlayerPrefs::SetInt(UnlockKey(), 1);
  PlayerPrefs::Save();
}

// The pad offers its Player. After a restart made the character parked here current again, it
// offers the one it handed out before, wherever that one waits; when a choice in the menu made
// its Player the starting character, the one that took its place on the pad.
PlayerCharacterController* RewardTriggerPoint::Offered(const PlayerCharacterController* current) const {
  // Each candidate is compared with the current character, since swapping it with itself would
  // switch it off and park it.
  if (PlayerCharacterController* p = Player.get(); p && p != current) return p;
  if (PlayerCharacterController* p = lastGranted.get(); p && p != current) return p;
  VantorraGameManager* game = VantorraGameManager::Instance();
  if (!game) return nullptr;
  PlayerCharacterController* nearest = nullptr;
  // The search limit doubles as the best distance so far. With characters at 2.5, 1.2 and 2 metres
  // the one at 1.2 wins; one at exactly 3 is too far.
  float nearestDistance = WaitingRange;
  for (const auto& g : game->Players) {
    auto* p = g ? g->GetComponent<PlayerCharacterController>() : nullptr;
    if (!p || p == current) continue;
    const float d = Distance(p->transform()->position(), transform()->position());
    if (d < nearestDistance) {
      nearest = p;
      nearestDistance = d;
    }
  }
  return nearest;
}

void RewardTriggerPoint::SwapCharacter(PlayerCharacterController* current) {
  PlayerCharacterController* offered = Offered(current);
  // Tested before anything is changed, so a failed swap leaves both characters as they were.
  if (!current || !offered) {
    Debug::LogWarning("[TriggerPoint] No character to swap on this pad.", this);
    return;
  }
  VantorraGameManager* game = VantorraGameManager::Instance();
  if (game) game->SelectedPlayerOnReward = offered;
  VantorraGameManager::SwitchOff(*current);

  // The current character takes the offered one's place on the pad.
  Transform* parked = current->transform();
  Transform* from = offered->transform();
  // The parent and the offered character's place are read before any reparenting, which would
  // overwrite them.
  Transform* formerParent = parked->parent();
  const bool onPad = from->parent() == transform();
  // An offered character that waits elsewhere, such as one handed out earlier, does not mark the
  // pad's spot, so the pad's own position and rotation serve instead.
  const Vector3 spot = onPad ? from->position() : transform()->position();
  const Quaternion facing = onPad ? from->rotation() : transform()->rotation();
  parked->SetParent(transform(), true);
  parked->SetPositionAndRotation(spot, facing);
  if (onPad) from->SetParent(formerParent, true);
  // With its collider off, the parked character does not set off the pad it stands on.
  if (auto* body = current->GetComponent<Collider>()) body->SetEnabled(false);

  // The roles swap for the next unlock. If A stepped on and took B, Player is now A and
  // lastGranted is B: stepping on as B offers A, and if A is current again, Offered passes over
  // Player and finds B.
  Player = current;
  lastGranted = offered;
  if (game) {
    game->OnPlayerUnlock();
    // The next run (and the menu) start with the character taken here; Unlock saves it.
    for (std::size_t i = 0; i < game->Players.size(); ++i)
      if (game->Players[i].get() == offered->gameObject())
        PlayerPrefs::SetInt(SelectedCharacter::Key, static_cast<int>(i));
  }
}

// The old weapons are hidden first because they are reached through the very fields replaced
// below; once those are overwritten, the old model could no longer be found and would stay in
// view.
void RewardTriggerPoint::GrantTool(PlayerCharacterController& player) {
  HideHeldWeapons(player);
  WeaponManager* arsenal = player.weaponsHandler.get();
  // Only the upper bound is tested, as Start and OnTriggerEnter already turn away pads with a
  // negative TriggerID.
  if (!arsenal || TriggerID >= static_cast<int>(arsenal->weapons.size())) return;
  AttackCollisionController* weapon = arsenal->weapons[TriggerID].get();
  if (!weapon) return;
  player.CurrentWeapon = weapon;
  SetShown(weapon, true);
  // A character holds a tool or a gun, not both: the gun reference is dropped, and the aim rig and
  // the upper-body layer lose their weight so that they stop shaping the pose.
  player.gunController.reset();
  if (AimRig* rig = player.rigBuilder.get()) rig->SetWeight(0);
  if (Animator* anim = player.animator.get()) anim->SetLayerWeight(kAimLayer, 0);
}

void RewardTriggerPoint::GrantGun(PlayerCharacterController& player) {
  HideHeldWeapons(player);
  WeaponManager* arsenal = player.weaponsHandler.get();
  if (!arsenal || TriggerID >= static_cast<int>(arsenal->guns.size())) return;
  // The rr:: is required: inside this class the plain name GunController means the pad's model
  // field.
  rr::GunController* gun = arsenal->guns[TriggerID].get();
  if (!gun) return;
  player.gunController = gun;
  SetShown(gun, true);
  player.CurrentWeapon.reset();
  if (AimRig* rig = player.rigBuilder.get()) rig->SetWeight(1);
  if (Animator* anim = player.animator.get()) anim->SetLayerWeight(kAimLayer, 1);
  // The gun works with the animator of whoever holds it now, so this is set again at each grant.
  gun->animator = player.animator;
}

void RewardTriggerPoint::FreePet(PlayerCharacterController* player) {
  Enable(triggerCollider.get(), false);
  if (ParticleSystem* p = particles.get()) p->Stop();
  if (PetCompanionController* pet = Pet.get()) {
    // Detached with its world position kept, so the pet stays where it stands and no longer
    // depends on the pad's objects.
    pet->transform()->SetParent(nullptr, true);
    // Set before the components are enabled, so the pet does not start running without its player.
    pet->player = player;
    Enable(pet, true);
    Enable(pet->petAnimator.get(), true);
    // Uses the collider assigned on the pet, else the one found on its object; the agent below is
    // chosen the same way.
    Enable(pet->petCollider ? pet->petCollider.get() : pet->GetComponent<Collider>(), true);
    Enable(pet->agent ? pet->agent.get() : pet->GetComponent<NavMeshAgent>(), true);
    Debug::Log("[TriggerPoint] Pet unlocked permanently!", this);
  }
  SetShown(Tool, false);
  SetShown(UiObj, false);
}

void RewardTriggerPoint::UnlockDirectly() {
  SetShown(Tool, true);
  SetShown(Pet.get(), true);
  SetShown(GunController, true);
  Enable(triggerCollider.get(), true);
  if (ParticleSystem* p = particles.get()) p->Play();
}

// One frame on, the game manager has made the run's character current. With both a tool and a
// gun unlocked the character can hold only one: the pad built later (the gun's) arms it last.
// A character pad has nothing to hand out here: the swapped-in character starts the run.
Coroutine RewardTriggerPoint::RestoreReward() {
  co_await NextFrame();
  VantorraGameManager* game = VantorraGameManager::Instance();
  PlayerCharacterController* current = game ? game->CurrentPlayerSteal.get() : nullptr;
  // Without a current character the reward is not lost: the flag remains stored and the next run
  // tries again.
  if (!current) co_return;
  switch (triggerType) {
    case TriggerType::Tool: GrantTool(*current); break;
    case TriggerType::Gun: GrantGun(*current); break;
    case TriggerType::Pet: FreePet(current); break;
    default: break;
  }
}

Coroutine RewardTriggerPoint::DisableTemporarily(float duration) {
  SetShown(Tool, false);
  SetShown(GunController, false);
  // While the collider is off nobody can step on, so no new offer starts until the wait is over.
  Enable(triggerCollider.get(), false);
  if (ParticleSystem* p = particles.get()) p->Stop();
  co_await WaitForSeconds(duration);
  SetShown(Tool, true);
  Enable(triggerCollider.get(), true);
  if (ParticleSystem* p = particles.get()) p->Play();
  UpdateCounterUI();
  SetShown(UiObj, false);
}

void RewardTriggerPoint::Describe(Inspector& in) const {
  in.Field("TriggerID", TriggerID);
  in.Enum("triggerType", ToString(triggerType));
  in.Field("Tool", Tool);
  in.Field("Player", Player);
  in.Field("Pet", Pet);
  in.Field("GunController", GunController);
  in.Field("triggerCollider", triggerCollider);
  in.Field("particles", particles);
  in.Field("RequiredAds", RequiredAds);
  in.Field("WatchedAds", WatchedAds);
  in.Field("VideoCounter", VideoCounter);
  in.Field("UiObj", UiObj);
  // The keys are built afresh from the current fields, so the inspector shows the names the store
  // is really read and written with.
  in.Field("UnlockKey", UnlockKey());
  in.Field("ProgressKey", ProgressKey());
  in.Field("pendingRequest", pendingRequest.id != 0);
}

}  // namespace rr
