# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# What every target of this tree is compiled with, kept on one interface target that each of
# them links privately, so that a project embedding this one keeps its own flags.
add_library(ZefBuildSettings INTERFACE)
target_compile_definitions(ZefBuildSettings INTERFACE QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS
    QT_DISABLE_DEPRECATED_BEFORE=0x050f00 ZEF_GETTEXT_DOMAIN="${ZEF_GETTEXT_DOMAIN}")
target_compile_options(ZefBuildSettings INTERFACE -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # qCWarning(category) with nothing after the category is how Qt means it to be used.
    target_compile_options(ZefBuildSettings INTERFACE -Wno-gnu-zero-variadic-macro-arguments)
endif()
if(ZEF_WERROR)
    target_compile_options(ZefBuildSettings INTERFACE -Werror)
endif()
if(ZEF_FUZZING)
    # Coverage counters in the libraries too, so that the fuzzers see inside them. Optimised a
    # little: unoptimised, Qt's inline containers run several times slower under the counters.
    target_compile_options(ZefBuildSettings INTERFACE -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=all -fno-omit-frame-pointer -O1)
    target_link_options(ZefBuildSettings INTERFACE -fsanitize=address,undefined)
endif()
