#pragma once
// The coin fly effect: a burst of coin images fans out from a point of the coin layer and flies
// on a slightly curved path into the coin counter. It only animates; whoever credits coins
// changes the balance and passes the amount so the number of coins matches it (at most 20).
//
// Positions are (x, y) in the coin layer's anchored coordinates.
#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace rr {

class AudioSource;
class RectTransform;

class CashCoinSpawner final : public Behaviour {
 public:
  // The first spawner created; later ones do not replace it while it lives. Null when none.
  static CashCoinSpawner* Instance() { return instance_.get(); }

  Prefab CoinTemplate;             // one coin image, copied for every flying coin
  Ref<RectTransform> CoinBox;      // the coin counter; its local position is the target
  Ref<Transform> Parent;           // the screen layer that receives the coins
  float baseScale = 0.01f;         // final uniform scale of a coin
  float fanRadius = 300;           // how far the burst spreads before the coins fly
  Vector2 startOffset{0.0f};       // added to every burst's start (keeps it clear of the player)
  static constexpr int maxVisual = 20;
  static constexpr int perBatch = 5;
  static constexpr float batchDelay = 0.05f;  // seconds between batches
  Ref<AudioSource> CoinAudio;      // played once at the start of each burst
  bool IsSpawning = false;         // try-out switch: the next physics step plays a burst of 500

  // A burst when amount > 0; nothing at all (not even onComplete) otherwise. Only x and y of
  // fromWorld are used; no camera projection.
  void StartSpawning(const Vector3& fromWorld, int amount, std::function<void()> onComplete = {});

  static std::array<Vector2, 4> GeneratePath(const Vector2& from, const Vector2& to);
  static float EaseOutBack(float t);
  static float EaseInOutQuad(float t);
  static Vector2 CubicBezier(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, float t);

  void Awake() override;
  void FixedUpdate() override;
  void Describe(Inspector& in) const override;

 private:
  Coroutine SpawnRoutine(Vector3 fromWorld, int total, std::function<void()> onComplete);
  Coroutine FanAndFlyUI(Ref<GameObject> coin, Vector2 start, Vector2 mid, Vector2 end, float pauseDuration,
                        float flyDuration);
  GameObject* CreateCoin();
  void SetCoinPose(GameObject& coin, const Vector2& position, float scale) const;

  static inline Ref<CashCoinSpawner> instance_;
  bool warnedMissing_ = false;
};

}  // namespace rr
