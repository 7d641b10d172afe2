#pragma once

// nginx for one test: serves a folder over HTTP and HTTPS (the TestCA server certificate) on
// two free ports of 127.0.0.1, with nginx's own Range support. It runs as one foreground process
// of the current user, everything (configuration, logs, temporary files) in its own temporary
// prefix folder, and is stopped by its pid when the object goes.

#include <sys/types.h>

#include <memory>
#include <string>

namespace testkit {

class ChildProcess;

class Nginx {
public:
    // extraConfig is pasted into the server block, for example
    //   "location /missing { return 404; }  location /broken { return 500; }".
    // Returns once both ports accept connections. Throws std::runtime_error (with nginx's error
    // log) when nginx does not come up within a few seconds.
    // http2: the HTTPS port offers HTTP/2 too (ALPN), as production servers usually do.
    // certificate: the TestCA server certificate, or its stranger (a site clients do not trust).
    enum class Certificate { Trusted, Stranger };
    explicit Nginx(const std::string& root, const std::string& extraConfig = std::string(), bool http2 = false,
                   Certificate certificate = Certificate::Trusted);
    ~Nginx();
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    int httpPort() const { return _httpPort; }
    int httpsPort() const { return _httpsPort; }
    // "http://127.0.0.1:<port>" + path; path starts with '/'.
    std::string httpUrl(const std::string& path) const;
    // "https://<host>:<port>" + path; the certificate holds 127.0.0.1 and localhost.
    std::string httpsUrl(const std::string& path, const std::string& host = "127.0.0.1") const;

    pid_t pid() const;
    // The temporary prefix folder, with a trailing '/'.
    const std::string& prefix() const { return _prefix; }
    std::string accessLog() const;
    // One line per request: its end in seconds since the epoch (millisecond precision), its
    // duration in seconds, status, body bytes sent, the connection's serial number, and the
    // request line (with the protocol, "HTTP/2.0" for HTTP/2).
    std::string timedLog() const;
    std::string errorLog() const;

    // Stops nginx and waits for it to end; also done by the destructor.
    void stop();

private:
    bool tryStart(const std::string& root, const std::string& extraConfig, bool http2, Certificate certificate,
                  std::string& why);
    bool waitUntilAccepting(std::string& why);

    std::string _prefix;
    int _httpPort = 0;
    int _httpsPort = 0;
    std::unique_ptr<ChildProcess> _process;
};

} // namespace testkit
