#pragma once

// Readers of the fields that the login pages put in their completion addresses. A field counts
// only where its name follows the separator that opens the part ("?" or "#") or an "&", so
// "xcode=" never answers for "code". Names are compared exactly; a missing field reads as "".

#include <string>

namespace zant {

// The query value, decoded ("+" is a blank, "%" and two characters are one byte). It runs to
// the next "&" or the end of the address: a fragment after the last value stays in it.
std::string urlQueryParamDecoded(const std::string& address, const std::string& name);

// The query value as it stands; the query ends at the first "#" after the "?".
std::string urlQueryParam(const std::string& address, const std::string& name);

// The fragment value (after the first "#") as it stands.
std::string urlFragmentParam(const std::string& address, const std::string& name);

} // namespace zant
