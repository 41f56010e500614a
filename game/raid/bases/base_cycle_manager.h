#pragma once
// The raid's base rotation: exactly one enemy base of allBases stands open at a time and the
// others are closed behind their gates; every switchInterval seconds of scaled time another one
// opens. In shuffled order every base opens once before any opens twice. It also names the
// player's base for the characters and guards. One per raid scene.
//
// Empty or destroyed entries of allBases are skipped: they are neither closed nor chosen, and
// with no live entry at all the rotation stays idle (one log line). A switchInterval of 0 or
// less stops the switch timer (one log line); the base that opened first stays open.
#include <vector>

#include "engine/core/component.h"

namespace rr {

class HomeBaseZone;

class BaseCycleManager final : public Behaviour {
 public:
  // The manager created last; null when none lives.
  static BaseCycleManager* Instance();

  BaseCycleManager();

  float switchInterval = 60;   // seconds between switches; also the lock time closed bases show
  bool useRandomOrder = true;  // shuffled (true) or list order (false)
  std::vector<Ref<HomeBaseZone>> allBases;  // the enemy bases that take turns
  Ref<HomeBaseZone> UnlockedBase;           // the enemy base open now; empty before the first opening
  Ref<HomeBaseZone> PlayerBase;             // the player's own base

  // Closes every base and opens the next one. Does nothing without a live base.
  void ChooseNextBase();

  // Indices into allBases not yet opened in this pass of the shuffled order.
  const std::vector<int>& AvailableIndices() const { return availableIndices; }
  int CurrentIndex() const { return currentIndex; }  // -1 before the first opening
  float SwitchTimer() const { return timer; }         // seconds since the last switch

  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  int NextIndex();
  bool HasLiveBase() const;
  void RefillIndices();
  void CloseAll();
  void Open(int index);

  std::vector<int> availableIndices;
  float timer = 0;
  int currentIndex = -1;
  bool warnedIdle = false;
  bool warnedInterval = false;
};

}  // namespace rr
