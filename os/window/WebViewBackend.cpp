#include "os/window/WebViewBackend.h"

#include "os/window/ToolkitModule.h"
#include "os/window/UnavailableWebViewBackend.h"

namespace zant {
namespace os {

namespace {

// Never destroyed at exit: the toolkit's windows are shut down with the game's window (see
// GLView::addEventSource), and tearing a toolkit down from static destructors is not safe.
WebViewBackend* processBackend = nullptr;

// The first use of a web view opens the toolkit module.
std::unique_ptr<WebViewBackend> makeProcessBackend() {
    const ToolkitModule* module = toolkitModule();
    std::unique_ptr<WebViewBackend> backend = module ? module->makeWebViewBackend() : nullptr;
    return backend ? std::move(backend) : makeUnavailableWebViewBackend();
}

} // namespace

WebViewBackend* webViewBackend() {
    if (!processBackend)
        processBackend = makeProcessBackend().release();
    return processBackend;
}

void setWebViewBackend(std::unique_ptr<WebViewBackend> backend) {
    delete processBackend;
    processBackend = backend.release();
}

} // namespace os
} // namespace zant
