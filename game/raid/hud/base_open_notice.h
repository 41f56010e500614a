#pragma once
// A line on the HUD that says which enemy base the rotation has just opened ("West base is
// open!"), shown for a few seconds after every switch.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace rr {

class HomeBaseZone;
class Text;

class BaseOpenNotice final : public Behaviour {
 public:
  struct BaseName {
    Ref<HomeBaseZone> base;
    std::string name;  // "West base"
  };

  Ref<Text> noticeText;  // its object is shown while the notice is up
  std::vector<BaseName> baseNames;
  float showSeconds = 3;

  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  std::string NameOf(const HomeBaseZone* base) const;

  Ref<HomeBaseZone> announced;
  float shownFor = -1;  // seconds the notice has been up; negative while hidden
};

}  // namespace rr
