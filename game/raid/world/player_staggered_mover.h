#pragma once
// The parade the saucer drops: the items of players walk one after another from pointA to
// pointB, each startDelay seconds after the previous one, and vanish at B until their turn
// comes again (an item still walking then starts over from A). A picked-up item leaves the
// parade for good. The game's pause freezes the parade in place.
//
// speed is a fraction of the way per second (1 crosses it in one second). Without items, or
// with A and B at one point, the parade does nothing (one log line).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace rr {

class PickableObject;

class PlayerStaggeredMover final : public Behaviour {
 public:
  bool isActive = true;                 // the parade runs; the saucer sets it on arrival
  std::vector<Ref<Transform>> players;  // the walking items, in start order
  Ref<Transform> pointA;                // its object is shown only while the parade runs
  Ref<Transform> pointB;
  float speed = 250;                    // fraction of the way per second
  float startDelay = 0.25f;             // seconds between two starts
  std::vector<float> progress;          // per item: -1 waiting, else 0..1 of the way
  int currentPlayerIndex = 0;           // the next item to start

  void ActivatePlayer(int index);
  void HandlePicked(PickableObject* obj);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  bool CanRun();
  void Walk(float dt);
  void Place(Transform& item, float t) const;
  void Advance() { currentPlayerIndex = (currentPlayerIndex + 1) % static_cast<int>(players.size()); }

  float timer = 0;
  bool firstPlayerStarted = false;
  bool warned = false;
  ScopedConnection pickedConnection;
};

}  // namespace rr
