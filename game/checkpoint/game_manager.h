#pragma once
// The checkpoint scene's hub: a reference to every other checkpoint manager, the two goods
// catalogues, the worker now on its route, and the coin effect that flies coins between a
// screen text and a point in the world. One per scene, published as Instance when created.
//
// The coin effect is visual only: whoever pays or credits changes the balance.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace rr {
class Camera;
class Canvas;
class RectTransform;
}  // namespace rr

namespace rr::checkpoint {

class CameraController;
class MainUIManager;
class PoliceRaidManager;
class PrisonManager;
class SalaryUIManager;
class ScannerZone;
class StoreZone;
class TrustMeterManager;
class WorkerInventory;
class WorkerSpawner;

class GameManager final : public Behaviour {
 public:
  static constexpr int MaxCoinsPerBatch = 5;
  static constexpr float BatchDelay = 0.1f;   // seconds between batches
  static constexpr float PopInSeconds = 0.2f;
  static constexpr float MinFlightSeconds = 0.3f;
  static constexpr float FlightUnitsPerSecond = 200;
  // A text on an overlay canvas stands for the world point this far in front of the main
  // camera under its corner, so coins fly between it and the world in one space.
  static constexpr float ScreenPlaneDistance = 1;

  // The hub of the loaded checkpoint scene; null when none.
  static GameManager* Instance();

  Ref<WorkerSpawner> workerSpawner;
  Ref<MainUIManager> uiManager;
  Ref<PoliceRaidManager> policeRaidManager;
  Ref<SalaryUIManager> salaryUIManager;
  Ref<checkpoint::ScannerZone> ScannerZone;
  Ref<checkpoint::StoreZone> StoreZone;
  Ref<TrustMeterManager> trustMeterManager;
  Ref<CameraController> cameraController;
  std::vector<Ref<PrisonManager>> prisonManager;  // the cells; a raid picks one at random
  Ref<WorkerInventory> CurrentWorker;             // reads empty once the visit has ended
  std::vector<Prefab> LegitWorkerItems;           // honest goods templates
  std::vector<Prefab> StolenWorkerItems;          // stolen goods templates
  Prefab CoinTemplate;                            // one flying coin: a widget with a rectangle
  Ref<Canvas> MainCanvas;                         // receives the coins outside world-space mode

  // A timed sequence for the caller to run on its own component: totalCoins coins in batches
  // of at most 5, 0.1 s apart, fly from fromTransform to toTransform; onComplete (may be empty)
  // runs exactly once, after the last coin. With an end missing or no coins it runs at once.
  Coroutine SpawnCoinsDelay(Transform* fromTransform, Transform* toTransform, int totalCoins,
                            Canvas* worldSpaceCanvas, std::function<void()> onComplete);

  // The world point that stands for a transform: the top-right corner of a widget on an
  // overlay canvas, otherwise the transform's position; the origin for none.
  Vector3 GetWorldPosition(Transform* t) const;
  static bool IsNaN(const Vector3& v);
  // How long one coin flies between two points (after its pop-in).
  static float FlightSeconds(const Vector3& start, const Vector3& end);

  void Awake() override;
  void OnDestroy() override;
  void Describe(Inspector& in) const override;

 private:
  struct CoinCount;
  static Coroutine CoinBatches(Ref<GameManager> hub, Ref<Transform> from, Ref<Transform> to, int totalCoins,
                               Ref<Canvas> worldSpaceCanvas, std::function<void()> onComplete);
  Coroutine AnimateCoin(Ref<RectTransform> coinRT, Vector3 startWorld, Vector3 endWorld, bool useWorldSpace,
                        std::function<void()> onDone);
  void SpawnCoin(Canvas* worldSpaceCanvas, bool useWorldSpace, Transform* from, Transform* to,
                 const std::function<void()>& onFinished);
  // A world point on screen through the main camera; not-a-number without a camera.
  Vector3 ToScreen(const Vector3& world) const;

  Ref<Camera> cam;
};

}  // namespace rr::checkpoint
