#include "os/toolkit/PlainHttpFilter.h"

#include <glib/gstdio.h>

#include <memory>
#include <string>
#include <utility>

namespace zant {
namespace os {

namespace {

const char* const kFilterId = "zant-plain-http";
// WebKit matches the rule against the whole address, whose scheme it has already lowered. Every
// kind of load but a pop-up: a page's pop-up is opened in the view itself, where the navigation
// check refuses it by name.
const char* const kRules = R"([{"trigger":{"url-filter":"^http:","resource-type":["document","image",)"
                           R"("style-sheet","script","font","raw","svg-document","media","ping","fetch",)"
                           R"("websocket","other"]},"action":{"type":"block"}}])";
// A world of its own, so no page can speak for it.
const char* const kNoticeWorld = "zant-notice";
// A blocked load fails its element; the notice names no address.
const char* const kNoticeScript = R"(document.addEventListener("error", function (event) {
  var target = event.target, address = target && (target.src || target.href);
  if (typeof address === "string" && /^http:/i.test(address))
    window.webkit.messageHandlers.)" ZANT_PLAIN_HTTP_NOTICE R"(.postMessage(0);
}, true);)";

using Done = std::function<void(WebKitUserContentFilter*)>;

void onSaved(GObject* store, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Done> done(static_cast<Done*>(data));
    GError* error = nullptr;
    WebKitUserContentFilter* filter =
        webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
    if (error)
        g_error_free(error);
    (*done)(filter);
    if (filter)
        webkit_user_content_filter_unref(filter);
    g_object_unref(store);
}

} // namespace

void makePlainHttpFilter(Done done) {
    const std::string folder = std::string(g_get_user_cache_dir()) + "/zant/webview-filters";
    g_mkdir_with_parents(folder.c_str(), 0700);
    WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(folder.c_str());
    GBytes* rules = g_bytes_new_static(kRules, std::char_traits<char>::length(kRules));
    webkit_user_content_filter_store_save(store, kFilterId, rules, nullptr, onSaved, new Done(std::move(done)));
    g_bytes_unref(rules);
}

void addBlockedLoadNotice(WebKitUserContentManager* manager) {
    WebKitUserScript* script =
        webkit_user_script_new_for_world(kNoticeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kNoticeWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler_in_world(manager, ZANT_PLAIN_HTTP_NOTICE, kNoticeWorld);
}

} // namespace os
} // namespace zant
