// This build has no web view backend yet: the window can never open, so every open reports
// false, as it does on a machine without a usable web view.

#include "client/PayWebView.h"

namespace zant {

bool showPayWebView(const std::string&, const std::string&) {
    return false;
}

} // namespace zant
