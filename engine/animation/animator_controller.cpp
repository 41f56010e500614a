/*
 * Checks definitions given by name and stores them in vectors that refer to each other by index. A
 * refused definition is logged and leaves the controller as it was, while an accepted one raises
 * revision_. Transitions pass through ResolveTransition, which looks names up at the time of the
 * call, so the states and parameters they use must be there first. Entries are only ever appended,
 * which keeps every stored index pointing at the same parameter, layer or state.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"

namespace rr {

namespace {

bool IsBoolLike(AnimatorControllerParameterType t) {
  return t == AnimatorControllerParameterType::Bool || t == AnimatorControllerParameterType::Trigger;
}

// Both sides reduce to a yes or no that must agree: If on a Trigger gives true == true and fits,
// Greater on an Int gives false == false and fits, Greater on a Bool gives false == true and is
// refused.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  const bool boolMode = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
  return boolMode == IsBoolLike(type);
}

// NaN passes through std::clamp unchanged, so values come here before they are limited. Infinity
// takes the fallback too instead of the nearest bound: an infinite layer weight ends up as 0, not
// 1.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
  // The layer arguments that default to 0 rely on this entry. Its default state stays -1 until
  // AddState puts a first state on it.
  layers_.push_back(Layer{"Base Layer", 1.0f, {}, -1, {}});
}

bool AnimatorController::AddFloat(std::string name, float defaultValue) {
  // The braces fill the struct by position (name, type, float, int, bool), so the field order in
  // AnimatorControllerParameter matters to all four helpers.
  return AddParameter({std::move(name), AnimatorControllerParameterType::Float, defaultValue, 0, false});
}
bool AnimatorController::AddInt(std::string name, int defaultValue) {
  return AddParameter({std::move(name), AnimatorControllerParameterType::Int, 0, defaultValue, false});
}
bool AnimatorController::AddBool(std::string name, bool defaultValue) {
  return AddParameter({std::move(name), AnimatorControllerParameterType::Bool, 0, 0, defaultValue});
}
bool AnimatorController::AddTrigger(std::string name) {
  return AddParameter({std::move(name), AnimatorControllerParameterType::Trigger, 0, 0, false});
}

bool AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
  if (parameter.name.empty() || FindParameter(parameter.name) >= 0) {
    Debug::LogError("AnimatorController '" + name_ + "': parameter '" + parameter.name +
                    "' is empty or already defined.");
    return false;
  }
  parameter.defaultFloat = Finite(parameter.defaultFloat, 0);
  // A trigger always starts unset.
  if (parameter.type == AnimatorControllerParameterType::Trigger) parameter.defaultBool = false;
  // The position taken here is the index that conditions and speed parameters store, so parameters
  // must not be reordered or removed later.
  parameters_.push_back(std::move(parameter));
  ++revision_;
  return true;
}

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
  if (name.empty() || FindLayer(name) >= 0) {
    Debug::LogError("AnimatorController '" + name_ + "': layer '" + name + "' is empty or already defined.");
    return -1;
  }
  const float w = std::clamp(Finite(defaultWeight, 0), 0.0f, 1.0f);
  layers_.push_back(Layer{std::move(name), w, {}, -1, {}});
  ++revision_;
  // With only the base layer present, the first added layer gets index 1.
  return static_cast<int>(layers_.size()) - 1;
}

// Takes the state by value because it corrects its own copy: a bad length, speed, event time or
// speed parameter is repaired, and only an unknown layer or an empty or duplicate name refuses the
// state.
bool AnimatorController::AddState(AnimatorState state, int layer) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    Debug::LogError("AnimatorController '" + name_ + "': state '" + state.name + "' names layer " +
                    std::to_string(layer) + ", which does not exist.");
    return false;
  }
  if (state.name.empty() || FindState(layer, state.name) >= 0) {
    Debug::LogError("AnimatorController '" + name_ + "': state '" + state.name +
                    "' is empty or already defined on its layer.");
    return false;
  }
  // Written as a negated comparison so that NaN, which is not greater than 0, is caught along with
  // zero and negative lengths.
  if (!(state.length > 0) || !std::isfinite(state.length)) {
    Debug::LogWarning("AnimatorController '" + name_ + "': state '" + state.name +
                      "' has no positive length; it plays for 1 second.");
    state.length = 1;
  }
  state.speed = std::max(0.0f, Finite(state.speed, 1));
  int speedParameter = -1;
  if (!state.speedParameter.empty()) {
    speedParameter = FindParameter(state.speedParameter);
    // The index is tested first, so parameters_ is not read at -1. The state is still added
    // without its multiplier; its definition keeps the name, but the resolved index is -1.
    if (speedParameter < 0 || parameters_[speedParameter].type != AnimatorControllerParameterType::Float) {
      Debug::LogError("AnimatorController '" + name_ + "': state '" + state.name + "' speed parameter '" +
                      state.speedParameter + "' is not a float parameter; ignored.");
      speedParameter = -1;
    }
  }
  // Times must be finite before the sort below, because NaN has no consistent order under the
  // comparison.
  for (AnimationEvent& e : state.events) e.normalizedTime = std::clamp(Finite(e.normalizedTime, 0), 0.0f, 1.0f);
  // Stable, so events at the same time keep the order they were given in: A at 0.5, B at 0.2 and C
  // at 0.5 become B, A, C.
  std::stable_sort(state.events.begin(), state.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
  Layer& l = layers_[layer];
  l.states.push_back(State{std::move(state), speedParameter, {}});
  if (l.defaultState < 0) l.defaultState = static_cast<int>(l.states.size()) - 1;
  ++revision_;
  return true;
}

// FindState also checks the layer's range, so a result of 0 or more means the layer can be indexed
// below.
bool AnimatorController::SetDefaultState(std::string_view state, int layer) {
  const int s = FindState(layer, state);
  if (s < 0) {
    Debug::LogError("AnimatorController '" + name_ + "': no state '" + std::string(state) + "' on layer " +
                    std::to_string(layer) + " to make the default.");
    return false;
  }
  layers_[layer].defaultState = s;
  ++revision_;
  return true;
}

// Translates a transition from names to indices and limits its numbers. On failure out may be
// partly filled, so callers must drop it. The source name serves only the log text here;
// AddTransition looks it up itself.
bool AnimatorController::ResolveTransition(int layer, const AnimatorStateTransition& in, Transition& out,
                                           std::string_view from) {
  const std::string what = "AnimatorController '" + name_ + "': transition " + std::string(from) + " -> " +
                           in.destination;
  // FindState would return -1 for a bad layer as well; testing it here lets the log tell that
  // apart from a missing destination.
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    Debug::LogError(what + " names layer " + std::to_string(layer) + ", which does not exist.");
    return false;
  }
  out.destination = FindState(layer, in.destination);
  if (out.destination < 0) {
    Debug::LogError(what + ": the destination state does not exist.");
    return false;
  }
  if (in.conditions.empty() && !in.hasExitTime) {
    Debug::LogError(what + " has neither conditions nor an exit time and would fire every frame.");
    return false;
  }
  out.conditions.clear();
  // One condition that cannot be resolved refuses the whole transition, since leaving it out would
  // let the transition fire more easily than asked.
  for (const AnimatorCondition& c : in.conditions) {
    const int p = FindParameter(c.parameter);
    if (p < 0 || !ModeFits(c.mode, parameters_[p].type)) {
      Debug::LogError(what + ": parameter '" + c.parameter + "' does not exist or does not fit its condition.");
      return false;
    }
    out.conditions.push_back({c.mode, p, Finite(c.threshold, 0)});
  }
  out.hasExitTime = in.hasExitTime;
  // There is no upper limit, so an exit time of 2.5 is kept. A negative one becomes 0 and a
  // non-finite one becomes 1, the end of the first pass.
  out.exitTime = std::max(0.0f, Finite(in.exitTime, 1));
  out.duration = std::max(0.0f, Finite(in.duration, 0));
  out.offset = std::max(0.0f, Finite(in.offset, 0));
  out.canTransitionToSelf = in.canTransitionToSelf;
  return true;
}

// Works on a local transition and appends it last, so a failed lookup leaves the layer untouched.
// ResolveTransition has already checked the layer by the time it is indexed.
bool AnimatorController::AddTransition(std::string_view from, AnimatorStateTransition transition, int layer) {
  Transition t;
  if (!ResolveTransition(layer, transition, t, from)) return false;
  const int source = FindState(layer, from);
  if (source < 0) {
    Debug::LogError("AnimatorController '" + name_ + "': transition from '" + std::string(from) +
                    "', which does not exist.");
    return false;
  }
  layers_[layer].states[source].transitions.push_back(std::move(t));
  ++revision_;
  return true;
}

bool AnimatorController::AddAnyStateTransition(AnimatorStateTransition transition, int layer) {
  Transition t;
  // "Any State" is just a label for the log; no source state is looked up, and the result is kept
  // on the layer instead of on a state.
  if (!ResolveTransition(layer, transition, t, "Any State")) return false;
  layers_[layer].anyState.push_back(std::move(t));
  ++revision_;
  return true;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

// An unknown layer gives the same -1 as an unknown name, so callers that need to tell them apart
// check the layer first.
int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[layer].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].definition.name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::WarnOnce(std::string_view key, std::string_view message, const Object* context) const {
  // emplace reports true only for a key not seen before. The key alone decides, so a different
  // message under a known key is dropped as well.
  if (!warned_.emplace(key).second) return;
  Debug::LogWarning(message, context);
}

}  // namespace rr
