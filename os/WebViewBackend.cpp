#include "os/WebViewBackend.h"

namespace zant {
namespace os {

namespace {

// Never destroyed at exit: the toolkit's windows are shut down with the game's window (see
// GLView::addEventSource), and tearing a toolkit down from static destructors is not safe.
WebViewBackend* processBackend = nullptr;

} // namespace

WebViewBackend* webViewBackend() {
    if (!processBackend)
        processBackend = makeWebKitWebViewBackend().release();
    return processBackend;
}

void setWebViewBackend(std::unique_ptr<WebViewBackend> backend) {
    delete processBackend;
    processBackend = backend.release();
}

} // namespace os
} // namespace zant
