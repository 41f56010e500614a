/*
 * BeforeFrame plays and AfterFrame checks. The first lets go of keys and axes that are due, moves
 * the one finger along, answers an ad and, when none is up, picks the next act by weight; taps and
 * drags are only laid out there and carried out on later frames. The second follows game time and
 * the active scene, tells the invariants about a new scene, runs them and returns the first break
 * as text. Every random draw comes from one generator, so adding or moving a draw changes what the
 * bot does afterwards.
 */
#include "bot/soak_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bot/bodies_in_bounds.h"
#include "bot/coin_books.h"
#include "bot/guard_progress.h"
#include "bot/rot_census.h"
#include "bot/steady_footprint.h"
#include "bot/way_on.h"
#include "bot/world_walk.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/fixed_joystick.h"
#include "runtime/object_path.h"
#include "runtime/widget_actions.h"
#include "sdk/simulated_ad_network.h"

namespace rr::bot {
namespace {

// Keys the game reads somewhere, as SDL names them.
constexpr const char* kKeys[] = {"Space", "E", "Q", "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Escape",
                                 "Return", "Backspace", "P", "N", "0", "1", "2", "5", "9"};

bool Shown(const std::string& name, World& world) {
  for (const auto& g : world.objects())
    if (g->name == name && g->activeInHierarchy()) return true;
  return false;
}

// Confirming the quit panel ends the run; everything else a person may tap, the bot may.
bool EndsTheGame(const GameObject& button) {
  // Climbs the whole way up, so the button counts at any depth below the panel.
  const Transform* parent = button.transform()->parent();
  for (; parent; parent = parent->parent())
    if (parent->gameObject()->name == "ExitPanel") return button.name == "ConfirmBtn";
  return false;
}

// Whether a finger put down at p would confirm quitting.
bool Quits(World& world, Vector2 p) {
  bool quits = false;
  ForEach<Button>(world, [&](const Button& b) {
    if (quits || !EndsTheGame(*b.gameObject()) || !b.gameObject()->activeInHierarchy()) return;
    if (const auto* rect = b.GetComponent<RectTransform>()) {
      const Rect r = rect->GetScreenRect();
      // The edges count as hits. Once true, the early return above keeps later buttons from
      // clearing it.
      quits = p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
    }
  });
  return quits;
}

// A person goes on more often than back: leaving and closing buttons are tapped a fifth as
// often as the rest, so a run stays a while in each scene and gets through the menu's chain.
double WeightOf(const std::string& name) {
  // Matches part of a name, case included: beside two ordinary buttons a "HomeBtn" weighs 0.2 of
  // 2.2, about one tap in eleven.
  for (const char* leave : {"Home", "Back", "Exit", "Close", "Cancel"})
    if (name.find(leave) != std::string::npos) return 0.2;
  return 1;
}

std::string Seconds(double s) { return std::to_string(static_cast<long>(std::lround(s))) + " s"; }

}  // namespace

// Invariants run in the order they are added here, and the first to break is the one reported.
SoakBot::SoakBot(ScriptHost& host, std::uint32_t seed)
    : host_(host), seed_(seed), rng_(seed), loads_(std::make_shared<int>(0)) {
  const char* trace = std::getenv("RR_BOT_TRACE");
  // Unset, empty and "0" all leave tracing off; any other value turns it on.
  trace_ = trace && *trace && std::string(trace) != "0";
  invariants_.push_back(std::make_unique<CoinBooks>());
  invariants_.push_back(std::make_unique<RotCensus>());
  invariants_.push_back(std::make_unique<BodiesInBounds>());
  invariants_.push_back(std::make_unique<GuardProgress>());
  invariants_.push_back(std::make_unique<SteadyFootprint>());
  invariants_.push_back(std::make_unique<WayOn>());
  // The listener holds only a weak reference to the counter, so a scene loaded after the bot is
  // gone finds nothing to count and touches no dead memory.
  std::weak_ptr<int> loads = loads_;
  SceneManager::AddSceneLoadedListener([loads](const Scene&) {
    if (auto n = loads.lock()) ++*n;
  });
}

SoakBot::~SoakBot() = default;

void SoakBot::Trace(const std::string& what) {
  // "network on" and "network off" both count as "network"; a text without a space, such as
  // "rest", counts whole.
  ++actions_[what.substr(0, what.find(' '))];
  if (trace_) std::fprintf(stderr, "bot %.2f s %s: %s\n", clock_.time, clock_.scene.c_str(), what.c_str());
}

double SoakBot::Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
// Gives 0 to n - 1, both included, so n must be at least 1.
int SoakBot::Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

// ---- Playing ----

void SoakBot::BeforeFrame(float dt) {
  now_ += dt;
  // Releases come before any new act, so a key let go in this frame can be pressed again in the
  // same frame.
  for (auto it = heldKeys_.begin(); it != heldKeys_.end();) {
    if (now_ >= it->second) {
      host_.KeyUp(it->first);
      it = heldKeys_.erase(it);
    } else {
      ++it;
    }
  }
  // A negative release time means the bot is not holding the axes, and they are left alone.
  if (axisRelease_ >= 0 && now_ >= axisRelease_) {
    host_.SetAxis(FixedJoystick::HorizontalAxis, 0);
    host_.SetAxis(FixedJoystick::VerticalAxis, 0);
    axisRelease_ = -1;
  }
  if (gesture_.active) RunGesture();
  // Must run before the decision below: it sets adAnswerAt_ in the very frame an ad appears, and
  // that holds back new acts until the ad has left the screen.
  AnswerAds();
  if (adAnswerAt_ < 0 && now_ >= nextDecision_) {
    Decide();
    nextDecision_ = now_ + Uniform(0.05, 1.2);
  }
}

void SoakBot::Decide() {
  // In the order of Act, and adding up to 100 to match the draw below; with a smaller sum the loop
  // would run off the end of the array.
  static constexpr int kWeights[] = {22, 10, 38, 4, 14, 1, 11};
  // A draw of 75 loses 22, 10, 38 and 4 on the way, leaving 1, which is below 14: a key press.
  int pick = Below(100);
  int act = 0;
  while (pick >= kWeights[act]) pick -= kWeights[act++];
  switch (static_cast<Act>(act)) {
    case Act::Stick: StartStick(); break;
    case Act::Camera: StartCamera(); break;
    case Act::Button:
      // With no button to tap, the turn goes to a tap at a random point instead.
      if (!TapAButton()) TapAnywhere();
      break;
    case Act::Anywhere: TapAnywhere(); break;
    case Act::Key: PressAKey(); break;
    case Act::Network:
      networkOn_ = !networkOn_;
      host_.SetNetwork(networkOn_);
      Trace(networkOn_ ? "network on" : "network off");
      break;
    default: Trace("rest"); break;
  }
}

// Overwrites gesture_, so callers first make sure no gesture is active. The finger goes down on
// the next frame, when RunGesture first sees it.
void SoakBot::StartDrag(Vector2 from, Vector2 to, double seconds, double hold) {
  if (Quits(host_.world(), from)) {
    Trace("no-quit (the bot never confirms quitting)");
    return;
  }
  gesture_ = {true, from, to, now_, seconds, hold, false};
}

// Down, moves and up each take a frame of their own, so even a tap of no duration is pressed in
// one frame and released in a later one.
void SoakBot::RunGesture() {
  Gesture& g = gesture_;
  if (!g.down) {
    host_.PointerDown(g.from);
    g.down = true;
    return;
  }
  // A tap has no duration; taking it as already arrived avoids dividing by zero. The clamp keeps
  // the finger at its goal during the hold: with 0.2 s of travel and 1 s of hold it rests there
  // from 0.2 s until it lifts at 1.2 s.
  const double t = g.duration > 0 ? std::clamp((now_ - g.start) / g.duration, 0.0, 1.0) : 1.0;
  const Vector2 at = g.from + (g.to - g.from) * static_cast<float>(t);
  if (now_ - g.start < g.duration + g.hold) {
    host_.PointerMove(at);
    return;
  }
  host_.PointerUp(g.to);
  g.active = false;
}

void SoakBot::StartStick() {
  if (gesture_.active) return;
  const double angle = Uniform(0, 2 * M_PI);
  // A reach above 1 pulls past the stick's rim.
  const float reach = static_cast<float>(Uniform(0.2, 1.3));
  const double hold = Uniform(0.3, 4);
  // The on-screen stick when there is one, else the axes as the keyboard would set them.
  World& world = host_.world();
  const FixedJoystick* stick = nullptr;
  ForEach<FixedJoystick>(world, [&](const FixedJoystick& j) {
    if (!stick && j.isActiveAndEnabled() && j.background) stick = &j;
  });
  if (stick) {
    const Rect r = stick->background->GetScreenRect();
    const Vector2 centre = r.center();
    // Reach is a share of half the background's width: 200 pixels wide and a reach of 1.3 put the
    // finger 130 pixels from the centre.
    const Vector2 to = centre + Vector2(std::cos(angle), std::sin(angle)) * (reach * r.width * 0.5f);
    StartDrag(centre, to, Uniform(0, 0.3), hold);
    Trace("stick " + std::to_string(angle) + " rad, " + std::to_string(reach) + " for " + std::to_string(hold) + " s");
    return;
  }
  // The axes stop at 1 either way, so a reach of 1.3 straight along one axis is cut to 1.
  host_.SetAxis(FixedJoystick::HorizontalAxis, std::clamp(static_cast<float>(std::cos(angle)) * reach, -1.0f, 1.0f));
  host_.SetAxis(FixedJoystick::VerticalAxis, std::clamp(static_cast<float>(std::sin(angle)) * reach, -1.0f, 1.0f));
  axisRelease_ = now_ + hold;
  Trace("axes " + std::to_string(angle) + " rad, " + std::to_string(reach) + " for " + std::to_string(hold) + " s");
}

void SoakBot::StartCamera() {
  if (gesture_.active) return;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Starts between 35% and 95% of the width, so never in the left third, but may end anywhere on
  // the screen.
  const Vector2 from(static_cast<float>(Uniform(0.35, 0.95)) * w, static_cast<float>(Uniform(0.1, 0.9)) * h);
  const Vector2 to(static_cast<float>(Uniform(0, 1)) * w, static_cast<float>(Uniform(0, 1)) * h);
  StartDrag(from, to, Uniform(0.1, 1.2), Uniform(0, 0.3));
  Trace("camera drag");
}

bool SoakBot::TapAButton() {
  // Reports success though nothing was tapped: the finger is busy, so there is no call for the
  // fallback tap.
  if (gesture_.active) return true;
  std::vector<Vector2> shown;
  std::vector<const GameObject*> buttons;
  std::vector<double> weights;
  ForEach<Button>(host_.world(), [&](const Button& b) {
    GameObject& g = *b.gameObject();
    Vector2 at;
    // Buttons without a usable click point are passed over. The three lists grow together, so one
    // index fits them all.
    if (EndsTheGame(g) || !WidgetClickPoint(g, at).ok()) return;
    shown.push_back(at);
    buttons.push_back(&g);
    weights.push_back(WeightOf(g.name));
  });
  if (shown.empty()) return false;
  const std::size_t pick = std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(rng_);
  StartDrag(shown[pick], shown[pick], 0, 0);
  Trace("button " + ObjectPath(*buttons[pick]));
  return true;
}

void SoakBot::TapAnywhere() {
  if (gesture_.active) return;
  const Vector2 at(static_cast<float>(Uniform(0, Screen::width())), static_cast<float>(Uniform(0, Screen::height())));
  StartDrag(at, at, 0, 0);
  Trace("tap " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
}

void SoakBot::PressAKey() {
  std::string key = kKeys[Below(static_cast<int>(std::size(kKeys)))];
  // Return confirms the quit panel.
  if (key == "Return" && Shown("ExitPanel", host_.world())) key = "Escape";
  // Tested after the swap to Escape, so the key checked is the one that would go down.
  if (heldKeys_.count(key)) return;
  host_.KeyDown(key);
  // One press in three is held for 0.2 to 3 s; the others are due at once and come up at the start
  // of the next frame.
  heldKeys_[key] = now_ + (Below(3) == 0 ? Uniform(0.2, 3) : 0.0);
  Trace("key " + key);
}

void SoakBot::AnswerAds() {
  SimulatedAdNetwork* network = host_.world().FindSystem<SimulatedAdNetwork>();
  const bool onScreen = network && network->adOnScreen();
  if (!onScreen) {
    // Clears the mark left by an answered ad, which lets the bot act again and gives the next ad a
    // wait of its own.
    adAnswerAt_ = -1;
    return;
  }
  // Watched for a while, then answered in one of the three ways a video can end.
  if (adAnswerAt_ < 0) adAnswerAt_ = now_ + Uniform(0.3, 6);
  if (now_ < adAnswerAt_) return;
  // Out of 100 draws 55 watch to the end, 30 close early and 15 fail.
  const int r = Below(100);
  const script::Ad::Answer answer = r < 55   ? script::Ad::Answer::Watch
                                    : r < 85 ? script::Ad::Answer::Close
                                             : script::Ad::Answer::Fail;
  host_.AnswerAd(answer);
  const char* how = answer == script::Ad::Answer::Watch ? "watched" : answer == script::Ad::Answer::Close ? "closed" : "failed";
  ++answers_[how];
  if (trace_) std::fprintf(stderr, "bot %.2f s %s: ad %s\n", clock_.time, clock_.scene.c_str(), how);
  adAnswerAt_ = now_ + 1e9;  // once per ad: cleared when it leaves the screen
}

// ---- Checking ----

std::string SoakBot::AfterFrame() {
  World& world = host_.world();
  const Scene scene = world.scenes().active();
  const double time = world.time().time;
  // The frame's time goes to the scene active now, even when that scene has just replaced another.
  secondsByScene_[scene.name] += time - clock_.time;
  clock_.sceneTime += time - clock_.time;
  clock_.time = time;
  // The counter notices a scene loaded again under the same name, which the name alone would miss.
  const bool loaded = *loads_ != clock_.sceneLoads || scene.name != clock_.scene;
  if (loaded) {
    clock_.sceneLoads = *loads_;
    clock_.scene = scene.name;
    clock_.sceneTime = 0;
    // The clock is fully updated by now, as invariants may take their starting time from it.
    for (auto& i : invariants_) i->SceneLoaded(world, clock_);
  }
  auto broken = [&](const Invariant& i, const std::string& why) {
    return "'" + std::string(i.name()) + "' broke at " + Seconds(clock_.time) + " (" + clock_.scene + ", " +
           Seconds(clock_.sceneTime) + " into it; seed " + std::to_string(seed_) + "): " + why;
  };
  for (auto& i : invariants_)
    if (std::string why = i->AfterFrame(world, clock_); !why.empty()) return broken(*i, why);
  if (clock_.time >= nextCheck_) {
    // Aims at the next whole second: a check at 3.7 s sets the next at 4 s. A frame that jumps
    // several seconds still gets one check, and none run while game time stands still.
    nextCheck_ = std::floor(clock_.time) + 1;
    ++checks_;
    for (auto& i : invariants_)
      if (std::string why = i->EverySecond(world, clock_); !why.empty()) return broken(*i, why);
  }
  return {};
}

std::string SoakBot::Summary() const {
  double total = 0;
  for (const auto& [scene, s] : secondsByScene_) total += s;
  std::string out = "bot " + std::to_string(seed_) + ": " + Seconds(total) + " of play (";
  bool first = true;
  for (const auto& [scene, s] : secondsByScene_) {
    // Leaves out scenes that were active without any game time passing.
    if (s <= 0) continue;
    out += (first ? "" : ", ") + scene + " " + Seconds(s);
    first = false;
  }
  out += "); actions:";
  for (const auto& [what, n] : actions_) out += " " + what + " " + std::to_string(n);
  out += "; ads:";
  for (const auto& [what, n] : answers_) out += " " + what + " " + std::to_string(n);
  out += "; " + std::to_string(checks_) + " checks of " + std::to_string(invariants_.size()) + " invariants";
  // The coin changes are reported because a run with none checked says nothing about the ledger.
  for (const auto& i : invariants_)
    if (const auto* books = dynamic_cast<const CoinBooks*>(i.get()))
      out += ", " + std::to_string(books->changesChecked()) + " coin changes checked";
  return out;
}

}  // namespace rr::bot
