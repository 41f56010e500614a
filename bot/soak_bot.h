#pragma once
// The soak bot (--bot SEED): plays the game as a restless person could, from its seed alone,
// and after every second of game time checks the invariants of the game's books. It deflects
// the stick, drags the camera, taps whatever buttons are shown and interactable (and now and
// then anywhere), presses and holds keys, answers every full-screen ad in every way (watched,
// closed early, failed), switches the network off and on, and so changes scenes through HOME
// and the menu as a player does. It never confirms quitting, which would end the run. With
// RR_BOT_TRACE=1 in the environment it writes each action to stderr as it takes it.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bot/invariant.h"
#include "engine/math/vector.h"
#include "runtime/runner_bot.h"

namespace rr::bot {

class SoakBot final : public RunnerBot {
 public:
  SoakBot(ScriptHost& host, std::uint32_t seed);
  ~SoakBot() override;

  void BeforeFrame(float dt) override;
  std::string AfterFrame() override;
  std::string Summary() const override;

  // Seconds of play per scene name so far.
  const std::map<std::string, double>& secondsByScene() const { return secondsByScene_; }

 private:
  enum class Act { Stick, Camera, Button, Anywhere, Key, Network, Rest, Count };
  void Decide();
  void StartStick();
  void StartCamera();
  bool TapAButton();
  void TapAnywhere();
  void PressAKey();
  void AnswerAds();
  void StartDrag(Vector2 from, Vector2 to, double seconds, double hold);
  void RunGesture();
  // Counts the action under its first word; with RR_BOT_TRACE set, writes it to stderr.
  void Trace(const std::string& what);
  double Uniform(double lo, double hi);
  int Below(int n);

  ScriptHost& host_;
  std::uint32_t seed_;
  std::mt19937 rng_;
  std::vector<std::unique_ptr<Invariant>> invariants_;
  PlayClock clock_;
  std::shared_ptr<int> loads_;
  double now_ = 0;            // the bot's own clock: frame times summed
  double nextDecision_ = 0.5;
  double nextCheck_ = 1;

  // The one finger: a tap or a drag under way.
  struct Gesture {
    bool active = false;
    Vector2 from{0.0f}, to{0.0f};
    double start = 0, duration = 0, hold = 0;
    bool down = false;
  } gesture_;
  std::map<std::string, double> heldKeys_;  // key -> release time
  double axisRelease_ = -1;
  double adAnswerAt_ = -1;
  bool networkOn_ = true;

  std::map<std::string, double> secondsByScene_;
  std::map<std::string, int> actions_;
  std::map<std::string, int> answers_;
  long checks_ = 0;
  bool trace_ = false;
};

}  // namespace rr::bot
