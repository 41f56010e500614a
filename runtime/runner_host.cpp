/*
 * Passes script commands on to the runtime's free functions, while the two that depend on where
 * the run draws go through callbacks the runner may leave unset.
 */
#include "runtime/runner_host.h"

#include "engine/platform/application.h"
#include "runtime/ad_setup.h"
#include "runtime/state_dump.h"
#include "runtime/widget_actions.h"

namespace rr {

void RunnerHost::SetAxis(std::string_view name, float value) { SetVirtualAxis(name, value); }

void RunnerHost::SetNetwork(bool reachable) {
  Application::SetOfflineMode(!reachable);
}

CommandResult RunnerHost::ClickPoint(GameObject& widget, Vector2& position) { return WidgetClickPoint(widget, position); }

CommandResult RunnerHost::Warp(GameObject& object, const Vector3& position) { return WarpObject(object, position); }

bool RunnerHost::AnswerAd(script::Ad::Answer answer) {
  // With no callback the answer goes to the scripted ads; either way the command counts as
  // answered.
  if (answerAd)
    answerAd(answer);
  else
    AnswerScriptedAd(answer);
  return true;
}

CommandResult RunnerHost::Dump(const std::string& file) {
  std::string error;
  if (!WriteStateDump(world(), file, &error)) return CommandResult::Error(error);
  return CommandResult::Ok();
}

CommandResult RunnerHost::Screenshot(const std::string& file) {
  // Calling an empty std::function throws, so a run without drawing returns an error result
  // instead.
  if (!screenshot) return CommandResult::Error("screenshot: nothing draws in this run");
  return screenshot(file);
}

}  // namespace rr
