#pragma once
// The raid's world pieces in small scenes: the economy fixture's player, HUD and game manager,
// the HUD's unlock button, the ad service, and unlock pads of each kind.
#include <gtest/gtest.h>

#include "engine/animation/aim_rig.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/raid/combat/gun_controller.h"
#include "game/raid/combat/weapon_manager.h"
#include "game/raid/world/reward_trigger_point.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {

class WorldFixture : public EconomyFixture {
 protected:
  using Type = RewardTriggerPoint::TriggerType;

  void SetUp() override {
    EconomyFixture::SetUp();
    AdmobAdsManager::NotifyReward = nullptr;
  }
  void TearDown() override {
    AdmobAdsManager::NotifyReward = nullptr;
    EconomyFixture::TearDown();
  }

  // The HUD with its unlock button (and a label inside it) and the ad service.
  void MakeHudAndAds() {
    MakeHud();
    World::BuildScope scope(world);
    RectTransform* r = RectTransform::Create("UnlockToolOnRewardBtn", ui->transform());
    ui->UnlockToolOnRewardBtn = r->gameObject()->AddComponent<Button>();
    RectTransform::Create("Text", r)->gameObject()->AddComponent<Text>();
    r->gameObject()->SetActive(false);
    GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  }

  RewardTriggerPoint* MakePad(Type type, int id, const Vector3& at = {0, 0, 8}) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create(std::string(ToString(type)) + "Pad");
    g->transform()->SetPosition(at);
    auto* volume = g->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({2, 1, 2});
    auto* pad = g->AddComponent<RewardTriggerPoint>();
    pad->TriggerID = id;
    pad->triggerType = type;
    pad->triggerCollider = volume;
    GameObject* fx = GameObject::Create("Particles", g->transform());
    pad->particles = fx->AddComponent<ParticleSystem>();
    GameObject* panel = GameObject::Create("UiObj", g->transform());
    panel->transform()->SetLocalPosition({0, 2, 0});
    pad->UiObj = panel;
    pad->VideoCounter = GameObject::Create("VideoCounter", panel->transform())->AddComponent<Text>();
    pad->Tool = GameObject::Create("ToolModel", g->transform());
    return pad;
  }

  // One paid video: what the ad service does when a watched video earns its reward.
  static void PayVideo() {
    ASSERT_TRUE(AdmobAdsManager::NotifyReward) << "no video was asked for";
    AdmobAdsManager::NotifyReward();
  }
  static int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }
  bool ButtonShown() const { return ui->UnlockToolOnRewardBtn->gameObject()->activeSelf(); }
};

}  // namespace rr::testing
