/*
 * Rotates which base stands open. Start opens the first one and Update opens another whenever its
 * timer reaches switchInterval; both go through ChooseNextBase, which picks an index with
 * NextIndex, closes all bases and then opens the picked one. The lock state lives in the
 * HomeBaseZone objects, whose own Update counts the shown time down and reapplies the gates.
 */
#include "game/raid/bases/base_cycle_manager.h"

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"

namespace rr {

namespace {
Ref<BaseCycleManager> instance;
}

BaseCycleManager* BaseCycleManager::Instance() { return instance.get(); }

// Published at creation, before any Awake, so characters enabled in the same frame find it.
BaseCycleManager::BaseCycleManager() { instance = this; }

void BaseCycleManager::Start() {
  if (allBases.empty()) return;
  if (useRandomOrder) RefillIndices();
  ChooseNextBase();
}

void BaseCycleManager::Update() {
  if (allBases.empty()) return;
  if (switchInterval <= 0) {
    if (!warnedInterval) Debug::LogWarning("[BaseCycle] switchInterval must be above 0; the rotation stays.", this);
    warnedInterval = true;
    return;
  }
  timer += Time::deltaTime();
  // At most one switch a frame, however long the frame was.
  if (timer >= switchInterval) {
    timer = 0;
    ChooseNextBase();
  }
}

void BaseCycleManager::ChooseNextBase() {
  if (allBases.empty()) return;
  const int n = NextIndex();
  if (n < 0) {
    if (!warnedIdle) Debug::LogWarning("[BaseCycle] No base to open: every entry of allBases is empty.", this);
    warnedIdle = true;
    return;
  }
  // Closing comes first because it also locks the picked base; in the other order Open would be
  // undone. The timer is left alone, so a direct call 50 seconds into a 60 second interval is
  // followed by the next switch 10 seconds later.
  CloseAll();
  Open(n);
}

bool BaseCycleManager::HasLiveBase() const {
  for (const auto& b : allBases)
    if (b) return true;
  return false;
}

void BaseCycleManager::RefillIndices() {
  availableIndices.clear();
  for (int i = 0; i < static_cast<int>(allBases.size()); ++i) availableIndices.push_back(i);
}

// The next live index, or -1 when none. A refill holds every live index, so the shuffled
// search ends within one refill.
int BaseCycleManager::NextIndex() {
  // Without this check the shuffled loop below would refill forever.
  if (!HasLiveBase()) return -1;
  const int count = static_cast<int>(allBases.size());
  if (!useRandomOrder) {
    for (int step = 1; step <= count; ++step) {
      // With 3 entries and currentIndex 2, step 1 gives index 0; the start value -1 also leads to
      // 0. The last step comes back to the current base, so a lone live base is opened again.
      const int n = ((currentIndex + step) % count + count) % count;
      if (allBases[n]) return n;
    }
    return -1;
  }
  for (;;) {
    if (availableIndices.empty()) RefillIndices();
    const int pos = Random::Range(0, static_cast<int>(availableIndices.size()));
    const int n = availableIndices[pos];
    availableIndices.erase(availableIndices.begin() + pos);
    // Indices may be stale if allBases shrank since the refill, so the range is checked as well.
    if (n >= 0 && n < count && allBases[n]) return n;
  }
}

void BaseCycleManager::CloseAll() {
  for (const auto& b : allBases) {
    HomeBaseZone* base = b.get();
    if (!base) continue;
    base->SetLaserActive(true);
    base->IsBaseLocked = true;
    base->remainingTime = base->totalTime = switchInterval;
    base->UpdateTimerUI(switchInterval, true);
  }
}

void BaseCycleManager::Open(int index) {
  // The index must come from NextIndex, since the entry is used without a null check.
  HomeBaseZone* base = allBases[index].get();
  currentIndex = index;
  UnlockedBase = base;
  base->SetLaserActive(false);
  base->IsBaseLocked = false;
  base->remainingTime = 0;
  base->totalTime = switchInterval;
  base->UpdateTimerUI(switchInterval, false);
}

void BaseCycleManager::Describe(Inspector& in) const {
  in.Field("switchInterval", switchInterval);
  in.Field("useRandomOrder", useRandomOrder);
  in.BeginArray("allBases");
  for (const auto& b : allBases) in.Field("", b);
  in.EndArray();
  in.BeginArray("availableIndices");
  for (int i : availableIndices) in.Field("", i);
  in.EndArray();
  in.Field("timer", timer);
  in.Field("currentIndex", currentIndex);
  in.Field("UnlockedBase", UnlockedBase);
  in.Field("PlayerBase", PlayerBase);
}

}  // namespace rr
