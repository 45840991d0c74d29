// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFGTKCOMPARENAMES_H
#define ZEFGTKCOMPARENAMES_H

#include <initializer_list>

// The names zefgtkcompare asks both peers for, a list each.
namespace ZefGtkCompare {

// Holds constant tables of icon names, grouped into labelled lists that a program can walk without
// knowing each table. Each NameList pairs a label with its names, and kLists gathers the tables by
// address, so a reader goes from kLists to a NameList and from there to its strings. Everything is
// built from literals, with nothing to allocate, free or set up by a call. The objects are const
// at namespace scope and so have internal linkage: each source file that includes the header gets
// its own set, and their addresses must not be compared across source files.
struct NameList
{
    // The label of the list, not an icon to look up: in kActions it is "actions", while the icons
    // start at "address-book-new" in names. It must stay the first member, because the tables are
    // brace-initialised by position. The struct must also stay an aggregate. An initializer_list
    // only points at its backing array, and direct aggregate initialisation is what makes that
    // array live as long as the namespace-scope table. With a constructor taking the list as a
    // parameter, the array would end with the initialisation and names would dangle. Copying a
    // NameList copies no strings; the copy refers to the same array.
    const char *name;
    std::initializer_list<const char *> names;
};

// The freedesktop.org standard action icons.
const NameList kActions {"actions",
    {"address-book-new", "application-exit", "appointment-new", "call-start", "call-stop",
        "contact-new", "document-new", "document-open", "document-open-recent",
        "document-page-setup", "document-print", "document-print-preview", "document-properties",
        "document-revert", "document-save", "document-save-as", "document-send", "edit-clear",
        "edit-copy", "edit-cut", "edit-delete", "edit-find", "edit-find-replace", "edit-paste",
        "edit-redo", "edit-select-all", "edit-undo", "folder-new", "format-indent-less",
        "format-indent-more", "format-justify-center", "format-justify-fill", "format-justify-left",
        "format-justify-right", "format-text-direction-ltr", "format-text-direction-rtl",
        "format-text-bold", "format-text-italic", "format-text-underline",
        "format-text-strikethrough", "go-bottom", "go-down", "go-first", "go-home", "go-jump",
        "go-last", "go-next", "go-previous", "go-top", "go-up", "help-about", "help-contents",
        "help-faq", "insert-image", "insert-link", "insert-object", "insert-text", "list-add",
        "list-remove", "mail-forward", "mail-mark-important", "mail-mark-junk", "mail-mark-notjunk",
        "mail-mark-read", "mail-mark-unread", "mail-message-new", "mail-reply-all",
        "mail-reply-sender", "mail-send", "mail-send-receive", "media-eject",
        "media-playback-pause", "media-playback-start", "media-playback-stop", "media-record",
        "media-seek-backward", "media-seek-forward", "media-skip-backward", "media-skip-forward",
        "object-flip-horizontal", "object-flip-vertical", "object-rotate-left",
        "object-rotate-right", "process-stop", "system-lock-screen", "system-log-out",
        "system-reboot", "system-run", "system-search", "system-shutdown", "tools-check-spelling",
        "view-fullscreen", "view-refresh", "view-restore", "view-sort-ascending",
        "view-sort-descending", "window-close", "window-new", "zoom-fit-best", "zoom-in",
        "zoom-original", "zoom-out"}};

// The freedesktop.org standard status icons.
const NameList kStatus {"status",
    {"appointment-missed", "appointment-soon", "audio-volume-high", "audio-volume-low",
        "audio-volume-medium", "audio-volume-muted", "battery-caution", "battery-low",
        "dialog-error", "dialog-information", "dialog-password", "dialog-question",
        "dialog-warning", "folder-drag-accept", "folder-open", "folder-visiting", "image-loading",
        "image-missing", "mail-attachment", "mail-read", "mail-replied", "mail-signed",
        "mail-signed-verified", "mail-unread", "media-playlist-repeat", "media-playlist-shuffle",
        "network-error", "network-idle", "network-offline", "network-receive", "network-transmit",
        "network-transmit-receive", "printer-error", "printer-printing", "security-high",
        "security-low", "security-medium", "software-update-available", "software-update-urgent",
        "sync-error", "sync-synchronizing", "task-due", "task-past-due", "user-available",
        "user-away", "user-idle", "user-offline", "user-trash-full", "weather-clear",
        "weather-clear-night", "weather-few-clouds", "weather-few-clouds-night", "weather-fog",
        "weather-overcast", "weather-severe-alert", "weather-showers", "weather-showers-scattered",
        "weather-snow", "weather-storm"}};

// Symbolic names as GNOME programs ask for them: dash-extended ones, which shorten with
// their suffix kept, names whose drawing differs by direction, and one that no theme has.
const NameList kSymbolic {"symbolic",
    {"application-exit-symbolic", "audio-volume-high-symbolic", "audio-volume-muted-symbolic",
        "battery-full-symbolic", "dialog-error-symbolic", "dialog-information-symbolic",
        "dialog-question-symbolic", "dialog-warning-symbolic", "document-new-symbolic",
        "document-open-recent-symbolic", "document-open-symbolic", "document-save-symbolic",
        "edit-clear-symbolic", "edit-copy-symbolic", "edit-cut-symbolic", "edit-delete-symbolic",
        "edit-find-symbolic", "edit-paste-symbolic", "edit-redo-symbolic",
        "edit-select-all-symbolic", "edit-undo-symbolic", "emblem-ok-symbolic",
        "folder-documents-symbolic", "folder-download-symbolic", "folder-symbolic",
        "format-justify-left-symbolic", "go-down-symbolic", "go-home-symbolic", "go-next-symbolic",
        "go-previous-symbolic", "go-up-symbolic", "help-about-symbolic", "image-x-generic-symbolic",
        "list-add-symbolic", "list-remove-symbolic", "mail-unread-symbolic",
        "media-playback-pause-symbolic", "media-playback-start-symbolic",
        "network-wireless-signal-excellent-symbolic", "non-starred-symbolic", "open-menu-symbolic",
        "pan-down-symbolic", "pan-end-symbolic", "pan-start-symbolic", "pan-up-symbolic",
        "preferences-system-symbolic", "printer-symbolic", "process-working-symbolic",
        "starred-symbolic", "system-search-symbolic", "text-x-generic-symbolic",
        "user-home-symbolic", "user-trash-symbolic", "view-grid-symbolic", "view-list-symbolic",
        "view-more-symbolic", "view-refresh-symbolic", "window-close-symbolic",
        "window-maximize-symbolic", "window-minimize-symbolic",
        "x-office-document-template-symbolic", "zef-no-such-icon-symbolic", "zoom-in-symbolic",
        "zoom-out-symbolic"}};

// Places, devices and file types, which today's Adwaita still draws in full colour.
const NameList kPlaces {"places",
    {"application-x-executable", "audio-x-generic", "audio-x-wav", "computer", "drive-harddisk",
        "folder", "folder-documents", "image-x-generic", "network-workgroup", "printer",
        "text-x-generic", "text-x-script", "user-desktop", "user-home", "user-trash",
        "video-x-generic", "x-office-document", "zef-no-such-icon"}};

// A new table has to be added here as well, or a loop over kLists passes it by. The elements are
// pointers, so no NameList is copied, and none is null, since each is the address of a table
// defined above; that is also why this definition comes last. Iteration follows the order written:
// actions, status, symbolic, places. An initializer_list has no index operator, so a single table
// is reached through begin(): kLists.begin()[3] is &kPlaces, whose names.size() is 18, its closing
// "zef-no-such-icon" included.
const std::initializer_list<const NameList *> kLists {&kActions, &kStatus, &kSymbolic, &kPlaces};

} // namespace ZefGtkCompare

#endif
