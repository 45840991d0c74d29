# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# What tests and benchmarks share: a QtTest executable that sees autotests/common/ for the test
# environment header and its fixtures, and the environment every run of one gets.
set(ZEF_AUTOTESTS_DIR "${PROJECT_SOURCE_DIR}/autotests")
set(ZEF_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE=")

function(zef_add_qtest_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE "${ZEF_AUTOTESTS_DIR}/common")
    target_compile_definitions(${name} PRIVATE
        ZEF_TEST_DATA_DIR="${ZEF_AUTOTESTS_DIR}/data"
        ZEF_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    target_link_libraries(${name} PRIVATE ZefBuildSettings ${ZEF_QT}::Test ${ARG_LIBS})
endfunction()
