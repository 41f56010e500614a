#include "scenes/common/content_check.h"

#include "scenes/common/layout_json.h"

namespace rr {
namespace {

// Lists a scene is made of: without any entry there would be no player to play, no sky, no
// rot to steal, no choice to make in the menu, no prize on the wheel.
struct Required {
  const char* file;
  const char* section;  // a member of the file's object, or null for the object itself
  const char* list;
  const char* what;
};
constexpr Required kRequired[] = {
    {"raid_layout.json", nullptr, "players", "the raid's characters"},
    {"raid_layout.json", nullptr, "skyboxes", "the raid's skies"},
    {"rot_catalogue.json", nullptr, "rots", "the rot catalogue"},
    {"main_menu.json", nullptr, "modes", "the menu's modes"},
    {"main_menu.json", nullptr, "themes", "the menu's themes"},
    {"main_menu.json", nullptr, "weathers", "the menu's weathers"},
    {"main_menu.json", nullptr, "characters", "the menu's characters"},
    {"main_menu.json", nullptr, "dailyRewards", "the daily rewards"},
    {"main_menu.json", "wheel", "rewards", "the wheel's prizes"},
};

}  // namespace

std::string ContentProblem() {
  for (const std::string& name : layout::FileNames())
    if (std::string problem = layout::FileProblem(name); !problem.empty()) return problem;
  for (const Required& r : kRequired) {
    const layout::Json& file = layout::File(r.file);
    const layout::Json* at = &file;
    std::string field = r.list;
    if (r.section) {
      auto it = file.find(r.section);
      if (it == file.end() || !it->is_object())
        return "data/" + std::string(r.file) + ": " + r.section + ": missing or not an object; it holds " + r.what;
      at = &*it;
      field = std::string(r.section) + "." + r.list;
    }
    auto it = at->find(r.list);
    if (it == at->end() || !it->is_array())
      return "data/" + std::string(r.file) + ": " + field + ": missing or not a list; it holds " + r.what;
    if (it->empty()) return "data/" + std::string(r.file) + ": " + field + ": empty; it holds " + r.what;
  }
  return {};
}

}  // namespace rr
