// A deep link or an address as any bytes, through everything that handles one: the game opened
// from it (the attribution handler hands it to the SDK, which resolves it, and logs the
// answer), the SDK's resolving on its own, opening it as a web address, and a dump's string.
// Every log line and dump stays valid JSON of bounded size, and only a web address opens.
#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "fuzz/fuzz_support.h"
#include "game/ads/attribution_log_text.h"
#include "game/ads/soler_engine_handler.h"
#include "runtime/json_writer.h"
#include "sdk/simulated_ad_network.h"
#include "sdk/solar_engine_sdk.h"

namespace rr {
namespace {

using Json = nlohmann::json;

Json ParseOrFail(std::string_view text, const char* what) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) fuzz::Fail(std::string(what) + " is not JSON: " + std::string(text.substr(0, 200)));
  return j;
}

bool ValidUtf8(const std::string& s) {
  try {
    Json(s).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

void Resolves(const std::string& url) {
  auto [code, data] = SolarEngineSdk::Resolve(url);
  if ((code == SolarEngine::kDeeplinkOk) != data.has_value()) fuzz::Fail("a deep link's code and data disagree");
  const std::string object = AttributionLogText::Object(data ? &*data : nullptr);
  if (object.size() > AttributionLogText::MaxObjectChars) fuzz::Fail("a deep link's log text is past its bound");
  const Json j = ParseOrFail(object, "a deep link's log text");
  if (data && (!j.is_object() || (*data)[0] != std::pair<std::string, std::string>{"url", url}))
    fuzz::Fail("a resolved link's data does not start with its url");
  if (data)
    for (const auto& [key, value] : *data) {
      const Json entry = ParseOrFail(AttributionLogText::Entry(key, value), "an attribution entry");
      if (!entry.is_array() || entry.size() != 2) fuzz::Fail("an attribution entry is no pair");
    }
}

void Opens(const std::string& url) {
  const int before = Application::openedURLCount();
  if (!Application::OpenURL(url)) {
    if (Application::openedURLCount() != before) fuzz::Fail("a refused address counted as opened");
    return;
  }
  const std::string& opened = Application::lastOpenedURL();
  std::string scheme = opened.substr(0, opened.find("://"));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") fuzz::Fail("an address that is not http or https opened");
  for (char c : opened)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      fuzz::Fail("an address with a blank or a control character opened");
}

void Dumps(const std::string& url) {
  JsonWriter w;
  w.BeginObject();
  w.Key(url);
  w.String(url);
  w.EndObject();
  const Json j = ParseOrFail(w.str(), "a dump holding the link");
  if (ValidUtf8(url) && (j.size() != 1 || j.begin().key() != url || j.begin().value() != url))
    fuzz::Fail("a dump does not give back a link that is UTF-8");
}

// The game opened from the link: the attribution handler starts two seconds in.
void LaunchesFrom(const std::string& url) {
  LogCapture log;
  Application::Reset();
  Application::SetLaunchURL(url);
  {
    World world;
    world.System<SimulatedAdNetwork>();
    world.System<SolarEngineSdk>();
    {
      World::BuildScope scope(world);
      GameObject::Create("Attribution")->AddComponent<SolerEngineHandler>()->AppKey = "fuzz-key";
    }
    for (int i = 0; i < 30; ++i) world.Tick(0.1f);
  }
  Application::Reset();
  const std::string prefix(SolerEngineHandler::SolarEngineDemoLOG);
  for (const LogEntry& e : log.Entries()) {
    if (e.message.size() > 4 * AttributionLogText::MaxObjectChars) fuzz::Fail("a log line past its bound");
    if (!e.message.starts_with(prefix)) continue;
    const std::string rest = e.message.substr(prefix.size());
    // "0 {...}" or "1 null": the deep link's answer.
    if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0])))
      ParseOrFail(rest.substr(rest.find(' ') + 1), "a logged deep-link answer");
  }
}

}  // namespace
}  // namespace rr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  rr::Resolves(url);
  rr::Opens(url);
  rr::Dumps(url);
  rr::LaunchesFrom(url);
  return 0;
}
