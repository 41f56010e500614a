/*
 * Plays a burst of coins as coroutines. SpawnRoutine releases them in small batches and starts one
 * FanAndFlyUI per coin, which spreads it out, pauses, flies it along a Bézier curve to the counter
 * and destroys it. The completion callback runs on SpawnRoutine's own timing and does not wait for
 * the coins.
 */
#include "game/foundation/cash_coin_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace rr {

void CashCoinSpawner::Awake() {
  // The reference reads empty once its spawner is gone. A spawner that wakes after that takes
  // over; one already awake does not.
  if (!instance_) instance_ = this;
}

void CashCoinSpawner::FixedUpdate() {
  if (!IsSpawning) return;
  // Cleared before the burst so that one tick of the switch plays one burst, not one per physics
  // step.
  IsSpawning = false;
  StartSpawning(Vec3::zero, 500);
}

void CashCoinSpawner::StartSpawning(const Vector3& fromWorld, int amount, std::function<void()> onComplete) {
  if (amount <= 0) return;
  StartCoroutine(SpawnRoutine(fromWorld, amount, std::move(onComplete)));
}

Coroutine CashCoinSpawner::SpawnRoutine(Vector3 fromWorld, int total, std::function<void()> onComplete) {
  if (AudioSource* audio = CoinAudio.get()) audio->Play();

  // Rounded up so a partial batch still runs: 7 coins give 7 / 5 = 1.4, so 2 batches, and the
  // inner loop's total check makes them 5 and 2. An amount of 500 is cut to 20 and gives 4 full
  // batches.
  const int batches = static_cast<int>(std::ceil(static_cast<float>(std::min(total, maxVisual)) / perBatch));
  const Vector2 start = Vector2(fromWorld.x, fromWorld.y) + startOffset;
  const Vector2 target = CoinBox ? Vector2(CoinBox->transform()->localPosition()) : Vector2(0.0f);

  for (int b = 0; b < batches; ++b) {
    for (int i = 0; i < perBatch && i + perBatch * b < total; ++i) {
      GameObject* coin = CreateCoin();
      if (!coin) continue;
      const Vector2 mid = start + Random::insideUnitCircle() * fanRadius;
      StartCoroutine(FanAndFlyUI(coin, start, mid, target, 0.1f, 0.3f));
    }
    co_await WaitForSeconds(batchDelay);
  }

  // For 20 coins the callback comes about 4 × 0.05 + 0.5 = 0.7 s after the start.
  co_await WaitForSeconds(0.5f);
  if (onComplete) onComplete();
}

// A copy of the template under Parent, shown at scale 0. Without a template, a layer or a
// counter to fly to, the burst keeps its timing and callback but shows no coins.
GameObject* CashCoinSpawner::CreateCoin() {
  if (!CoinTemplate || !Parent || !CoinBox) {
    if (!warnedMissing_) Debug::LogWarning("[CashCoinSpawner] CoinTemplate, CoinBox or Parent is not set.", this);
    warnedMissing_ = true;
    return nullptr;
  }
  GameObject* coin = Instantiate(CoinTemplate, Parent.get());
  if (!coin) return nullptr;
  coin->SetActive(true);
  coin->transform()->SetLocalScale(Vec3::zero);
  return coin;
}

void CashCoinSpawner::SetCoinPose(GameObject& coin, const Vector2& position, float scale) const {
  // A UI coin is placed by its anchored position; any other keeps its own depth and changes only x
  // and y.
  if (auto* rect = coin.GetComponent<RectTransform>())
    rect->SetAnchoredPosition(position);
  else
    coin.transform()->SetLocalPosition(Vector3(position, coin.transform()->localPosition().z));
  coin.transform()->SetLocalScale(Vector3(scale));
}

Coroutine CashCoinSpawner::FanAndFlyUI(Ref<GameObject> coin, Vector2 start, Vector2 mid, Vector2 end,
                                       float pauseDuration, float flyDuration) {
  constexpr float spreadDuration = 0.25f;
  for (float t = 0; t < spreadDuration;) {
    // Checked again after every wait, since the coin may have been destroyed in the meantime.
    if (!coin) co_return;
    // EaseOutBack exceeds 1 on the way, about 1.09 at the halfway time. The clamp holds the coin
    // at mid and at full scale instead of letting it overshoot.
    const float k = Mathf::Clamp01(EaseOutBack(t / spreadDuration));
    SetCoinPose(*coin, start + (mid - start) * k, baseScale * k);
    t += Time::deltaTime();
    co_await NextFrame();
  }
  if (!coin) co_return;
  // Frame times rarely hit the duration exactly, so the final pose is set outright.
  SetCoinPose(*coin, mid, baseScale);

  co_await WaitForSeconds(pauseDuration);

  const std::array<Vector2, 4> path = GeneratePath(mid, end);
  for (float t = 0; t < flyDuration;) {
    if (!coin) co_return;
    const float u = EaseInOutQuad(t / flyDuration);
    SetCoinPose(*coin, CubicBezier(path[0], path[1], path[2], path[3], u), baseScale);
    t += Time::deltaTime();
    co_await NextFrame();
  }
  if (!coin) co_return;
  SetCoinPose(*coin, path[3], baseScale);
  Destroy(coin.get());
}

std::array<Vector2, 4> CashCoinSpawner::GeneratePath(const Vector2& from, const Vector2& to) {
  const float d = Distance(from, to);
  // Start and end nearly in one place give a zero direction instead of a division by almost zero;
  // the sideways offsets vanish with it.
  const Vector2 dir = d > 1e-5f ? (to - from) / d : Vector2(0.0f);
  const Vector2 perp(-dir.y, dir.x);
  const float r1 = Random::Range(-30.0f, 30.0f);
  const float r2 = Random::Range(-30.0f, 30.0f);
  // The inner points lie at one and two thirds of the way, each pushed sideways by up to 30. From
  // (0, 0) to (300, 0) they are (100, r1) and (200, r2).
  return {from, from + dir * (d / 3.0f) + perp * r1, from + dir * (2.0f * d / 3.0f) + perp * r2, to};
}

float CashCoinSpawner::EaseOutBack(float t) {
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1.0f;
  const float u = t - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}

// Both halves meet at t = 0.5, where each gives 0.5, so the speed-up runs into the slow-down
// without a jump.
float CashCoinSpawner::EaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t; }

// Passes through a at t = 0 and d at t = 1; b and c only bend the curve.
Vector2 CashCoinSpawner::CubicBezier(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, float t) {
  const float u = 1.0f - t;
  return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

void CashCoinSpawner::Describe(Inspector& in) const {
  in.Field("CoinBox", CoinBox);
  in.Field("Parent", Parent);
  in.Field("baseScale", baseScale);
  in.Field("fanRadius", fanRadius);
  in.Field("startOffset", startOffset);
  in.Field("maxVisual", maxVisual);
  in.Field("perBatch", perBatch);
  in.Field("batchDelay", batchDelay);
  in.Field("CoinAudio", CoinAudio);
  in.Field("IsSpawning", IsSpawning);
  in.Field("isInstance", instance_.get() == this);
}

}  // namespace rr
