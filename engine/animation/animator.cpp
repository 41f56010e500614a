/*
 * Plays a controller's states layer by layer: Advance moves each layer's time, fires the events it
 * passed, then lets TakeTransitions pick a next state, which is entered through EnterState just as
 * for Play and CrossFade. values_ and layers_ match the controller's parameters and layers by
 * index, and CatchUpWithController extends them before setters and Advance use them. Event
 * handlers run in the middle of a frame and may change anything, so the epochs and the
 * controller's revision tell the running code whether what it holds is still current.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {

namespace {

using Type = AnimatorControllerParameterType;

// A frame that covers more passes of a very short looping state than this fires the events
// of the last passes only; nothing real gets near it.
constexpr int kMaxPassesPerFrame = 16;

// Infinity becomes 0 as well as NaN, so an infinite layer weight ends as 0, not 1.
float Sanitize(float v) { return std::isfinite(v) ? v : 0.0f; }

const char* KindName(Type t) {
  switch (t) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

Animator::Animator() = default;

// The system keeps a raw pointer to this animator, so it has to be withdrawn before the memory
// goes.
Animator::~Animator() {
  if (system_) system_->Unregister(this);
}

// --- binding ---------------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  ResetToDefaults();
}

void Animator::ResetToDefaults() {
  // Tells an event loop further up the call stack that the layer it was working on is gone.
  ++bindEpoch_;
  values_.clear();
  layers_.clear();
  // Forgetting the revision lets the catch-up refill the emptied lists; with no controller they
  // stay empty.
  controllerRevision_ = 0;
  CatchUpWithController();
}

// Brings values_ and layers_ up to the controller's sizes without touching what is already playing
// or set. An unchanged revision makes this a cheap early return, so callers can run it every time.
void Animator::CatchUpWithController() {
  if (!controller_ || controller_->revision() == controllerRevision_) return;
  // A controller can gain definitions after animators bound it; new ones start at defaults.
  const auto& params = controller_->parameters();
  // Starts past the values already held: with 3 held and 5 defined, only indices 3 and 4 are
  // added.
  for (std::size_t i = values_.size(); i < params.size(); ++i) {
    Value v;
    v.f = params[i].defaultFloat;
    v.i = params[i].defaultInt;
    v.b = params[i].defaultBool;
    values_.push_back(v);
  }
  const auto& layers = controller_->layers();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (i >= layers_.size()) {
      LayerState ls;
      // The base layer ignores its defaultWeight, in line with GetLayerWeight.
      ls.weight = i == 0 ? 1.0f : layers[i].defaultWeight;
      layers_.push_back(ls);
    }
    // Also serves a layer that was bound before it had a default state: it sits at -1 until the
    // controller names one, then starts there. A layer already in a state is left alone.
    if (layers_[i].state < 0 && layers[i].defaultState >= 0) {
      layers_[i].state = layers[i].defaultState;
      layers_[i].time = 0;
      layers_[i].fresh = true;
    }
  }
  controllerRevision_ = controller_->revision();
}

// --- names -----------------------------------------------------------------------------------

void Animator::Warn(std::string_view key, std::string_view message) const {
  if (controller_)
    controller_->WarnOnce(key, message, this);
  else
    WarnNoController();
}

void Animator::WarnNoController() const {
  // The flag is never cleared, so an animator that gets a controller and loses it again stays
  // quiet.
  if (warnedNoController_) return;
  warnedNoController_ = true;
  Debug::LogWarning("Animator has no controller; parameters, states and layers are ignored.", this);
}

// Turns a name into an index into the controller's parameters, or logs and returns -1 when the
// name is unknown or the type does not fit. The index can lie past the end of values_ if the
// caller has not caught up first. orTrigger lets a trigger pass where another type was asked for.
int Animator::Param(std::string_view name, Type type, const char* use, bool orTrigger) const {
  if (!controller_) {
    WarnNoController();
    return -1;
  }
  const int p = controller_->FindParameter(name);
  if (p < 0) {
    Warn(std::string("parameter:").append(name),
         std::string("Animator: parameter '").append(name).append("' does not exist."));
    return -1;
  }
  const Type actual = controller_->parameters()[p].type;
  const bool fits = actual == type || (orTrigger && actual == Type::Trigger);
  if (!fits) {
    Warn(std::string("type:").append(name),
         std::string("Animator: ").append(use).append(" on '").append(name).append("', which is a ")
             .append(KindName(actual)).append(" parameter; ignored."));
    return -1;
  }
  return p;
}

bool Animator::ValidLayer(int layer, const char* use) const {
  if (!controller_) {
    WarnNoController();
    return false;
  }
  // Measured against the animator's own layers, so one added to the controller counts only after
  // the next catch-up.
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  Warn("layer:" + std::to_string(layer),
       std::string("Animator: ").append(use).append(" names layer ").append(std::to_string(layer))
           .append(", which does not exist."));
  return false;
}

// --- parameters ------------------------------------------------------------------------------

void Animator::SetFloat(std::string_view name, float value) {
  // Has to come before Param: the index found in the controller is then sure to lie within
  // values_. The other setters keep the same order.
  CatchUpWithController();
  const int p = Param(name, Type::Float, "SetFloat");
  if (p >= 0) values_[p].f = Sanitize(value);
}

float Animator::GetFloat(std::string_view name) const {
  const int p = Param(name, Type::Float, "GetFloat");
  if (p < 0) return 0;
  // A const getter cannot catch up, so a parameter added since the last catch-up has no value here
  // yet: index 3 with 3 values held reads the controller's default.
  return p < static_cast<int>(values_.size()) ? values_[p].f : controller_->parameters()[p].defaultFloat;
}

void Animator::SetInteger(std::string_view name, int value) {
  CatchUpWithController();
  const int p = Param(name, Type::Int, "SetInteger");
  if (p >= 0) values_[p].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int p = Param(name, Type::Int, "GetInteger");
  if (p < 0) return 0;
  return p < static_cast<int>(values_.size()) ? values_[p].i : controller_->parameters()[p].defaultInt;
}

void Animator::SetBool(std::string_view name, bool value) {
  CatchUpWithController();
  const int p = Param(name, Type::Bool, "SetBool");
  if (p >= 0) values_[p].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int p = Param(name, Type::Bool, "GetBool", true);
  if (p < 0) return false;
  return p < static_cast<int>(values_.size()) ? values_[p].b : controller_->parameters()[p].defaultBool;
}

void Animator::SetTrigger(std::string_view name) {
  CatchUpWithController();
  const int p = Param(name, Type::Trigger, "SetTrigger");
  // Triggers share the b field with bools, which is how GetBool and the If conditions can read
  // them.
  if (p >= 0) values_[p].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  CatchUpWithController();
  const int p = Param(name, Type::Trigger, "ResetTrigger");
  if (p >= 0) values_[p].b = false;
}

// --- layers ----------------------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(std::string_view name) const { return controller_ ? controller_->FindLayer(name) : -1; }

std::string Animator::GetLayerName(int layer) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers().size())) return {};
  return controller_->layers()[layer].name;
}

void Animator::SetLayerWeight(int layer, float weight) {
  CatchUpWithController();
  // A missing layer is logged, while a weight for the base layer is dropped silently.
  if (!ValidLayer(layer, "SetLayerWeight") || layer == 0) return;
  layers_[layer].weight = std::clamp(Sanitize(weight), 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  if (!ValidLayer(layer, "GetLayerWeight")) return 0;
  return layer == 0 ? 1.0f : layers_[layer].weight;
}

// --- states ----------------------------------------------------------------------------------

int Animator::ResolvePlayLayer(std::string_view stateName, int layer, int& stateIndex, const char* use) const {
  stateIndex = -1;
  if (!controller_) {
    WarnNoController();
    return -1;
  }
  if (layer == -1) {
    // A name found in both layers 1 and 2 resolves to layer 1; the state index belongs to the
    // returned layer only.
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
      stateIndex = controller_->FindState(l, stateName);
      if (stateIndex >= 0) return l;
    }
  } else if (ValidLayer(layer, use)) {
    stateIndex = controller_->FindState(layer, stateName);
    if (stateIndex >= 0) return layer;
  } else {
    // ValidLayer has already logged the bad layer, so the state warning below is skipped.
    return -1;
  }
  Warn(std::string("state:").append(stateName),
       std::string("Animator: ").append(use).append(" of state '").append(stateName)
           .append("', which does not exist").append(layer == -1 ? "." : " on that layer."));
  return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // A duration of 0 makes EnterState switch without a fade and drop one still running.
  CrossFade(stateName, 0, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer, float normalizedTime) {
  CatchUpWithController();
  int state = -1;
  // Play arrives with a duration of 0, so the warning says "Play" for that and for a CrossFade
  // without a positive duration.
  const int l = ResolvePlayLayer(stateName, layer, state, durationSeconds > 0 ? "CrossFade" : "Play");
  if (l < 0) return;
  // Must precede the finite check below: kKeepTime is minus infinity and would there become 0,
  // restarting a state that should carry on. NaN is treated the same way.
  if (std::isnan(normalizedTime) || normalizedTime == kKeepTime) {
    if (layers_[l].state == state) return;
    normalizedTime = 0;
  }
  // Negative times and plus infinity start the state at 0; a time past 1 is kept, so 2.5 starts
  // halfway through the third pass.
  EnterState(l, state, std::max(0.0f, std::isfinite(normalizedTime) ? normalizedTime : 0.0f),
             std::max(0.0f, Sanitize(durationSeconds)));
}

void Animator::EnterState(int layer, int state, float normalizedTime, float fadeSeconds) {
  LayerState& ls = layers_[layer];
  // Only one fading state is kept: entering C while A still fades out under B makes B the source
  // and drops A.
  if (fadeSeconds > 0 && ls.state >= 0) {
    ls.fromState = ls.state;
    ls.fromTime = ls.time;
    ls.fadeElapsed = 0;
    ls.fadeDuration = fadeSeconds;
  } else {
    ls.fromState = -1;
  }
  ls.state = state;
  ls.time = normalizedTime;
  ls.fresh = true;
  // Counts entries rather than changes, so a handler that restarts the same state is noticed too.
  ++ls.epoch;
}

// Builds the info for either the current or the fading state of a layer. The speed includes the
// state's speed parameter, with negatives read as 0, but not the animator's own speed.
AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
  AnimatorStateInfo info;
  if (!controller_ || state < 0) return info;
  const AnimatorController::State& s = controller_->layers()[layer].states[state];
  info.name = s.definition.name;
  info.normalizedTime = time;
  info.length = s.definition.length;
  info.loop = s.definition.loop;
  info.speed = s.definition.speed;
  // The bound matters to const callers, which may run before values_ has grown to hold a new speed
  // parameter.
  if (s.speedParameter >= 0 && s.speedParameter < static_cast<int>(values_.size()))
    info.speed *= std::max(0.0f, values_[s.speedParameter].f);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
  return InfoOf(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!ValidLayer(layer, "GetAnimatorTransitionInfo")) return info;
  const LayerState& ls = layers_[layer];
  if (ls.fromState < 0) return info;
  info.active = true;
  info.from = InfoOf(layer, ls.fromState, ls.fromTime);
  info.duration = ls.fadeDuration;
  // Cannot divide by zero: EnterState sets fromState only together with a positive duration.
  info.normalizedTime = std::clamp(ls.fadeElapsed / ls.fadeDuration, 0.0f, 1.0f);
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return ValidLayer(layer, "IsInTransition") && layers_[layer].fromState >= 0;
}

// --- events ----------------------------------------------------------------------------------

void Animator::AddEventHandler(Component* owner, std::string_view eventName, EventHandler handler) {
  if (!owner || !handler || eventName.empty()) {
    Debug::LogError("Animator: an event handler needs an owner, a name and a function; ignored.", this);
    return;
  }
  // Entries of destroyed owners are swept out here, which keeps the list from growing as
  // components come and go.
  std::erase_if(handlers_, [](const Handler& h) { return !h.owner; });
  handlers_.push_back({Ref<Component>(owner), std::string(eventName), std::move(handler)});
}

void Animator::RemoveEventHandlers(Component* owner) {
  std::erase_if(handlers_, [owner](const Handler& h) { return !h.owner || h.owner.get() == owner; });
}

void Animator::FireEvent(const std::string& name) {
  // Handlers may add or remove handlers, so the matching ones are copied first.
  std::vector<std::pair<Ref<Component>, EventHandler>> due;
  // Since the copies are what runs, a handler removed by an earlier one still runs for this event,
  // and one added now waits for the next.
  for (const Handler& h : handlers_)
    if (h.eventName == name && h.owner) due.emplace_back(h.owner, h.fn);
  if (due.empty()) {
    Warn("event:" + name, "Animator: event '" + name + "' has no handler.");
    return;
  }
  for (auto& [owner, fn] : due)
    if (owner) fn();  // an earlier handler may have destroyed a later one's owner outright
}

// Fires the events between two times, leaving out the start unless includeFrom is set: an event at
// 0.5 fires in the frame that ends at 0.5 and not again in the one that starts there. Returns
// false as soon as a handler has changed the state, the controller or the animator's activity,
// which leaves the remaining events unfired.
bool Animator::FireEvents(int layer, float from, float to, bool includeFrom) {
  const LayerState& ls = layers_[layer];
  const AnimatorState& def = controller_->layers()[layer].states[ls.state].definition;
  if (def.events.empty()) return true;
  const std::uint32_t epoch = ls.epoch;
  const std::uint64_t bind = bindEpoch_;
  const std::uint32_t revision = controller_->revision();
  // A handler may change anything; the events list is only read while nothing has.
  auto stillHere = [&] {
    // The bind check comes first because rebinding empties layers_ and may leave controller_ null;
    // the reads after it are then skipped.
    return bind == bindEpoch_ && controller_->revision() == revision && layers_[layer].epoch == epoch &&
           isActiveAndEnabled();
  };
  // Pass k of a looping state holds the events at k + e; a state that does not loop has only
  // pass 0, so its events fire once however far its time runs past 1.
  int first = 0, last = 0;
  if (def.loop) {
    // Counted in float first: an absurd speed or a tiny length sends the time beyond int's
    // range, where a float has no whole passes left to tell apart anyway.
    constexpr float kLastCountedPass = 1 << 30;
    const float lastPass = std::min(std::floor(to), kLastCountedPass);
    // Going from 0.5 to 40.2 gives a last pass of 40 and a first of 25, which makes 16 passes; the
    // events of passes 0 to 24 are skipped.
    const float firstPass = std::clamp(std::floor(from), lastPass - (kMaxPassesPerFrame - 1), lastPass);
    first = static_cast<int>(firstPass);
    last = static_cast<int>(lastPass);
  }
  // From 0.9 to 2.3 with an event at 0.25, passes 0, 1 and 2 put it at 0.25, 1.25 and 2.25; the
  // first lies before the start, so it fires twice.
  for (int k = first; k <= last; ++k) {
    for (const AnimationEvent& e : def.events) {
      const float at = static_cast<float>(k) + e.normalizedTime;
      const bool after = includeFrom ? at >= from : at > from;
      if (!after || at > to) continue;
      FireEvent(e.functionName);
      // Checked before the loop touches the next event, as a handler may have replaced the list
      // being walked.
      if (!stillHere()) return false;
    }
  }
  return true;
}

// --- transitions -----------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  for (const AnimatorController::Condition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    const bool isInt = controller_->parameters()[c.parameter].type == Type::Int;
    // Thresholds are floats, so ints are compared as floats, which are exact up to 16,777,216
    // either way.
    const float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
      case AnimatorConditionMode::Less: ok = x < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = x == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = x != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Enters at most one new state. Any-state transitions are tried before the current state's own,
// and within each list the first that fits wins, so list order is priority.
void Animator::TakeTransitions(int layer, float previousTime) {
  LayerState& ls = layers_[layer];
  if (ls.state < 0) return;
  const AnimatorController::Layer& def = controller_->layers()[layer];
  const AnimatorController::State& current = def.states[ls.state];
  const bool loop = current.definition.loop;
  auto exitReached = [&](const AnimatorController::Transition& t) {
    if (!t.hasExitTime) return true;
    // Here the total time counts: an exit time of 2.5 on a looping state is reached halfway
    // through its third pass.
    if (!loop || t.exitTime >= 1) return ls.time >= t.exitTime;
    // Looping with an exit time inside the pass: reached in every pass once its fraction
    // passes exitTime, and by any frame that wrapped past the end of a pass.
    const float fraction = ls.time - std::floor(ls.time);
    // A frame from 0.7 to 1.1 has a fraction of only 0.1 yet did pass an exit time of 0.75; the
    // second test catches it.
    return fraction >= t.exitTime || std::floor(ls.time) > std::floor(previousTime);
  };
  const AnimatorController::Transition* chosen = nullptr;
  for (const auto& t : def.anyState) {
    // Without this, an any-state transition whose conditions stay true would restart its own
    // destination every frame.
    if (!t.canTransitionToSelf && t.destination == ls.state) continue;
    if (exitReached(t) && ConditionsHold(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen)
    for (const auto& t : current.transitions)
      if (exitReached(t) && ConditionsHold(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return;
  // Only the triggers of the transition taken are used up; those of rejected ones stay set. Layers
  // run in order, so a trigger used by layer 0 is already clear when layer 1 looks.
  for (const AnimatorController::Condition& c : chosen->conditions)
    if (controller_->parameters()[c.parameter].type == Type::Trigger) values_[c.parameter].b = false;
  EnterState(layer, chosen->destination, chosen->offset, chosen->duration);
}

// --- the frame -------------------------------------------------------------------------------

bool Animator::AdvanceLayer(int layer, float deltaTime) {
  LayerState& ls = layers_[layer];
  // True lets Advance go on to the next layer; false ends the frame for the layers after this one
  // too.
  if (ls.state < 0) return true;
  const auto& states = controller_->layers()[layer].states;
  const float animatorSpeed = std::max(0.0f, Sanitize(speed));
  // Passes per second: a 2 s state at speed 1 under an animator speed of 1.5 gives 0.75, so a 0.1
  // s frame adds 0.075 to its time.
  auto rateOf = [&](int state) {
    const AnimatorController::State& s = states[state];
    float r = s.definition.speed * animatorSpeed / s.definition.length;
    if (s.speedParameter >= 0) r *= std::max(0.0f, values_[s.speedParameter].f);
    return r;
  };

  if (ls.fromState >= 0) {
    // The fading state moves on without firing events or taking transitions.
    ls.fromTime += deltaTime * rateOf(ls.fromState);
    // The fade follows the animator's speed but not the states' own: at speed 2, a 0.5 s fade is
    // over after 0.25 s of frame time.
    ls.fadeElapsed += deltaTime * animatorSpeed;
    if (ls.fadeElapsed >= ls.fadeDuration) ls.fromState = -1;
  }

  const float previous = ls.time;
  const float step = deltaTime * rateOf(ls.state);
  // A layer that stands still keeps its fresh flag, so events at its start time wait until it
  // moves.
  if (step > 0) {
    ls.time = previous + step;
    const bool includeFrom = ls.fresh;
    // Cleared before any handler runs: one that calls Play sets it again for the new state, and
    // clearing it afterwards would lose that state's first events.
    ls.fresh = false;
    // Copied out because a handler that rebinds the controller leaves ls unusable.
    const std::uint32_t epoch = ls.epoch;
    const std::uint64_t bind = bindEpoch_;
    const std::uint32_t revision = controller_->revision();
    // A layer weighing 0 still moves on, so the events it passes are lost rather than kept for
    // when its weight rises.
    const bool heard = layer == 0 || ls.weight > 0;
    if (heard && !FireEvents(layer, previous, ls.time, includeFrom)) {
      // A handler replaced the controller or switched the animator off: stop this frame.
      // One that changed this layer's state has had its say; no transition on top of it.
      return bind == bindEpoch_ && controller_->revision() == revision && isActiveAndEnabled() &&
             layers_[layer].epoch != epoch;
    }
  }
  // Reached with a step of 0 as well, so a trigger can still switch states while the animator's
  // speed is 0.
  TakeTransitions(layer, previous);
  return true;
}

void Animator::Advance(float deltaTime) {
  // advancing_ turns away a handler that calls Advance from inside the pass, which would move the
  // layers twice.
  if (advancing_ || !isActiveAndEnabled() || !controller_) return;
  // A negative, NaN or infinite frame time counts as 0: nothing moves, but transitions are still
  // considered.
  deltaTime = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0.0f;
  CatchUpWithController();
  advancing_ = true;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l)
    if (!AdvanceLayer(l, deltaTime)) break;
  advancing_ = false;
}

// --- lifecycle -------------------------------------------------------------------------------

void Animator::OnEnable() {
  // Looked up once and kept for later enables, for OnDisable and for the destructor.
  if (!system_) system_ = &gameObject()->world().System<AnimationSystem>();
  system_->Register(this);
}

void Animator::OnDisable() {
  // system_ stays set, so the destructor unregisters again; by then the pointer is no longer
  // listed and that call does nothing.
  if (system_) system_->Unregister(this);
  // The component still enabled means its object went inactive (or is being destroyed).
  if (enabled() && !keepAnimatorStateOnDisable && controller_) ResetToDefaults();
}

void Animator::Describe(Inspector& out) const {
  out.Field("enabled", enabled());
  out.Field("runtimeAnimatorController", controller_ ? controller_->name() : std::string());
  out.Field("speed", speed);
  out.Field("applyRootMotion", applyRootMotion);
  out.Enum("updateMode", updateMode == AnimatorUpdateMode::Normal ? "Normal" : "UnscaledTime");
  out.BeginArray("layers");
  for (int l = 0; l < layerCount(); ++l) {
    const LayerState& ls = layers_[l];
    out.BeginObject("");
    out.Field("name", GetLayerName(l));
    out.Field("weight", l == 0 ? 1.0f : ls.weight);
    // A layer without a state gives an empty info and shows an empty state name.
    const AnimatorStateInfo info = InfoOf(l, ls.state, ls.time);
    out.Field("state", info.name);
    out.Field("normalizedTime", info.normalizedTime);
    out.Field("inTransition", ls.fromState >= 0);
    out.EndObject();
  }
  out.EndArray();
  out.BeginObject("parameters");
  if (controller_) {
    const auto& params = controller_->parameters();
    // Bounded by both lists, since this const method cannot catch up: a parameter added since the
    // last catch-up is left out.
    for (std::size_t i = 0; i < params.size() && i < values_.size(); ++i) {
      switch (params[i].type) {
        case Type::Float: out.Field(params[i].name, values_[i].f); break;
        case Type::Int: out.Field(params[i].name, values_[i].i); break;
        case Type::Bool:
        case Type::Trigger: out.Field(params[i].name, values_[i].b); break;
      }
    }
  }
  out.EndObject();
}

}  // namespace rr
