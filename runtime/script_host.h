#pragma once
// What a running script acts on. The headless runner and the window both implement it, so a
// script drives either the same way.
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "runtime/script.h"

namespace rr {

class GameObject;
class World;

struct CommandResult {
  enum class Kind { Ok, Failed, Error };  // Failed: exit 1; Error: exit 2
  Kind kind = Kind::Ok;
  std::string message;
  static CommandResult Ok() { return {}; }
  static CommandResult Fail(std::string m) { return {Kind::Failed, std::move(m)}; }
  static CommandResult Error(std::string m) { return {Kind::Error, std::move(m)}; }
  bool ok() const { return kind == Kind::Ok; }
};

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual World& world() = 0;

  // Input for the next frame, in screen pixels (origin bottom left, as Input reads them).
  virtual void PointerDown(Vector2 position) = 0;
  virtual void PointerMove(Vector2 position) = 0;
  virtual void PointerUp(Vector2 position) = 0;
  virtual void KeyDown(std::string_view sdlName) = 0;
  virtual void KeyUp(std::string_view sdlName) = 0;

  virtual void SetAxis(std::string_view name, float value) = 0;
  virtual void SetNetwork(bool reachable) = 0;
  // Where a click on the widget lands: Failed when it is not shown or not interactable.
  virtual CommandResult ClickPoint(GameObject& widget, Vector2& position) = 0;
  virtual CommandResult Warp(GameObject& object, const Vector3& position) = 0;
  // Answers the full-screen ad on screen, or the next one to show; false when this host
  // shows no ads.
  virtual bool AnswerAd(script::Ad::Answer answer) = 0;
  virtual CommandResult Dump(const std::string& file) = 0;
  virtual CommandResult Screenshot(const std::string& file) = 0;
};

}  // namespace rr
