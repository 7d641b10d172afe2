#include "os/window/DialogBackend.h"

#include "os/window/ToolkitModule.h"
#include "os/window/UnavailableDialogBackend.h"

namespace zant {
namespace os {

namespace {

// Never destroyed at exit: tearing a toolkit down from static destructors is not safe.
DialogBackend* processBackend = nullptr;

} // namespace

DialogBackend* dialogBackend() {
    if (!processBackend) {
        if (const ToolkitModule* toolkit = toolkitModule())
            processBackend = toolkit->makeDialogBackend().release();
        else
            processBackend = makeUnavailableDialogBackend().release();
    }
    return processBackend;
}

void setDialogBackend(std::unique_ptr<DialogBackend> backend) {
    delete processBackend;
    processBackend = backend.release();
}

} // namespace os
} // namespace zant
