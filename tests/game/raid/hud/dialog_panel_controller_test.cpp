#include "game/raid/hud/dialog_panel_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "tests/game/raid/hud/hud_fixture.h"

namespace rr {
namespace {

using test::HudTest;

class DialogPanelTest : public HudTest {
 protected:
  // The panel with both speech boxes, OK, skip and a typing sound; its first frame is not run.
  DialogPanelController* MakePanel(std::vector<DialogLine> lines, bool withHud = true) {
    if (withHud) Build();
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("DialogPanel");
    auto* panel = g->AddComponent<DialogPanelController>();
    panel->bossBox = GameObject::Create("BossBox", g->transform());
    panel->playerBox = GameObject::Create("PlayerBox", g->transform());
    panel->bossText = GameObject::Create("BossText", panel->bossBox->transform())->AddComponent<Text>();
    panel->playerText = GameObject::Create("PlayerText", panel->playerBox->transform())->AddComponent<Text>();
    panel->okButton = MakeButton("OkBtn", g->transform());
    panel->skipButton = MakeButton("SkipBtn", g->transform());
    panel->skipButton->gameObject()->SetActive(false);
    auto* sound = g->AddComponent<AudioSource>();
    sound->clip = AudioSynthesizer::Build(ClipRecipe::Loop("Typing", 12, {880}, 1));
    sound->loop = true;
    sound->playOnAwake = false;
    panel->typingLoopSource = sound;
    panel->line = std::move(lines);
    panel->onComplete.AddPersistentListener(panel, [panel] { panel->OnOkClicked(); });
    return panel;
  }
  static bool Shown(const Ref<GameObject>& g) { return g->activeSelf(); }
  static bool Shown(const Ref<Button>& b) { return b->gameObject()->activeSelf(); }
};

TEST_F(DialogPanelTest, ALineIsTypedOneCharacterAtATimeOverItsDuration) {
  const std::string text(30, 'x');
  DialogPanelController* panel = MakePanel({{Speaker::Boss, text}});
  Run(0.25f);  // the initial delay; typing begins with the first character
  world.Tick(kFrame);
  EXPECT_EQ(panel->bossText->text.size(), 1u);
  EXPECT_TRUE(panel->typingLoopSource->isPlaying());
  EXPECT_FALSE(Shown(panel->okButton));
  EXPECT_TRUE(Shown(panel->skipButton));
  Run(1.0f);
  EXPECT_NEAR(static_cast<double>(panel->bossText->text.size()), 11, 1);  // one every 0.1 s
  Run(2.0f);
  EXPECT_EQ(panel->bossText->text, text);
  EXPECT_FALSE(panel->typingLoopSource->isPlaying());
  Run(0.55f);  // the pause after the line, then OK in place of the skip
  EXPECT_TRUE(Shown(panel->okButton));
  EXPECT_FALSE(Shown(panel->skipButton));
  EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(DialogPanelTest, TheSampleConversationSwitchesBoxesWithTheSpeaker) {
  DialogPanelController* panel = MakePanel({});
  panel->lineDuration = 1;
  world.Tick(kFrame);
  ASSERT_EQ(panel->line.size(), 8u);
  EXPECT_EQ(panel->line[0].text, "Morvik. I\u2019ve  a mission for you.");
  EXPECT_EQ(panel->line[3].text, "Sounds risky. What\u2019s in it for me?");

  // Each line: 0.25 s in, then 1 s of typing and 0.5 s of pause per line. Look half-way
  // through each line's typing.
  std::vector<std::pair<bool, bool>> seen;  // boss box, player box
  Run(0.25f);
  for (int i = 0; i < 8; ++i) {
    Run(0.5f);
    seen.emplace_back(Shown(panel->bossBox), Shown(panel->playerBox));
    Run(1.0f);
  }
  const std::vector<std::pair<bool, bool>> expected{{true, false}, {true, true}, {true, false}, {true, true},
                                                    {true, false}, {true, true}, {true, false}, {true, true}};
  EXPECT_EQ(seen, expected);
  Run(0.3f);  // each wait may end up to a frame late
  EXPECT_TRUE(Shown(panel->bossBox));  // the last exchange stays on screen
  EXPECT_TRUE(Shown(panel->playerBox));
  EXPECT_TRUE(Shown(panel->okButton));
  EXPECT_EQ(panel->playerText->text, "Got it, boss.");

  panel->okButton->Press();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(ui->GamePlayPanel->activeSelf());
  EXPECT_EQ(ui->GetGameState(), GameState::Playing);
  EXPECT_EQ(PlayerPrefs::GetInt("Toturial", 0), 1);
}

TEST_F(DialogPanelTest, AnEmptyLineOrAMissingLabelStillWaitsAndSwitchesTheBoxes) {
  DialogPanelController* panel = MakePanel({{Speaker::Boss, ""}, {Speaker::Player, "Hi"}});
  panel->lineDuration = 1;
  panel->playerText = nullptr;
  world.Tick(kFrame);
  Run(0.3f);
  EXPECT_TRUE(Shown(panel->bossBox));
  EXPECT_EQ(panel->bossText->text, "");
  Run(1.5f);  // the empty line typed nothing for its duration, then paused
  EXPECT_TRUE(Shown(panel->playerBox));
  Run(0.6f);  // no label: only the pause
  EXPECT_TRUE(Shown(panel->okButton));
}

TEST_F(DialogPanelTest, ASkipEndsTheConversationAndItsSoundOnlyWhenTheVideoPays) {
  { World::BuildScope scope(world); GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>(); }
  DialogPanelController* panel = MakePanel({{Speaker::Boss, "A long line to type"}, {Speaker::Player, "And another"}});
  world.Tick(kFrame);
  Run(0.5f);
  panel->OnTapSkip();
  ASSERT_TRUE(AdmobAdsManager::NotifyReward);
  Run(0.5f);  // no reward yet: it keeps typing and the key stays unset
  EXPECT_TRUE(panel->IsPlaying());
  EXPECT_TRUE(panel->typingLoopSource->isPlaying());
  EXPECT_FALSE(PlayerPrefs::HasKey("Toturial"));

  AdmobAdsManager::NotifyReward();
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->IsPlaying());
  EXPECT_FALSE(panel->typingLoopSource->isPlaying());
  EXPECT_EQ(PlayerPrefs::GetInt("Toturial", 0), 1);
  EXPECT_EQ(ui->GetGameState(), GameState::Playing);
}

TEST_F(DialogPanelTest, OkBeforeTheHudExistsStillClosesAndStoresTheKey) {
  DialogPanelController* panel = MakePanel({{Speaker::Boss, "Hello"}}, false);
  world.Tick(kFrame);
  panel->OnOkClicked();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Toturial", 0), 1);
}

}  // namespace
}  // namespace rr
