#pragma once
// Plays an AnimatorController on one object: parameter values, the current state and time of
// every layer, layer weights, and events delivered to handlers registered by name.
//
// Each frame (step 8, AnimationSystem) every layer advances by the frame time × speed, fires
// the events its current state passed, then takes at most one transition. A transition
// switches the reported state at once; the state it left keeps playing underneath for the
// transition's duration as a fading cross-fade (GetAnimatorTransitionInfo), which only the
// renderer reads. Names the controller lacks are logged once per name and otherwise ignored.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace rr {

class AnimationSystem;

struct AnimatorStateInfo {
  std::string name;           // empty when the layer has no state
  float normalizedTime = 0;   // passes since the state was entered: 0..1 is the first, then 1, 2, ...
                              // keeps growing past 1 for states that do not loop
  float length = 0;           // seconds of one pass at speed 1
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// A cross-fade in progress on one layer: the state being faded out underneath the current one.
struct AnimatorTransitionInfo {
  bool active = false;
  AnimatorStateInfo from;
  float normalizedTime = 0;  // 0..1 through the fade; the current state's weight
  float duration = 0;        // seconds
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  // Play and CrossFade with this time keep an already playing state going, and start any
  // other state from its beginning.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  float speed = 1;                          // multiplies every layer; negative reads as 0
  bool applyRootMotion = false;             // for the renderer and movers; no root motion is computed
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;  // scaled or unscaled frame time
  // Deactivating the object (not disabling the component) resets states and parameters to
  // their defaults unless this is set. A disabled animator always holds still and keeps them.
  bool keepAnimatorStateOnDisable = false;

  const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
  // Every layer starts over in its default state with the controller's default parameter
  // values and weights; event handlers stay registered. Null leaves the animator empty.
  void SetRuntimeAnimatorController(AnimatorControllerPtr controller);

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
  // A set trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  int layerCount() const;
  int GetLayerIndex(std::string_view name) const;  // -1 when none
  std::string GetLayerName(int layer) const;       // empty when none
  // Clamped to 0..1. The base layer (0) always weighs 1. Events of a layer weighing 0 do not fire.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Switches at once. layer -1: the first layer that has the state. normalizedTime as in
  // AnimatorStateInfo (kKeepTime: see above). Unknown state or layer: logged once, ignored.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Like Play, but the previous state fades out over durationSeconds.
  void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1,
                 float normalizedTime = kKeepTime);

  // An empty info for a layer that does not exist (logged once).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Handlers run when an event of that name fires, in the order they were added, whether
  // their owner is enabled or not. A handler whose owner has been destroyed never runs.
  // Owners are meant to be components of this animator's object.
  using EventHandler = std::function<void()>;
  void AddEventHandler(Component* owner, std::string_view eventName, EventHandler handler);
  void RemoveEventHandlers(Component* owner);

  // One frame of playback; AnimationSystem calls this for every enabled animator. Calling it
  // on a disabled animator does nothing.
  void Advance(float deltaTime);

  void Describe(Inspector& out) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;
    float time = 0;        // normalised
    float weight = 0;
    bool fresh = true;     // events exactly at the start time still due
    int fromState = -1;    // cross-fade source, -1 when none
    float fromTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    std::uint32_t epoch = 0;  // moves on whenever the state is changed
  };
  struct Handler {
    Ref<Component> owner;
    std::string eventName;
    EventHandler fn;
  };

  void ResetToDefaults();
  void CatchUpWithController();
  int Param(std::string_view name, AnimatorControllerParameterType type, const char* use,
            bool orTrigger = false) const;
  bool ValidLayer(int layer, const char* use) const;
  int ResolvePlayLayer(std::string_view stateName, int layer, int& stateIndex, const char* use) const;
  void EnterState(int layer, int state, float normalizedTime, float fadeSeconds);
  bool AdvanceLayer(int layer, float deltaTime);
  bool FireEvents(int layer, float from, float to, bool includeFrom);
  void FireEvent(const std::string& name);
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void TakeTransitions(int layer, float previousTime);
  // Once per key and controller; without a controller, the one no-controller warning instead.
  void Warn(std::string_view key, std::string_view message) const;
  void WarnNoController() const;  // once per animator
  AnimatorStateInfo InfoOf(int layer, int state, float time) const;

  AnimatorControllerPtr controller_;
  std::uint32_t controllerRevision_ = 0;
  std::vector<Value> values_;
  std::vector<LayerState> layers_;
  std::vector<Handler> handlers_;
  std::uint64_t bindEpoch_ = 0;  // moves on whenever the controller is (re)bound
  AnimationSystem* system_ = nullptr;
  bool advancing_ = false;
  mutable bool warnedNoController_ = false;
};

}  // namespace rr
