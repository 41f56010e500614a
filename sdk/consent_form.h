#pragma once
// The consent form of the consent library's stand-in. Load yields a form, or an error when
// none is available, the network is unreachable or consent_form=fail. Show asks the user and
// calls its handler when the form is dismissed: consent_answer=consent records the consent
// (status Obtained), consent_answer=fail reports an error. Handlers run on the main thread.
#include <functional>
#include <memory>
#include <optional>

#include "sdk/consent_information.h"

namespace rr {

class ConsentForm {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<ConsentForm> form, const std::optional<FormError>& error)>;
  using ShowCallback = std::function<void(const std::optional<FormError>& error)>;

  static void Load(LoadCallback onLoaded);
  void Show(ShowCallback onDismissed);
};

}  // namespace rr
