#pragma once
// The home panel's reminders: a badge on the daily reward button while today's free claim
// waits, and one on the wheel while its free spin is unused. Checked when the home panel
// shows and twice a second while it stays (the UTC day may turn meanwhile).
#include "engine/core/component.h"

namespace rr {

class HomeBadges final : public Behaviour {
 public:
  static constexpr float RefreshSeconds = 0.5f;

  Ref<GameObject> dailyRewardBadge;
  Ref<GameObject> wheelBadge;

  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
