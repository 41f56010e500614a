#pragma once
// A state machine defined in code: parameters with defaults, layers with default weights,
// states with a length, loop flag, speed and events, and transitions on parameter
// conditions. One controller is shared by every animator that plays it; each animator keeps
// its own parameter values, states and times.
//
// Build it in this order: parameters, layers and states, then transitions (a transition
// names states and parameters that must already exist). Names are case-sensitive.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rr {

class Object;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name{};
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // bools and triggers
};

// If / IfNot test bools and triggers; Greater, Less, Equals, NotEqual test floats and ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter{};
  float threshold = 0;
};

// A named moment in one pass of a state; fires once per pass (each loop again).
struct AnimationEvent {
  float normalizedTime = 0;  // 0..1 of the pass
  std::string functionName{};
};

struct AnimatorState {
  std::string name{};
  float length = 1;             // seconds of one pass at speed 1; 0 or less reads as 1 (logged)
  bool loop = false;
  float speed = 1;              // negative reads as 0
  std::string speedParameter{};   // optional float parameter that multiplies speed
  std::vector<AnimationEvent> events{};
};

// Fires when every condition holds and, with an exit time, once the source state has played
// to exitTime (each loop again for looping states when exitTime < 1). A transition with
// neither conditions nor an exit time is refused. Triggers named in its conditions are
// consumed when it fires.
struct AnimatorStateTransition {
  std::string destination{};
  std::vector<AnimatorCondition> conditions{};
  bool hasExitTime = false;
  float exitTime = 1;               // normalised time of the source state
  float duration = 0;               // cross-fade, seconds
  float offset = 0;                 // normalised time the destination starts from
  bool canTransitionToSelf = true;  // any-state transitions only
};

class AnimatorController {
 public:
  // Layer 0 ("Base Layer", weight 1) exists from the start.
  explicit AnimatorController(std::string name = "AnimatorController");

  const std::string& name() const { return name_; }

  // A name already in use is refused (logged) and the first definition stays.
  bool AddFloat(std::string name, float defaultValue = 0);
  bool AddInt(std::string name, int defaultValue = 0);
  bool AddBool(std::string name, bool defaultValue = false);
  bool AddTrigger(std::string name);
  bool AddParameter(AnimatorControllerParameter parameter);

  // Returns the new layer's index, or -1 (logged) for a name already in use.
  int AddLayer(std::string name, float defaultWeight = 0);
  // The first state added to a layer is its default state.
  bool AddState(AnimatorState state, int layer = 0);
  bool SetDefaultState(std::string_view state, int layer = 0);
  // Transitions are tried in the order they were added; any-state ones before the current
  // state's own. Refused (logged) when a state or parameter is unknown.
  bool AddTransition(std::string_view from, AnimatorStateTransition transition, int layer = 0);
  bool AddAnyStateTransition(AnimatorStateTransition transition, int layer = 0);

  // --- the resolved form animators read -------------------------------------------------
  struct Condition {
    AnimatorConditionMode mode;
    int parameter;  // index into parameters()
    float threshold;
  };
  struct Transition {
    int destination;  // state index within the layer
    std::vector<Condition> conditions{};
    bool hasExitTime;
    float exitTime;
    float duration;
    float offset;
    bool canTransitionToSelf;
  };
  struct State {
    AnimatorState definition;  // events sorted by time
    int speedParameter = -1;   // index into parameters(), -1 when none
    std::vector<Transition> transitions{};
  };
  struct Layer {
    std::string name{};
    float defaultWeight = 0;
    std::vector<State> states{};
    int defaultState = -1;  // -1 while the layer has no state
    std::vector<Transition> anyState{};
  };

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  int FindParameter(std::string_view name) const;            // -1 when none
  int FindLayer(std::string_view name) const;                // -1 when none
  int FindState(int layer, std::string_view name) const;     // -1 when none
  // Grows with every definition, so animators can catch up with a controller built further.
  std::uint32_t revision() const { return revision_; }

  // Logs a complaint once per key and controller; later calls stay quiet. Animators route
  // their unknown-name warnings through here, so many characters sharing a controller log a
  // bad name once.
  void WarnOnce(std::string_view key, std::string_view message, const Object* context = nullptr) const;

 private:
  bool ResolveTransition(int layer, const AnimatorStateTransition& in, Transition& out, std::string_view from);

  std::string name_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<Layer> layers_;
  std::uint32_t revision_ = 0;
  mutable std::unordered_set<std::string> warned_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace rr
