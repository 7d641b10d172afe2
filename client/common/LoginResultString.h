#pragma once

// The one text a login-type service hands to its script callback. Field values are inserted as
// received; the separator is a single "|".

#include <string>

namespace zant {
namespace LoginResultString {

// Any failure, cancellation or closed window, in every flow; spelled so.
inline const char* const kFailed = "faild";

// "success|" userid "|" sign "|" timestamp "|" userid
inline std::string success(const std::string& userid, const std::string& sign, const std::string& timestamp) {
    return "success|" + userid + "|" + sign + "|" + timestamp + "|" + userid;
}
inline std::string token(const std::string& idToken) {
    return "token|" + idToken;
}
inline std::string ticket(const std::string& bindTicket) {
    return "ticket|" + bindTicket;
}

} // namespace LoginResultString
} // namespace zant
