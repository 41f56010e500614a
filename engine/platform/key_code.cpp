/*
 * Translates between key codes and their names through one table indexed by a code's numeric
 * value, so the table and the enum must keep the same order. Name lookup is a linear scan that
 * ignores ASCII letter case.
 */
#include "engine/platform/key_code.h"

#include <array>

namespace rr {
namespace {

// In the order of the codes.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Up", "Down", "Left", "Right",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "-", "=", ",", ".", "/",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

std::string_view KeyName(KeyCode code) {
  const auto i = static_cast<std::size_t>(code);
  // Count and anything above it fail the bound and give an empty view.
  return i < kNames.size() ? kNames[i] : std::string_view();
}

KeyCode KeyFromName(std::string_view name) {
  if (name.empty()) return KeyCode::None;
  // Entry 0 is None's empty name, so the scan starts at 1; "space" passes 26 letters and 10 digits
  // and stops at 37.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

}  // namespace rr
