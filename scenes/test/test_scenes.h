#pragma once
// The runtime's own test scene: a sky with known colours, a ground, a sun, a marker box of a
// known colour in the middle of the view, walking characters, and a screen canvas with a
// button that counts clicks. It stands in as the first scene until the game's scenes exist,
// and the runtime's tests and benchmarks use it.
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

inline constexpr int kTestSceneIndex = 100;
inline constexpr const char* kTestSceneName = "RuntimeTest";
inline constexpr int kCrowdSceneIndex = 101;
inline constexpr const char* kCrowdSceneName = "RuntimeCrowd";
inline constexpr int kCrowdSize = 200;

// What the screenshot test looks for.
inline constexpr Color kTestSkyTop = Color(0.25f, 0.45f, 0.85f, 1);
inline constexpr Color kTestMarkerColor = Color(0.9f, 0.1f, 0.5f, 1);

void BuildTestScene(int characters);

// Where the test scene's HUD slider sits on a 1480 x 720 screen (pixels, origin bottom left).
inline constexpr float kTestSliderLeft = 60, kTestSliderRight = 660, kTestSliderY = 130;

// Walks its object around a circle and tells the animator how it moves.
class TestWalker final : public Behaviour {
 public:
  float radius = 3;
  float speed = 2;  // metres per second
  float angle = 0;  // degrees around the circle
  Vector3 centre{0.0f};  // in the parent's space

  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;
};

// Counts the clicks of the button on its object and shows them on a label.
class TestClickCounter final : public Behaviour {
 public:
  int clicks = 0;
  Ref<Component> label;    // the Text showing the count
  Ref<GameObject> target;  // never set: dumps show it as null
  void Start() override;
  void Describe(Inspector& in) const override;
};

// Logs the keys the scene offers help for, the way a scene binds them.
class TestKeyListener final : public Behaviour {
 public:
  int spacePresses = 0;
  int framesWHeld = 0;
  void Update() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
