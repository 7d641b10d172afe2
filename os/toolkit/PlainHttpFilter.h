#pragma once

// Pages in the web view carry the player's session: nothing of theirs may travel in clear. A
// content filter (WebKit's content blockers, applied in the web process before any request goes
// out) blocks every plain "http:" load, the page's own and every picture, script, style sheet,
// frame or fetch it asks for. Navigations are refused with a log line before they start
// (client/webview/), and a page's pop-up is opened in the view as a navigation, so the filter
// leaves pop-ups to that check; it holds everything that never passes as a navigation.

#include <webkit2/webkit2.h>

#include <functional>

namespace zant {
namespace os {

// Compiles the filter (WebKit keeps the compiled form in the user's cache folder) and calls
// `done` from the GTK main loop with it, or with null when it could not be made.
void makePlainHttpFilter(std::function<void(WebKitUserContentFilter*)> done);

// The name of the script messages by which pages of `manager` tell that an element of theirs
// was refused its plain http load.
#define ZANT_PLAIN_HTTP_NOTICE "zantPlainHttp"
void addBlockedLoadNotice(WebKitUserContentManager* manager);

} // namespace os
} // namespace zant
