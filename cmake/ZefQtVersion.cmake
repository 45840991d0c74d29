# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The Qt this tree builds against, and the names that keep a Qt 6 build apart from a Qt 5 one
# when both are installed, as Debian does for Qt libraries built twice: the Qt 5 build keeps
# the names it always had, the Qt 6 build adds a "6" to the library, its CMake and pkg-config
# packages, its header folder, the finder and the gettext domain. Plugins go into each Qt's own
# plugin folder and need no other name.
set(ZEF_QT_MAJOR_VERSION 5 CACHE STRING "The major version of Qt to build against: 5 or 6")
set_property(CACHE ZEF_QT_MAJOR_VERSION PROPERTY STRINGS 5 6)
if(ZEF_QT_MAJOR_VERSION STREQUAL "5")
    set(ZEF_QT_MIN_VERSION 5.15)
    set(ZEF_NAME_SUFFIX "")
elseif(ZEF_QT_MAJOR_VERSION STREQUAL "6")
    set(ZEF_QT_MIN_VERSION 6.4)
    set(ZEF_NAME_SUFFIX 6)
else()
    message(FATAL_ERROR "ZEF_QT_MAJOR_VERSION is 5 or 6, not \"${ZEF_QT_MAJOR_VERSION}\"")
endif()
# Targets are named ${ZEF_QT}::Core and so on: Qt's versionless names may be switched off.
set(ZEF_QT "Qt${ZEF_QT_MAJOR_VERSION}")
set(ZEF_PACKAGE_NAME "ZefIconThemes${ZEF_NAME_SUFFIX}")
set(ZEF_FINDER_NAME "zeficonfinder${ZEF_NAME_SUFFIX}")
set(ZEF_GETTEXT_DOMAIN "zeficonthemes${ZEF_QT_MAJOR_VERSION}")
# <ZefIconThemes/zeficonloader.h> reads the same for both: the Qt 6 headers sit one folder down.
# The Debian names of the shared libraries' packages follow their SONAMEs, and one that ends
# in a digit, as libZefIconThemes6.so.5, puts a dash before its version.
if(ZEF_NAME_SUFFIX)
    set(ZEF_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/${ZEF_PACKAGE_NAME}")
    set(ZEF_SONAME_PACKAGE_SUFFIX "${ZEF_NAME_SUFFIX}-${PROJECT_VERSION_MAJOR}")
else()
    set(ZEF_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
    set(ZEF_SONAME_PACKAGE_SUFFIX "${PROJECT_VERSION_MAJOR}")
endif()
