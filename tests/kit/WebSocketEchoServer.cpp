/*
 * Starts the Python echo script as a ChildProcess that writes into a private temporary folder. The
 * constructor then polls the port file the script writes until a port appears, the process exits,
 * or ten seconds pass. url builds addresses from that port. The destructor stops the process
 * before removing the folder.
 */
#include "tests/kit/WebSocketEchoServer.h"

#include "tests/kit/ChildProcess.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testkit {

namespace {

const char* const kPython = "/usr/bin/python3";
const auto kStartTimeout = std::chrono::seconds(10);

} // namespace

WebSocketEchoServer::WebSocketEchoServer(Transport transport)
    : _tls(transport == Transport::Tls), _folder(makeTempFolder("zant-ws-echo")) {
    const std::string portFile = _folder + "port";
    std::vector<std::string> argv = {kPython, std::string(ZANT_SOURCE_DIR) + "/tests/fixtures/websocket_echo.py",
                                     "--port-file", portFile};
    if (_tls) {
        const TestCA& ca = TestCA::get();
        argv.insert(argv.end(), {"--cert", ca.serverCert, "--key", ca.serverKey});
    }
    const std::string outputFile = _folder + "output.txt";
    _process = std::make_unique<ChildProcess>(argv, outputFile);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (_port == 0) {
        const std::string text = readFile(portFile);
        if (!text.empty()) {
            // Any nonempty text ends the wait. atoi reads the leading digits and gives 0 for text
            // that does not start with a number.
            _port = std::atoi(text.c_str());
            break;
        }
        if (!_process->isRunning() || std::chrono::steady_clock::now() >= deadline) {
            // The process is stopped and its output read before the folder is removed, so the
            // thrown message carries whatever the server printed.
            _process->stop();
            const std::string output = readFile(outputFile);
            removeTree(_folder);
            throw std::runtime_error("WebSocket echo server did not start: " + output);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

WebSocketEchoServer::~WebSocketEchoServer() {
    stop();
    removeTree(_folder);
}

std::string WebSocketEchoServer::url(const std::string& path, const std::string& host) const {
    return std::string(_tls ? "wss://" : "ws://") + host + ":" + std::to_string(_port) + path;
}

void WebSocketEchoServer::stop() {
    if (_process)
        _process->stop();
}

} // namespace testkit
