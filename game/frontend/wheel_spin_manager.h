#pragma once
// The lucky wheel panel: equal segments with a coin prize each. The first spin ever is free
// ("HasFreeSpin"), every later one costs a rewarded video. A spin turns the wheel clockwise
// through 5 to 7 turns and a random part of one over 5 s, easing out (1 − (1 − t)³), with a
// looping sound that fades in over 0.3 s and out from 4 s; the segment under the pointer (45°
// from the wheel's zero) pays its prize, credited and saved when the wheel stops, while the
// coins fly to the counter.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace rr {

class AudioSource;
class Button;
class Text;

class WheelSpinManager final : public Behaviour {
 public:
  static constexpr float SpinSeconds = 5;
  static constexpr float FadeOutAt = 4;  // seconds into the spin
  static constexpr float PointerAngle = 45;

  Ref<Transform> wheelTransform;  // turned about its local z axis
  Ref<Button> spinButton;
  Ref<Button> backButton;
  int numberOfSegments = 0;       // set at start from rewards
  int segmentUnderPointer = 0;
  float radius = 0;               // carried for the artwork; no operation reads it
  std::vector<std::string> rewards;  // whole coin amounts, in segment order
  Ref<Text> textPrefab;           // carried for the artwork
  float textDistanceFactor = 0.6f;
  Ref<AudioSource> SpinAudioSource;  // optional
  Ref<GameObject> AdIcon;
  float fadeDuration = 0.3f;

  void Spin();

  bool isSpinning() const { return isSpinning_; }
  bool hasFreeSpin() const { return hasFreeSpin_; }
  // Degrees turned by the spin under way (or the last one) and its whole turn.
  float turned() const { return turned_; }
  float totalTurn() const { return totalTurn_; }

  // The segment under the pointer for a final wheel rotation z (degrees) and n segments.
  static int SegmentAt(float z, int n);
  static float EaseOutCubic(float t);

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  void LoadState();
  void SaveState();
  void UpdateButtonState();
  void VideoSpin();
  Coroutine RotateWheel(float totalAngle, float duration, std::function<void()> onComplete);
  Coroutine HandleSpinSound(bool fadeIn);
  Coroutine FadeOutBeforeEnd(float waitTime);
  void OnWheelStopped(float finalZ);
  void OnComplete();
  void SetButtonsInteractable(bool on);

  bool isSpinning_ = false;
  bool hasFreeSpin_ = true;
  float turned_ = 0;
  float totalTurn_ = 0;
};

}  // namespace rr
