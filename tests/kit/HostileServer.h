#pragma once

// A hostile patch server for tests of the real program: nginx over HTTPS (the TestCA
// certificate) serving a folder of hostile files (lists with absurd sizes, zip bombs, archives
// with traversal names or links, see HostileZip.h), and the answers nginx cannot make alone:
//   /faults/<path>   passed to a fault server behind nginx (an endless body, for example);
//   /to-http/<name>.zip  a redirect to plain HTTP, to that fault server, which records any request
//                    (other files under /to-http/ come from the folder).

#include "tests/kit/FaultServer.h"
#include "tests/kit/Nginx.h"

#include <memory>
#include <string>
#include <vector>

namespace testkit {

class HostileServer {
public:
    explicit HostileServer(const std::string& root);

    Nginx& nginx() { return *_nginx; }
    // "https://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const { return _nginx->httpsUrl(path); }
    // The HTTPS URL of "/faults" + path, which the fault server answers with reply.
    std::string faultUrl(const std::string& path, const FaultReply& reply);
    // Requests that reached plain HTTP through /to-http/.
    std::vector<std::string> plainRequests() const;

private:
    FaultServer _faults;
    std::unique_ptr<Nginx> _nginx;
};

} // namespace testkit
