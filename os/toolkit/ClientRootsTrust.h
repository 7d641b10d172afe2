#pragma once

// The web view trusts what the system trusts, and also servers whose certificate chains to one of
// the roots the client's other HTTPS requests trust ("cacert.pem" beside the executable): the
// same account site that the client's own requests reach is reached by its pages.

#include <gio/gio.h>

#include <string>

namespace zant {
namespace os {

// The host of `uri` when the only fault WebKit found in `certificate` is an unknown root and the
// certificate chains to a root of the PEM file `rootsFile` for that host and port (names, dates
// and usage checked as for any server); empty otherwise.
std::string hostTrustedByClientRoots(const std::string& rootsFile, const char* uri, GTlsCertificate* certificate,
                                     GTlsCertificateFlags errors);

} // namespace os
} // namespace zant
