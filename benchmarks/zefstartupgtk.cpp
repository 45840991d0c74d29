// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Start-up child of zefstartupbenchmark for GTK 3: an application that links only GTK, runs
// gtk_init_check and asks an icon theme set to Papirus. The theme is named directly because
// without a display GTK has no screen whose settings would name it; its search folders are
// GTK's defaults, those of XDG_DATA_HOME and XDG_DATA_DIRS.
#include "zefstartupprobe.h"

#include <gtk/gtk.h>

namespace {

int lookUp(const ZefStartup::Request &request)
{
    GtkIconTheme *theme = gtk_icon_theme_new();
    gtk_icon_theme_set_custom_theme(theme, "Papirus");
    int found = 0;
    for (int i = 0; i < request.count; ++i) {
        GtkIconInfo *info = gtk_icon_theme_lookup_icon(
            theme, ZefStartup::kNames[i], ZefStartup::kSize, GTK_ICON_LOOKUP_GENERIC_FALLBACK);
        if (!info)
            continue;
        if (request.mode == ZefStartup::Mode::Paths) {
            found += gtk_icon_info_get_filename(info) != nullptr;
        } else if (GdkPixbuf *pixbuf = gtk_icon_info_load_icon(info, nullptr)) {
            ++found;
            g_object_unref(pixbuf);
        }
        g_object_unref(info);
    }
    // The theme stays, as in an application, so that the memory report counts it.
    return found;
}

// Fails without a display; the icon theme works all the same.
struct GtkToolkit
{
    GtkToolkit(int &argc, char **&argv) { gtk_init_check(&argc, &argv); }
};

} // namespace

int main(int argc, char **argv) { return ZefStartup::childMain<GtkToolkit>(argc, argv, lookUp); }
