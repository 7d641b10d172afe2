// The toolkit module's one export: it keeps the program's side and answers the table of backend
// factories. Everything else in the module is hidden (see os/CMakeLists.txt).

#include "os/toolkit/GtkDialogBackend.h"
#include "os/toolkit/ModuleHost.h"
#include "os/toolkit/WebKitWebViewBackend.h"

namespace zant {
namespace os {

namespace {

const ToolkitHost* host = nullptr;

const ToolkitModule table{sizeof(ToolkitModule), &makeWebKitWebViewBackend, &makeGtkDialogBackend};

} // namespace

const ToolkitHost& moduleHost() {
    return *host;
}

} // namespace os
} // namespace zant

extern "C" __attribute__((visibility("default"))) const zant::os::ToolkitModule*
zant_toolkit_module(unsigned hostSize, const zant::os::ToolkitHost* programHost) {
    if (hostSize != sizeof(zant::os::ToolkitHost) || !programHost)
        return nullptr;
    zant::os::host = programHost;
    return &zant::os::table;
}
