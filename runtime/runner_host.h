#pragma once
// The script host both runners share: input through the runtime's mapper, dumps, the virtual
// axes, the network switch, widget clicks and warps. Screenshots and ad answers depend on
// where the run is drawn, so the runner hands them in.
#include <functional>
#include <string>

#include "runtime/game_session.h"
#include "runtime/input_mapper.h"
#include "runtime/script_host.h"

namespace rr {

class RunnerHost final : public ScriptHost {
 public:
  RunnerHost(GameSession& session, InputMapper& input) : session_(session), input_(input) {}

  std::function<CommandResult(const std::string& file)> screenshot;
  std::function<void(script::Ad::Answer)> answerAd;

  World& world() override { return session_.world(); }
  void PointerDown(Vector2 p) override { input_.PointerDown(p); }
  void PointerMove(Vector2 p) override { input_.PointerMove(p); }
  void PointerUp(Vector2 p) override { input_.PointerUp(p); }
  void KeyDown(std::string_view name) override { input_.Key(name, true); }
  void KeyUp(std::string_view name) override { input_.Key(name, false); }
  void SetAxis(std::string_view name, float value) override;
  void SetNetwork(bool reachable) override;
  CommandResult ClickPoint(GameObject& widget, Vector2& position) override;
  CommandResult Warp(GameObject& object, const Vector3& position) override;
  bool AnswerAd(script::Ad::Answer answer) override;
  CommandResult Dump(const std::string& file) override;
  CommandResult Screenshot(const std::string& file) override;

 private:
  GameSession& session_;
  InputMapper& input_;
};

}  // namespace rr
