/*
 * Publishes the scene's hub and runs its coin effect. SpawnCoinsDelay gives the caller a coroutine
 * that releases coins in batches; SpawnCoin puts each one on a canvas, and AnimateCoin, run on the
 * hub itself, pops it in and flies it. GetWorldPosition turns both ends into world points, and
 * outside world-space mode ToScreen projects the path back to the screen each frame, so a text and
 * a scene object share one straight line. The coins of one effect share a CoinCount, and a coin
 * that cannot be shown must still report to it, or onComplete would not run.
 */
#include "game/checkpoint/game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/checkpoint/camera_controller.h"
#include "game/checkpoint/main_ui_manager.h"
#include "game/checkpoint/police_raid_manager.h"
#include "game/checkpoint/prison_manager.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/checkpoint/scanner_zone.h"
#include "game/checkpoint/sound_manager.h"
#include "game/checkpoint/store_zone.h"
#include "game/checkpoint/trust_meter_manager.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/checkpoint/worker_spawner.h"

namespace rr::checkpoint {

namespace {
Ref<GameManager> instance;
constexpr float kPi = 3.14159265358979f;

// A null canvas counts as not world space, so an effect given none uses MainCanvas.
bool IsWorldSpace(const Canvas* canvas) { return canvas && canvas->renderMode == RenderMode::WorldSpace; }
}  // namespace

// Coins of one effect that have not finished yet, and what runs after the last.
struct GameManager::CoinCount {
  int unfinished = 0;
  std::function<void()> onComplete;
};

GameManager* GameManager::Instance() { return instance.get(); }

void GameManager::Awake() {
  instance = this;
  cam = Camera::main();
  if (!cam) Debug::LogError("\u274C MainCamera not found. Tag your camera as MainCamera.", this);
}

void GameManager::OnDestroy() {
  // Clears the slot only while it still names this hub, so a hub destroyed after a newer one was
  // published does not remove the newer one.
  if (instance.get() == this) instance.reset();
}

bool GameManager::IsNaN(const Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

float GameManager::FlightSeconds(const Vector3& start, const Vector3& end) {
  // 100 units take 0.5 s; 20 units would take 0.1 s and are raised to 0.3 s, so short flights stay
  // visible.
  return std::max(MinFlightSeconds, Distance(start, end) / FlightUnitsPerSecond);
}

Vector3 GameManager::GetWorldPosition(Transform* t) const {
  if (!t) return Vec3::zero;
  const auto* rect = t->gameObject()->GetComponent<RectTransform>();
  // Whether a widget counts as an overlay is judged by MainCanvas, not by the canvas the widget
  // itself is on.
  if (rect && !IsWorldSpace(MainCanvas.get())) {
    const Vector3 corner = rect->GetWorldCorners()[2];
    if (!IsNaN(corner)) {
      // Our overlay widgets live in screen pixels: lift the corner into the world in front of
      // the camera, where a camera-facing canvas would have put it.
      const Camera* camera = cam.get();
      // The third component is the depth in front of the camera. Without a camera the corner is
      // returned unchanged, still in pixels.
      return camera ? camera->ScreenToWorldPoint({corner.x, corner.y, ScreenPlaneDistance}) : corner;
    }
  }
  return t->position();
}

Vector3 GameManager::ToScreen(const Vector3& world) const {
  const Camera* camera = cam.get();
  return camera ? camera->WorldToScreenPoint(world) : Vector3(std::numeric_limits<float>::quiet_NaN());
}

Coroutine GameManager::SpawnCoinsDelay(Transform* fromTransform, Transform* toTransform, int totalCoins,
                                       Canvas* worldSpaceCanvas, std::function<void()> onComplete) {
  // The raw pointers become Refs in the coroutine's parameters, so after each wait it can tell
  // whether an object still exists.
  return CoinBatches(this, fromTransform, toTransform, totalCoins, worldSpaceCanvas, std::move(onComplete));
}

// Runs on the caller's component; the hub and both ends are looked at afresh for every coin,
// so a hub or an end removed meanwhile drops the remaining coins, each counted as finished.
Coroutine GameManager::CoinBatches(Ref<GameManager> hub, Ref<Transform> from, Ref<Transform> to, int totalCoins,
                                   Ref<Canvas> worldSpaceCanvas, std::function<void()> onComplete) {
  if (!hub || !from || !to || totalCoins <= 0) {
    // Callers may wait for onComplete to go on, so an effect with nothing to show still reports
    // its end.
    if (onComplete) onComplete();
    co_return;
  }
  const int perBatch = std::min(totalCoins, MaxCoinsPerBatch);
  // Rounds up: 12 coins give perBatch 5 and (12 + 4) / 5 = 3 batches of 5, 5 and 2. For 3 coins
  // perBatch is 3, which gives one batch.
  const int batches = (totalCoins + perBatch - 1) / perBatch;
  const bool useWorldSpace = IsWorldSpace(worldSpaceCanvas.get());

  auto count = std::make_shared<CoinCount>();
  // Set to the full total before the first coin is spawned. Counting up per coin instead would let
  // an early coin that fails at once bring the count to zero and run onComplete too soon.
  count->unfinished = totalCoins;
  count->onComplete = std::move(onComplete);
  // Each coin carries a copy of this function, which keeps the shared count alive after this
  // coroutine has ended.
  const std::function<void()> finished = [count] {
    if (--count->unfinished == 0 && count->onComplete) count->onComplete();
  };
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundAtSpecificPos(sound->CashSound);

  for (int b = 0; b < batches; ++b) {
    const int coins = std::min(perBatch, totalCoins - b * perBatch);
    for (int i = 0; i < coins; ++i) {
      GameManager* h = hub.get();
      if (h && from && to)
        h->SpawnCoin(worldSpaceCanvas.get(), useWorldSpace, from.get(), to.get(), finished);
      else
        finished();
    }
    // Also waits after the last batch, but not for the coins to land: the coroutine can end while
    // they still fly, so onComplete is what marks the end of the effect.
    co_await WaitForSeconds(BatchDelay);
  }
}

void GameManager::SpawnCoin(Canvas* worldSpaceCanvas, bool useWorldSpace, Transform* from, Transform* to,
                            const std::function<void()>& onFinished) {
  Canvas* layer = useWorldSpace ? worldSpaceCanvas : MainCanvas.get();
  GameObject* coin = layer && CoinTemplate ? Instantiate(CoinTemplate, layer->transform()) : nullptr;
  RectTransform* rt = coin ? coin->GetComponent<RectTransform>() : nullptr;
  const Vector3 start = GetWorldPosition(from);
  const Vector3 end = GetWorldPosition(to);
  // A missing canvas, template or rectangle, or an end that is not a number, drops the coin here.
  // It is reported at once, since no animation will do so.
  if (!rt || IsNaN(start) || IsNaN(end)) {
    if (coin) Destroy(coin);
    onFinished();
    return;
  }
  coin->SetActive(true);
  if (useWorldSpace) {
    coin->transform()->SetPosition(start);
  } else {
    const Vector3 screen = ToScreen(start);
    // Stays at the origin of the canvas when there is no rectangle to convert with.
    Vector2 local(0.0f);
    if (auto* canvasRect = layer->rectTransform())
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, Vector2(screen), nullptr, local);
    rt->SetAnchoredPosition(local);
  }
  // Runs on the hub, so the flight does not depend on the component that runs the batches. The
  // coin is held by Ref because it may be destroyed before the flight ends.
  StartCoroutine(AnimateCoin(rt, start, end, useWorldSpace, [coinRef = Ref<GameObject>(coin), onFinished] {
    if (GameObject* c = coinRef.get()) Destroy(c);
    onFinished();
  }));
}

Coroutine GameManager::AnimateCoin(Ref<RectTransform> coinRT, Vector3 startWorld, Vector3 endWorld, bool useWorldSpace,
                                   std::function<void()> onDone) {
  // A coin removed by someone else still counts as finished.
  float s = 0;
  if (RectTransform* rt = coinRT.get()) rt->transform()->SetLocalScale(Vec3::zero);
  while (s < 1) {
    RectTransform* rt = coinRT.get();
    if (!rt) break;
    s += Time::deltaTime() / PopInSeconds;
    // Eases out along a quarter sine: half way through, the scale is already about 0.71. A long
    // frame can push s past 1, where the sine falls again (0.92 at s = 1.25), so the scale is set
    // to exactly one after the loop.
    rt->transform()->SetLocalScale(Vector3(std::sin(s * kPi / 2)));
    co_await NextFrame();
  }
  if (RectTransform* rt = coinRT.get()) rt->transform()->SetLocalScale(Vec3::one);

  const float duration = FlightSeconds(startWorld, endWorld);
  for (float t = 0; coinRT;) {
    RectTransform* rt = coinRT.get();
    // Clamped so that the last step lands exactly on the end point, however long the frame was.
    t = Mathf::Clamp01(t + Time::deltaTime() / duration);
    const Vector3 point = startWorld + (endWorld - startWorld) * t;
    if (useWorldSpace) {
      rt->transform()->SetPosition(point);
    } else {
      // Projected anew each frame, so the coin keeps to its world path on screen while the camera
      // moves.
      const Vector3 screen = ToScreen(point);
      // Without a camera there is no screen point; the flight stops early but still reaches
      // onDone.
      if (IsNaN(screen)) break;
      Vector2 local(0.0f);
      if (RectTransform* parent = rt->parentRect())
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, Vector2(screen), nullptr, local);
      rt->SetAnchoredPosition(local);
    }
    co_await NextFrame();
    // Tested after the wait, so the coin is shown at its end point for a frame before onDone
    // destroys it.
    if (t >= 1) break;
  }
  // Every way out of the loops above leads here, which keeps the count of unfinished coins right.
  onDone();
}

void GameManager::Describe(Inspector& in) const {
  in.Field("workerSpawner", workerSpawner);
  in.Field("uiManager", uiManager);
  in.Field("policeRaidManager", policeRaidManager);
  in.Field("salaryUIManager", salaryUIManager);
  in.Field("ScannerZone", ScannerZone);
  in.Field("StoreZone", StoreZone);
  in.Field("trustMeterManager", trustMeterManager);
  in.Field("cameraController", cameraController);
  in.BeginArray("prisonManager");
  for (const auto& cell : prisonManager) in.Field("", cell);
  in.EndArray();
  in.Field("CurrentWorker", CurrentWorker);
  in.BeginArray("LegitWorkerItems");
  for (const Prefab& p : LegitWorkerItems) in.Field("", p.name);
  in.EndArray();
  in.BeginArray("StolenWorkerItems");
  for (const Prefab& p : StolenWorkerItems) in.Field("", p.name);
  in.EndArray();
  in.Field("CoinTemplate", CoinTemplate.name);
  in.Field("MainCanvas", MainCanvas);
  in.Field("cam", cam);
  // Shows whether this hub is the published one, which tells two hubs apart when both are loaded.
  in.Field("isInstance", instance.get() == this);
}

}  // namespace rr::checkpoint
