// Without a web view backend the flows take the path of a window that cannot open: each one
// answers "faild" before the bridge call returns.

#include "client/WebLoginFlows.h"

#include "client/LoginResultString.h"
#include "client/LuaResultDelivery.h"

namespace zant {

void startWebLogin(const std::string&, const std::string&, const std::string&, const std::string&, int callbackRef) {
    deliverLuaResult(callbackRef, LoginResultString::kFailed);
}

void startTelegramBind(int callbackRef) {
    deliverLuaResult(callbackRef, LoginResultString::kFailed);
}

void requestGoogleIdToken(int callbackRef) {
    deliverLuaResult(callbackRef, LoginResultString::kFailed);
}

} // namespace zant
