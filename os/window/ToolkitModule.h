#pragma once

// The window toolkit (GTK 3 with WebKitGTK) is a module of its own beside the executable,
// kToolkitModuleFile, opened on first use: a start does not load the 130-odd libraries behind
// it, and the game runs where they or a display are missing, with the windows that need them
// answering as they do without a display.
//
// The module exports one C function, kToolkitModuleEntry (a ToolkitModuleEntry): it takes what the
// module needs from the program (ToolkitHost) and answers a table of factories (ToolkitModule),
// one per backend. Program and module are built from this header in one build; the sizes both
// sides check turn away a module left over from another build. The module's code is in
// os/toolkit/; no other file sees a toolkit header.

#include <memory>
#include <string>

#include "engine/platform/GLView.h"

namespace zant {
namespace os {

class DialogBackend;
class WebViewBackend;

// The program's side, handed to the module when it is opened.
struct ToolkitHost {
    // The engine loop's other event sources (GLView::addEventSource, GLView::removeEventSource).
    void (*addEventSource)(const std::string& key, cocos2d::GLView::EventSource source);
    void (*removeEventSource)(const std::string& key);
    // One line to the program's log.
    void (*log)(const std::string& line);
};

// The module's side: one factory per backend. A backend joins by adding its factory at the end.
struct ToolkitModule {
    unsigned size; // sizeof(ToolkitModule) where the module was built
    std::unique_ptr<WebViewBackend> (*makeWebViewBackend)();
    std::unique_ptr<DialogBackend> (*makeDialogBackend)();
};

using ToolkitModuleEntry = const ToolkitModule* (*)(unsigned hostSize, const ToolkitHost* host);

constexpr const char* kToolkitModuleFile = "libzant-toolkit.so";
constexpr const char* kToolkitModuleEntry = "zant_toolkit_module";

// The module's table, opened from the executable's folder on the first call; null when it cannot
// be opened, which is logged (with the reason) on that call only.
const ToolkitModule* toolkitModule();

// Opens the module at `path`: its table, or null and the reason in `failure`. A module that was
// opened stays loaded (a toolkit cannot be unloaded).
const ToolkitModule* openToolkitModule(const std::string& path, std::string& failure);

} // namespace os
} // namespace zant
