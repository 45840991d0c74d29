// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSTARTUPPROBE_H
#define ZEFSTARTUPPROBE_H

// What the three start-up children share: the names they ask for, what they are asked to do
// and the one line they print at the end. Without Qt, so that GTK's child links GTK alone and
// each child pays only for the libraries its own kind of application loads.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace ZefStartup {

/// Common names Papirus has at 22 px: actions, places, apps, mimetypes, devices. The first
/// ten mix the kinds, so that the ten-name rows touch as many folders as the fifty-name ones.
constexpr const char *kNames[]
    = {"document-save", "edit-copy", "folder", "firefox", "text-x-generic", "document-open",
        "user-home", "drive-harddisk", "edit-paste", "image-x-generic", "edit-cut", "edit-undo",
        "edit-redo", "edit-delete", "edit-find", "document-new", "document-print", "go-next",
        "go-previous", "go-home", "view-refresh", "list-add", "window-close", "application-exit",
        "help-about", "preferences-system", "system-search", "user-trash", "folder-documents",
        "folder-download", "folder-music", "folder-pictures", "network-workgroup", "media-optical",
        "computer", "audio-card", "camera-photo", "input-keyboard", "printer", "audio-x-generic",
        "video-x-generic", "application-pdf", "text-html", "application-x-executable",
        "inode-directory", "utilities-terminal", "accessories-text-editor", "system-file-manager",
        "internet-mail", "dialog-warning"};
constexpr int kNameCount = int(sizeof(kNames) / sizeof(kNames[0]));
constexpr int kSize = 22;

enum class Mode { Toolkit, Paths, Pixmaps };

/// "toolkit", "paths COUNT" or "pixmaps COUNT"; anything else is the toolkit alone.
struct Request
{
    Mode mode = Mode::Toolkit;
    int count = 0;
};

inline Request requestFrom(int argc, char **argv)
{
    Request request;
    if (argc < 3)
        return request;
    if (std::strcmp(argv[1], "paths") == 0)
        request.mode = Mode::Paths;
    else if (std::strcmp(argv[1], "pixmaps") == 0)
        request.mode = Mode::Pixmaps;
    else
        return request;
    int count = 0;
    if (std::sscanf(argv[2], "%d", &count) == 1 && count > 0)
        request.count = count < kNameCount ? count : kNameCount;
    return request;
}

/// CLOCK_MONOTONIC in nanoseconds: the clock the parent stamped just before exec.
inline long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

/// Bytes of one field of @p file, such as "/proc/self/smaps_rollup" or "/proc/self/status",
/// given there in KiB; -1 when it cannot be read.
inline long long fieldBytes(const char *file, const char *field)
{
    std::FILE *in = std::fopen(file, "r");
    if (!in)
        return -1;
    const size_t length = std::strlen(field);
    char line[256];
    long long kib = -1;
    while (std::fgets(line, sizeof line, in)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%lld", &kib);
            break;
        }
    }
    std::fclose(in);
    return kib < 0 ? -1 : kib * 1024;
}

/// Resident bytes of one field of /proc/self/smaps_rollup, or -1 when it cannot be read.
inline long long rollupBytes(const char *field)
{
    return fieldBytes("/proc/self/smaps_rollup", field);
}

/// What the child reports, taken after its last lookup and printed when it ends.
struct Report
{
    long long mainNs = -1;
    long long endNs = -1;
    int found = 0;
    long long privateBytes = -1;
    long long sharedBytes = -1;
    long long dirtyBytes = -1;
};

inline Report &report()
{
    static Report sReport;
    return sReport;
}

/// Prints "MAIN_NS END_NS FOUND PRIVATE_BYTES SHARED_BYTES DIRTY_BYTES PEAK_BYTES", the
/// dirty bytes the private dirty pages alone, the peak the highest resident set the process
/// ever had, the work it does on its way out included. Registered before the toolkit starts,
/// so that it runs after everything the toolkit and the loader do at exit.
inline void printReportAtExit()
{
    const Report &r = report();
    std::printf("%lld %lld %d %lld %lld %lld %lld\n", r.mainNs, r.endNs, r.found, r.privateBytes,
        r.sharedBytes, r.dirtyBytes, fieldBytes("/proc/self/status", "VmHWM"));
}

/// Takes the figures after the lookups. Memory is read after the clock, so reading it is not
/// counted.
inline void takeReport(long long endNs, int found)
{
    Report &r = report();
    r.endNs = endNs;
    r.found = found;
    r.privateBytes = rollupBytes("Private_Clean") + rollupBytes("Private_Dirty");
    r.sharedBytes = rollupBytes("Shared_Clean") + rollupBytes("Shared_Dirty");
    r.dirtyBytes = rollupBytes("Private_Dirty");
}

/// main() of a child: reads the request, starts the toolkit as @p Toolkit(argc, argv), runs
/// @p lookUp (which returns the names found) unless the toolkit alone is asked for, reports.
template <typename Toolkit, typename LookUp> int childMain(int argc, char **argv, LookUp lookUp)
{
    report().mainNs = monotonicNs();
    std::atexit(printReportAtExit);
    const Request request = requestFrom(argc, argv);
    Toolkit toolkit(argc, argv);
    const int found = request.mode == Mode::Toolkit ? 0 : lookUp(request);
    takeReport(monotonicNs(), found);
    return 0;
}

} // namespace ZefStartup

#endif
