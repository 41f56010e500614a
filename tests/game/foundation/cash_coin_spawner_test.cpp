/*
 * Plays coin bursts on a small canvas and steps the world in 10 ms frames to check what is visible
 * at a given moment. A burst creates coins under the layer in batches, and each coin fans out,
 * pauses and flies to the counter box, where it disappears. The completion callback runs on its
 * own timer, apart from the flights. The last two tests check the curve functions alone, without a
 * spawner.
 */
#include "game/foundation/cash_coin_spawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace rr {
namespace {

constexpr float kDt = 0.01f;

class CashCoinSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random spread of the coins the same on each run.
    Random::InitState(7);
    World::BuildScope scope(world);
    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    layer = RectTransform::Create("CoinLayer", canvas->transform());
    box = RectTransform::Create("CoinBox", layer);
    box->SetAnchoredPosition({600, 400});

    GameObject* host = GameObject::Create("CashCoinSpawner");
    audio = host->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    audio->clip = AudioClip::Create("coin", std::vector<float>(AudioClip::kFrequency, 0.1f));
    spawner = host->AddComponent<CashCoinSpawner>();
    spawner->CoinTemplate = Prefab{"Coin", [](GameObject& root) { root.AddComponent<Image>(); }};
    spawner->CoinBox = box;
    spawner->Parent = layer->transform();
    spawner->CoinAudio = audio;
    spawner->baseScale = 1;
  }

  int Coins() const { return layer->transform()->childCount() - 1; }  // CoinBox is the first child
  void Run(float seconds) {
    // The small margin absorbs the rounding error that builds up in t. Run(0.05f) is meant to be
    // five ticks, and a sum of 0.0499999 would otherwise add a sixth.
    for (float t = 0; t < seconds - 1e-4f; t += kDt) world.Tick(kDt);
  }

  World world;
  RectTransform* layer = nullptr;
  RectTransform* box = nullptr;
  AudioSource* audio = nullptr;
  CashCoinSpawner* spawner = nullptr;
};

TEST_F(CashCoinSpawnerTest, ShowsOneCoinPerCreditedCoinUpToTwentyInBatchesOfFive) {
  struct Case { int amount; std::vector<int> afterEachBatch; };
  // Batches hold up to five coins and a burst stops at twenty. An amount of 7 gives 5 and then 2
  // more, while 23 and 500 both end after four full batches.
  const Case cases[] = {
      {1, {1}},
      {7, {5, 7}},
      {23, {5, 10, 15, 20}},
      {500, {5, 10, 15, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Run(2);  // earlier bursts have landed
    ASSERT_EQ(Coins(), 0);
    spawner->StartSpawning({10, 20, 99}, c.amount);
    EXPECT_TRUE(audio->isPlaying());
    for (int expected : c.afterEachBatch) {
      // The first batch is already there before any tick has run, and each later one follows after
      // 0.05 s.
      EXPECT_EQ(Coins(), expected);
      Run(0.05f);
    }
    // One more interval has passed since the last expected batch, so a fifth batch for 23 or 500
    // would show up here. No coin has landed yet, as the longest case takes 0.2 s and a coin lives
    // for 0.65 s.
    EXPECT_EQ(Coins(), c.afterEachBatch.back());
  }
}

TEST_F(CashCoinSpawnerTest, NothingAtAllForAnAmountOfZeroOrLess) {
  for (int amount : {0, -5}) {
    bool called = false;
    // The callback is dropped too, so a caller must not wait for it when the amount is zero or
    // negative.
    spawner->StartSpawning({0, 0, 0}, amount, [&] { called = true; });
    Run(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_FALSE(called);
  }
}

TEST_F(CashCoinSpawnerTest, CallbackComesAfterTheLastBatchAndHalfASecondBeforeTheCoinHasLanded) {
  int calls = 0;
  spawner->StartSpawning({0, 0, 0}, 1, [&] { ++calls; });
  Run(0.53f);
  EXPECT_EQ(calls, 0);
  Run(0.04f);  // 0.05 + 0.5 s, plus frame rounding
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Coins(), 1);  // spread 0.25 + pause 0.1 + flight 0.3
  // This brings the total to 0.72 s, past the 0.65 s life of the coin, and the callback has not
  // run a second time.
  Run(0.15f);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(CashCoinSpawnerTest, CoinFansOutToItsScaleThenEndsOnTheCounter) {
  spawner->StartSpawning({-300, -200, 0}, 1);
  // Child 0 is the counter box, so the first coin is child 1.
  Transform* coin = layer->transform()->GetChild(1);
  EXPECT_FLOAT_EQ(coin->localScale().x, 0);
  // At 0.3 s the coin is past its 0.25 s spread and inside the 0.1 s pause, so it stands still at
  // full scale.
  Run(0.3f);
  EXPECT_FLOAT_EQ(coin->localScale().x, 1);
  Vector2 last{0.0f};
  // The position is read before each tick, so last keeps the final place of the coin before it is
  // removed. The limit of 100 ticks ends the loop even if the coin never lands.
  for (int i = 0; i < 100 && layer->transform()->childCount() > 1; ++i) {
    last = Vector2(coin->localPosition());
    world.Tick(kDt);
  }
  EXPECT_EQ(Coins(), 0);
  EXPECT_NEAR(last.x, 600, 0.5f);
  EXPECT_NEAR(last.y, 400, 0.5f);
}

TEST_F(CashCoinSpawnerTest, WithoutACounterTheBurstKeepsItsTimingAndWarnsOnce) {
  LogCapture log;
  spawner->CoinBox.reset();
  int calls = 0;
  spawner->StartSpawning({0, 0, 0}, 12, [&] { ++calls; });
  // The second burst checks that the warning is not repeated, although both callbacks still run.
  spawner->StartSpawning({0, 0, 0}, 3, [&] { ++calls; });
  EXPECT_EQ(Coins(), 0);
  Run(1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(CashCoinSpawnerTest, TheTryOutSwitchPlaysOneBurstOnTheNextPhysicsStep) {
  spawner->IsSpawning = true;
  // One tick both clears the switch and releases the first batch. The burst then grows to the full
  // twenty coins.
  world.Tick(0.02f);
  EXPECT_FALSE(spawner->IsSpawning);
  EXPECT_EQ(Coins(), 5);
  Run(0.2f);
  EXPECT_EQ(Coins(), 20);
}

TEST_F(CashCoinSpawnerTest, TheFirstSpawnerKeepsTheInstance) {
  EXPECT_EQ(CashCoinSpawner::Instance(), spawner);
  CashCoinSpawner* second = GameObject::Create("Second")->AddComponent<CashCoinSpawner>();
  world.Tick(kDt);
  EXPECT_EQ(CashCoinSpawner::Instance(), spawner);
  // The second spawner is still alive when the first goes, but it does not take over, so Instance
  // becomes null.
  Destroy(spawner->gameObject());
  world.Tick(kDt);
  EXPECT_EQ(CashCoinSpawner::Instance(), nullptr);
  (void)second;
}

TEST(CoinCurves, EndValuesAndShape) {
  EXPECT_FLOAT_EQ(CashCoinSpawner::EaseOutBack(0), 0);
  EXPECT_FLOAT_EQ(CashCoinSpawner::EaseOutBack(1), 1);
  EXPECT_GT(CashCoinSpawner::EaseOutBack(0.7f), 1);  // overshoots before settling
  EXPECT_FLOAT_EQ(CashCoinSpawner::EaseInOutQuad(0), 0);
  // The first half follows 2t², giving 2 × 0.0625 = 0.125. The second half mirrors it, giving 1 -
  // 0.125 = 0.875 at 0.75.
  EXPECT_FLOAT_EQ(CashCoinSpawner::EaseInOutQuad(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(CashCoinSpawner::EaseInOutQuad(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(CashCoinSpawner::EaseInOutQuad(0.75f), 0.875f);
  EXPECT_FLOAT_EQ(CashCoinSpawner::EaseInOutQuad(1), 1);

  const Vector2 a{0, 0}, b{1, 2}, c{3, 2}, d{4, 0};
  EXPECT_EQ(CashCoinSpawner::CubicBezier(a, b, c, d, 0), a);
  EXPECT_EQ(CashCoinSpawner::CubicBezier(a, b, c, d, 1), d);
  // At the midpoint the four points weigh 1/8, 3/8, 3/8 and 1/8, so x is (0 + 3 + 9 + 4) / 8 = 2
  // and y is (0 + 6 + 6 + 0) / 8 = 1.5.
  const Vector2 half = CashCoinSpawner::CubicBezier(a, b, c, d, 0.5f);
  EXPECT_FLOAT_EQ(half.x, 2);
  EXPECT_FLOAT_EQ(half.y, 1.5f);
}

TEST(CoinCurves, PathBendsAtMostThirtyUnitsSidewaysBetweenItsEnds) {
  World world;
  Random::InitState(3);
  for (int i = 0; i < 50; ++i) {
    const auto p = CashCoinSpawner::GeneratePath({0, 0}, {90, 0});
    EXPECT_EQ(p[0], Vector2(0, 0));
    EXPECT_EQ(p[3], Vector2(90, 0));
    // The inner control points sit at one and two thirds of the way. The path runs along x, so y
    // is purely the random sideways bend.
    EXPECT_FLOAT_EQ(p[1].x, 30);
    EXPECT_FLOAT_EQ(p[2].x, 60);
    EXPECT_LE(std::abs(p[1].y), 30);
    EXPECT_LE(std::abs(p[2].y), 30);
  }
  // A path of no length has no sideways direction. The points must all stay on the spot, with no
  // bend and no NaN from dividing by zero.
  const auto still = CashCoinSpawner::GeneratePath({5, 5}, {5, 5});
  for (const Vector2& q : still) EXPECT_EQ(q, Vector2(5, 5));
}

}  // namespace
}  // namespace rr
