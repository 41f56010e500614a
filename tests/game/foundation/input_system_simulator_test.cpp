/*
 * Checks the static axis table: names match by exact case, the last write wins, values are not
 * clamped, and an axis never set reads 0.
 */
#include <gtest/gtest.h>

#include "game/foundation/input_system_simulator.h"

namespace rr {
namespace {

TEST(InputSystemSimulatorTest, NamesAreExactAndValuesKeptAsWritten) {
  EXPECT_EQ(InputSystemSimulator::GetAxis("NeverSetAxis"), 0.0f);
  InputSystemSimulator::SetAxis("Horizontal", 0.3f);
  InputSystemSimulator::SetAxis("Horizontal", -0.7f);
  InputSystemSimulator::SetAxis("horizontal", 1.0f);
  InputSystemSimulator::SetAxis("Vertical", 5.0f);
  InputSystemSimulator::SetAxis("", 2.0f);
  EXPECT_EQ(InputSystemSimulator::GetAxis("Horizontal"), -0.7f);
  EXPECT_EQ(InputSystemSimulator::GetAxis("horizontal"), 1.0f);
  EXPECT_EQ(InputSystemSimulator::GetAxis("HORIZONTAL"), 0.0f);
  EXPECT_EQ(InputSystemSimulator::GetAxis("Vertical"), 5.0f) << "the table does not clamp";
  EXPECT_EQ(InputSystemSimulator::GetAxis(""), 2.0f);
  // The table outlives the test, so the axes that the joystick tests also use go back to zero.
  InputSystemSimulator::SetAxis("Vertical", 0);
  InputSystemSimulator::SetAxis("Horizontal", 0);
}

}  // namespace
}  // namespace rr
