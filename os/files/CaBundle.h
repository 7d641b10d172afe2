#pragma once

// The CA bundle the client's HTTPS requests trust: "cacert.pem" beside the executable, the
// only roots the patch server, the re-login service and the TLS warm-up are checked against.

#include <string>

#include <curl/curl.h>

namespace zant {
namespace os {

// "cacert.pem" beside the executable; empty when the executable's folder cannot be read.
std::string caBundlePath();

// Turns peer and host verification on for a request to `url` and makes the bundle at `path` the
// only trusted roots. When `path` is empty or names no regular file and `url` is https, logs one
// line naming `user` and answers false: the caller fails its request, which never runs
// unverified nor against other roots. A plain-http request still goes; a redirect of it to https
// then fails on the missing file.
bool trustCaBundle(CURL* curl, const std::string& url, const std::string& path, const char* user);

} // namespace os
} // namespace zant
