#pragma once
// The salary keypad on the left of the screen: the goods' price and the salary limit, the
// salary and bonus fields, the total, and large keys (1-9, clear, 0, enter) a thumb can hit.
// The factory cash it keeps is the HUD's top-bar text.
#include "scenes/common/layout_json.h"

namespace rr {
class Text;
class Transform;
}  // namespace rr

namespace rr::checkpoint {

class SalaryUIManager;

SalaryUIManager* BuildKeypad(const layout::Json& root, Transform* play, Text* factoryCash, Text* lowCashText,
                             Transform* salaryView);

}  // namespace rr::checkpoint
