#pragma once
// Keys by code: what game code reads (Input::GetKey(KeyCode::Space)). Each code has one name,
// the one the desktop's input layer gives it ("Space", "Left Shift", "Up"), for scripts,
// tools and dumps; names match in any letter case.
#include <cstdint>
#include <string_view>

namespace rr {

enum class KeyCode : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash,
  Count,  // not a key: the number of codes
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "Space", "A", "0", "Left Shift", "Up"; "" for None and anything out of range.
std::string_view KeyName(KeyCode code);
// The code of a name, in any letter case; None for a name that is no key.
KeyCode KeyFromName(std::string_view name);

}  // namespace rr
