/*
 * Starts a private nginx on two free loopback ports, one for plain HTTP and one for HTTPS, in a
 * fresh temporary folder. Each attempt picks ports, writes a configuration with a TestCA
 * certificate, the root folder and extra directives, launches nginx as a child process, and waits
 * until nginx's own pid file appears and both ports accept connections. Only a port clash reported
 * in the error log earns another attempt. The destructor stops the process and deletes the folder;
 * the accessors build URLs and read the log files.
 */
#include "tests/kit/Nginx.h"

#include "tests/kit/ChildProcess.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace testkit {

namespace {

const int kStartAttempts = 5;
const std::chrono::seconds kStartTimeout(10);

sockaddr_in loopback(int port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to a port the kernel picked; the caller closes it once nginx may take the port.
int bindFreePort(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("cannot find a free port on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Both sockets stay bound at once, so the kernel cannot hand out the same port twice. If the
// second bind fails, the first socket is closed before the error goes on.
void pickTwoFreePorts(int& first, int& second) {
    int a = bindFreePort(first);
    int b = -1;
    try {
        b = bindFreePort(second);
    } catch (...) {
        close(a);
        throw;
    }
    close(a);
    close(b);
}

// A successful connect shows that something listens, not that it is nginx; waitUntilAccepting also
// checks the pid file for that reason.
bool acceptsConnections(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = loopback(port);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

// Paths go into the configuration between double quotes; nothing in them may end the quotes
// or be read as an nginx variable.
std::string quoted(const std::string& path) {
    for (char c : path)
        if (c == '"' || c == '\\' || c == '$' || static_cast<unsigned char>(c) < 0x20)
            throw std::runtime_error("path not usable in an nginx configuration: " + path);
    return "\"" + path + "\"";
}

// daemon off and master_process off keep nginx as a single foreground process, so the child's pid
// is the server's. Every file nginx writes, temp folders included, lives under prefix. The
// untrusted choice serves the stranger certificate. extraConfig goes into the server block
// verbatim, without quoting.
std::string buildConfig(const std::string& prefix, const std::string& root, const std::string& extraConfig,
                        int httpPort, int httpsPort, bool http2, Nginx::Certificate certificate) {
    const TestCA& ca = TestCA::get();
    const bool trusted = certificate == Nginx::Certificate::Trusted;
    std::string temp = prefix + "temp/";
    std::string config;
    config += "daemon off;\nmaster_process off;\nworker_processes 1;\n";
    config += "pid " + quoted(prefix + "nginx.pid") + ";\n";
    config += "lock_file " + quoted(prefix + "nginx.lock") + ";\n";
    config += "error_log " + quoted(prefix + "error.log") + " info;\n";
    config += "events { worker_connections 512; }\n";
    config += "http {\n";
    config += "  access_log " + quoted(prefix + "access.log") + ";\n";
    // When each request ended, how long it took, what it answered: for benchmarks' time lines.
    config += "  log_format timed '$msec $request_time $status $body_bytes_sent $connection $request';\n";
    config += "  access_log " + quoted(prefix + "timed.log") + " timed;\n";
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        config += std::string("  ") + kind + "_temp_path " + quoted(temp + kind) + ";\n";
    config += "  types { text/html html; text/plain txt; application/json json;"
              " application/zip zip; }\n";
    config += "  default_type application/octet-stream;\n";
    config += "  keepalive_timeout 5s;\n";
    config += "  server {\n";
    config += "    listen 127.0.0.1:" + std::to_string(httpPort) + ";\n";
    // HTTP/2 is enabled only on the HTTPS listener.
    config += "    listen 127.0.0.1:" + std::to_string(httpsPort) + (http2 ? " ssl http2;\n" : " ssl;\n");
    config += "    server_name localhost;\n";
    config += "    ssl_certificate " + quoted(trusted ? ca.serverCert : ca.strangerCert) + ";\n";
    config += "    ssl_certificate_key " + quoted(trusted ? ca.serverKey : ca.strangerKey) + ";\n";
    config += "    root " + quoted(root) + ";\n";
    config += "    " + extraConfig + "\n";
    config += "  }\n}\n";
    return config;
}

} // namespace

// why gathers the reason for a failed attempt, including exceptions such as quoted rejecting a
// path. The error log is read before the folder is removed, so the thrown message can include it.
// On success the folder stays until the destructor.
Nginx::Nginx(const std::string& root, const std::string& extraConfig, bool http2, Certificate certificate)
    : _prefix(makeTempFolder("zant-nginx")) {
    std::string why;
    try {
        mkdir((_prefix + "temp").c_str(), 0700);
        // Another program may take a port between our check and nginx's bind; only that is
        // worth another try.
        for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
            if (tryStart(root, extraConfig, http2, certificate, why))
                return;
            if (errorLog().find("Address already in use") == std::string::npos)
                break;
        }
    } catch (const std::exception& error) {
        why = error.what();
    }
    std::string log = errorLog();
    removeTree(_prefix);
    throw std::runtime_error("nginx did not start: " + why + "\n" + log);
}

Nginx::~Nginx() {
    stop();
    removeTree(_prefix);
}

bool Nginx::tryStart(const std::string& root, const std::string& extraConfig, bool http2, Certificate certificate,
                     std::string& why) {
    // Fresh ports are picked for each attempt.
    pickTwoFreePorts(_httpPort, _httpsPort);
    // Files from a failed attempt are removed so they cannot satisfy this attempt's pid check or
    // trigger another "Address already in use" retry.
    for (const char* stale : {"nginx.pid", "error.log"})
        unlink((_prefix + stale).c_str());
    writeFileAtomically(_prefix + "nginx.conf",
                        buildConfig(_prefix, root, extraConfig, _httpPort, _httpsPort, http2, certificate));
    _process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"nginx", "-p", _prefix, "-e", _prefix + "error.log", "-c", _prefix + "nginx.conf"},
        _prefix + "nginx.out");
    if (waitUntilAccepting(why))
        return true;
    // Stops the child before the caller decides whether to try again.
    stop();
    return false;
}

// nginx writes its pid file only after it has bound both ports, so a port that another program
// took meanwhile is not mistaken for ours.
bool Nginx::waitUntilAccepting(std::string& why) {
    // Polls every 10 ms for up to kStartTimeout. The pid file must read exactly the child's pid
    // and a newline. A child that exits ends the wait at once, with its exit code as the reason.
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string ourPid = std::to_string(_process->pid());
    while (std::chrono::steady_clock::now() < deadline) {
        if (!_process->isRunning()) {
            why = "nginx ended with exit code " + std::to_string(_process->exitCode());
            return false;
        }
        std::string pidFile = readFile(_prefix + "nginx.pid");
        if (pidFile == ourPid + "\n" && acceptsConnections(_httpPort) && acceptsConnections(_httpsPort))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    why = "nginx did not accept connections in time";
    return false;
}

// Resetting the pointer makes later calls find no process, and pid() then returns -1.
void Nginx::stop() {
    if (_process)
        _process->stop();
    _process.reset();
}

pid_t Nginx::pid() const {
    return _process ? _process->pid() : -1;
}

std::string Nginx::httpUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_httpPort) + path;
}

// host goes into the URL verbatim; the port is always the HTTPS one.
std::string Nginx::httpsUrl(const std::string& path, const std::string& host) const {
    return "https://" + host + ":" + std::to_string(_httpsPort) + path;
}

// Each log accessor reads its file again on every call, so it returns the file as it is at that
// moment.
std::string Nginx::timedLog() const {
    return readFile(_prefix + "timed.log");
}

std::string Nginx::accessLog() const {
    return readFile(_prefix + "access.log");
}

std::string Nginx::errorLog() const {
    return readFile(_prefix + "error.log");
}

} // namespace testkit
