/*
 * Sends a list of objects one after another in a straight line from pointA to pointB by moving
 * their transforms directly. The players and progress lists run in parallel: progress holds the
 * fraction of the way covered, and a negative value marks an entry that is not walking. Update
 * starts the first object at once and another each time startDelay has passed, then moves those
 * under way. An object that arrives is hidden but stays listed; one that is picked leaves both
 * lists.
 */
#include "game/raid/world/player_staggered_mover.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/foundation/character_animation.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/items/pickable_object.h"

namespace rr {

namespace {
constexpr float kSamePoint = 1e-4f;  // squared distance below which A and B are one point

void SetShown(const Ref<Transform>& t, bool shown) {
  if (Transform* tr = t.get()) tr->gameObject()->SetActive(shown);
}
}  // namespace

void PlayerStaggeredMover::OnEnable() {
  pickedConnection = PickableObject::OnAnyPicked.Connect(this, [this](PickableObject* obj) { HandlePicked(obj); });
}

void PlayerStaggeredMover::OnDisable() { pickedConnection.Disconnect(); }

void PlayerStaggeredMover::Start() {
  SetShown(pointA, false);
  SetShown(pointB, false);
  for (const auto& p : players) SetShown(p, false);
  // Not 0, which means standing at pointA and would count as under way.
  progress.assign(players.size(), -1.0f);
}

bool PlayerStaggeredMover::CanRun() {
  if (!isActive) return false;
  if (UiManager* hud = UiManager::Instance(); hud && hud->GetGameState() == GameState::Paused) return false;
  if (!pointA || !pointB || players.empty()) return false;
  // The squared limit of 1e-4 is a distance of 0.01 units. This runs every frame, so the warned
  // flag keeps the message to one.
  if (SqrMagnitude(pointB->position() - pointA->position()) < kSamePoint) {
    if (!warned) Debug::LogWarning("[Parade] Its start and end points are one point; nothing walks.", this);
    warned = true;
    return false;
  }
  return true;
}

void PlayerStaggeredMover::Update() {
  if (!CanRun()) return;
  const float dt = Time::deltaTime();
  // Entries added to players since the last frame come in as not walking; without this, Walk would
  // read past the end of progress.
  if (progress.size() != players.size()) progress.resize(players.size(), -1.0f);

  if (!firstPlayerStarted) {
    SetShown(pointA, true);
    SetShown(pointB, true);
    ActivatePlayer(currentPlayerIndex);
    firstPlayerStarted = true;
    timer = 0;
    Advance();
  }

  timer += dt;
  if (timer >= startDelay) {
    if (currentPlayerIndex < static_cast<int>(players.size())) {
      ActivatePlayer(currentPlayerIndex);
      Advance();
    }
    // Set to zero, not reduced by startDelay, so the excess is dropped: with a delay of 2, one
    // long frame of 5 s starts one object, not two.
    timer = 0;
  }
  Walk(dt);
}

void PlayerStaggeredMover::Walk(float dt) {
  for (std::size_t i = 0; i < players.size(); ++i) {
    Transform* item = players[i].get();
    if (!item || !item->gameObject()->activeSelf() || progress[i] < 0) continue;
    // speed is a share of the whole way per second, not units: 0.25 takes 4 s however far apart
    // the points are.
    progress[i] += dt * speed;
    if (progress[i] >= 1) {
      item->SetPosition(pointB->position());
      item->gameObject()->SetActive(false);
      progress[i] = -1;
    } else {
      Place(*item, progress[i]);
    }
  }
}

void PlayerStaggeredMover::Place(Transform& item, float t) const {
  const Vector3 a = pointA->position(), b = pointB->position();
  const Vector3 p = a + (b - a) * Mathf::Clamp01(t);
  item.SetPosition(p);
  const Vector3 ahead = b - p;
  // Close to pointB the remaining direction is too short to give a heading, so the last rotation
  // stays.
  if (SqrMagnitude(ahead) > kSamePoint) item.SetRotation(LookRotation(ahead));
}

void PlayerStaggeredMover::ActivatePlayer(int index) {
  if (index < 0 || index >= static_cast<int>(players.size()) || !pointA || !pointB) return;
  Transform* item = players[index].get();
  if (!item) return;
  if (progress.size() != players.size()) progress.resize(players.size(), -1.0f);
  // An object still under way when its turn comes again starts over from pointA.
  progress[index] = 0;
  item->gameObject()->SetActive(true);
  Place(*item, 0);
  if (item->childCount() > 0)
    if (auto* anim = item->GetChild(0)->gameObject()->GetComponent<Animator>()) anim->SetBool(CharacterAnimation::ItemIsMove, true);
}

// An item is found by its own transform, so one without an agent also leaves the parade
// instead of being walked on while it is carried.
void PlayerStaggeredMover::HandlePicked(PickableObject* obj) {
  if (!obj) return;
  Transform* item = obj->transform();
  auto it = std::find_if(players.begin(), players.end(), [item](const Ref<Transform>& p) { return p.get() == item; });
  if (it == players.end()) return;

  // The player's BuyItem raises the pick event before it enables the agent and sets a destination.
  // In the other order, this would cancel the bought item's walk home.
  if (auto* agent = obj->GetComponent<NavMeshAgent>()) {
    if (agent->isOnNavMesh()) {
      agent->isStopped = true;
      agent->ResetPath();
    }
    agent->SetEnabled(false);
  }
  const auto index = it - players.begin();
  players.erase(it);
  // Both lists must lose the same index, or later objects would take over a neighbour's progress:
  // with three entries, picking entry 1 moves entry 2 and its progress to index 1.
  if (index < static_cast<std::ptrdiff_t>(progress.size())) progress.erase(progress.begin() + index);
  if (currentPlayerIndex >= static_cast<int>(players.size())) currentPlayerIndex = 0;
}

void PlayerStaggeredMover::Describe(Inspector& in) const {
  in.Field("isActive", isActive);
  in.BeginArray("players");
  for (const auto& p : players) in.Field("", p);
  in.EndArray();
  in.Field("pointA", pointA);
  in.Field("pointB", pointB);
  in.Field("speed", speed);
  in.Field("startDelay", startDelay);
  in.BeginArray("progress");
  for (float p : progress) in.Field("", p);
  in.EndArray();
  in.Field("timer", timer);
  in.Field("currentPlayerIndex", currentPlayerIndex);
  in.Field("firstPlayerStarted", firstPlayerStarted);
}

}  // namespace rr
