#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace testkit {

// The last of this process's top-level GTK windows that `matches`; null when none does.
inline GtkWidget* findToplevel(const std::function<bool(GtkWidget*)>& matches) {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
        if (matches(GTK_WIDGET(at->data)))
            found = GTK_WIDGET(at->data);
    }
    g_list_free(windows);
    return found;
}

} // namespace testkit
