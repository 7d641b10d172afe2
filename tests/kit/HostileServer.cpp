/*
 * Puts nginx in front of a FaultServer. The extra nginx configuration proxies /faults/ to the
 * fault server and redirects /to-http/ zip names to it over plain HTTP.
 */
#include "tests/kit/HostileServer.h"

namespace testkit {

namespace {

const char* const kFaultsPrefix = "/faults";

} // namespace

// _faults is declared before _nginx, so its port exists when the configuration is built. The regex
// capture keeps subfolders, e.g. /to-http/a/b.zip redirects to the fault server's /a/b.zip.
HostileServer::HostileServer(const std::string& root) {
    const std::string faults = "127.0.0.1:" + std::to_string(_faults.port());
    _nginx.reset(new Nginx(root, "location " + std::string(kFaultsPrefix) + "/ { proxy_pass http://" + faults +
                                     "; proxy_buffering off; }\n"
                                     "location ~ ^/to-http/(.*[.]zip)$ { return 302 http://" +
                                     faults + "/$1; }\n"));
}

// proxy_pass without a URI forwards the path unchanged, prefix included, so the route is
// registered under the prefixed path.
std::string HostileServer::faultUrl(const std::string& path, const FaultReply& reply) {
    _faults.route(kFaultsPrefix + path, reply);
    return url(kFaultsPrefix + path);
}

// Requests whose path does not start with the 7-character prefix reached the fault server through
// the plain-HTTP redirect, not through the proxy.
std::vector<std::string> HostileServer::plainRequests() const {
    std::vector<std::string> plain;
    for (const std::string& request : _faults.requests())
        if (request.compare(0, 7, kFaultsPrefix) != 0)
            plain.push_back(request);
    return plain;
}

} // namespace testkit
