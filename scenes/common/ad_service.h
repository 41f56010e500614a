#pragma once
// The ad service and the attribution reporting as scenes set them up from their data's "ads"
// and "attribution" sections: ad unit ids, the test devices and the attribution app key.
#include "scenes/common/layout_json.h"

namespace rr {

class AdmobAdsManager;
class SolerEngineHandler;

// Makes the service unless one lives already (it survives scene loads): the live one either way.
AdmobAdsManager* BuildAdService(const layout::Json& ads);
SolerEngineHandler* BuildAttribution(const layout::Json& attribution);

}  // namespace rr
