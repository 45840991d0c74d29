# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Debian packages built by CPack (cpack -G DEB), split as Debian splits a Qt library: each shared
# library in a package named after its SONAME, the headers and CMake and pkg-config files in
# -dev, the Designer plugin and the tool apart. Dependencies on other packages come from
# dpkg-shlibdeps; those between our own packages are stated, as the exact version. A Qt 6 build's
# packages carry a "6" after the name, as libqt6keychain1 beside libqt5keychain1, and install
# together with the Qt 5 ones. The session package and, with ZEF_BUILD_DOCS, the -doc package
# hold no code: Architecture all.
set(ZEF_PACKAGE_MAINTAINER "ZefIconThemes developers <zeficonthemes@example.org>" CACHE STRING
    "Maintainer named in the Debian packages")

set(zef_debian_release 1)
set(ZEF_DEBIAN_VERSION "${PROJECT_VERSION}-${zef_debian_release}")
set(zef_lib_package "libzeficonthemes${ZEF_SONAME_PACKAGE_SUFFIX}")
set(zef_platform_package "libzefplatform${ZEF_SONAME_PACKAGE_SUFFIX}")
set(zef_components Platform Runtime Development Tools Session)
set(CPACK_DEBIAN_PLATFORM_PACKAGE_NAME "${zef_platform_package}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "${zef_lib_package}")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "libzeficonthemes${ZEF_NAME_SUFFIX}-dev")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME "${ZEF_FINDER_NAME}")
set(CPACK_DEBIAN_SESSION_PACKAGE_NAME "zeficonthemes${ZEF_NAME_SUFFIX}-session")
if(ZEF_BUILD_DESIGNER_PLUGIN)
    list(APPEND zef_components Designer)
    set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME "zeficonthemes${ZEF_NAME_SUFFIX}-designer-plugin")
endif()
if(ZEF_BUILD_DOCS)
    list(APPEND zef_components Documentation)
    set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_NAME "libzeficonthemes${ZEF_NAME_SUFFIX}-doc")
endif()

# Every package carries its copyright file and the Debian changelog in /usr/share/doc/<name>.
string(TIMESTAMP ZEF_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(zef_debian_dir "${CMAKE_CURRENT_BINARY_DIR}/debian")
configure_file(cmake/debian/changelog.in "${zef_debian_dir}/changelog.Debian" @ONLY)
zef_add_gzipped(zef_debian_changelog "${zef_debian_dir}/changelog.Debian")
foreach(component IN LISTS zef_components)
    string(TOUPPER "${component}" upper)
    install(FILES cmake/debian/copyright "${zef_debian_dir}/changelog.Debian.gz"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}"
        COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME zeficonthemes${ZEF_NAME_SUFFIX})
set(CPACK_PACKAGE_VENDOR "ZefIconThemes developers")
set(CPACK_PACKAGE_CONTACT "${ZEF_PACKAGE_MAINTAINER}")
set(CPACK_COMPONENTS_ALL ${zef_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${zef_debian_release})
set(CPACK_DEBIAN_PACKAGE_SOURCE zeficonthemes${ZEF_NAME_SUFFIX})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds our own libraries in the build tree; they have no package yet.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(zef_needs_lib "${zef_lib_package} (= ${ZEF_DEBIAN_VERSION})")
if(ZEF_QT_MAJOR_VERSION STREQUAL "6")
    set(zef_qt_dev_package "qt6-base-dev (>= 6.4)")
    set(zef_qml_dev_package "qt6-declarative-dev")
    set(zef_designer_package "designer-qt6")
    set(zef_qt_help_viewer "assistant-qt6")
else()
    set(zef_qt_dev_package "qtbase5-dev (>= 5.15)")
    set(zef_qml_dev_package "qtdeclarative5-dev")
    set(zef_designer_package "qttools5-dev-tools")
    set(zef_qt_help_viewer "qt5-assistant")
endif()
set(zef_needs_platform "${zef_platform_package} (= ${ZEF_DEBIAN_VERSION})")

# Descriptions: the synopsis, then the extended text; an empty line separates paragraphs.
set(CPACK_DEBIAN_PLATFORM_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_PLATFORM_DESCRIPTION "platform components of ZefIconThemes
Settings files, translations, the pixmap cache shared between processes,
the colour scheme and a few more outside components on which the
ZefIconThemes library rests.

This package contains the shared library ZefPlatform.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${zef_needs_platform}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "icon themes, icon loading and icon effects for Qt ${ZEF_QT_MAJOR_VERSION}
ZefIconThemes finds icons by name in the installed freedesktop.org icon
themes, renders, recolours and caches them, and offers icon effects, a
QIcon engine, a QML image provider and widgets for choosing an icon.

This package contains the shared library, the Qt icon-engine plugin
that reads such icons back from data streams, the platform theme
\"zef\" and the QML module ZefIconThemes, built for Qt ${ZEF_QT_MAJOR_VERSION}.")

# The shared libraries' packages tell dpkg to run ldconfig once for all, after installing, and
# lose the maintainer scripts CPack writes to call it.
set(CPACK_DEBIAN_PLATFORM_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/triggers")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/triggers")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/ZefDebianTriggers.cmake")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${zef_needs_lib}, ${zef_needs_platform}, ${zef_qt_dev_package}")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "${zef_qml_dev_package}")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "development files for ZefIconThemes
ZefIconThemes finds icons by name in the installed freedesktop.org icon
themes, renders, recolours and caches them for Qt ${ZEF_QT_MAJOR_VERSION} applications.

This package contains the headers, the CMake package and the pkg-config
file. The QML image provider also needs ${zef_qml_dev_package}.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${zef_needs_lib}")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "print the file of a named icon of the icon theme
${ZEF_FINDER_NAME} prints, for each icon name given, the file that the
ZefIconThemes icon loader finds in the current icon theme, so that shell
scripts can find theme icons without linking the library.")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${zef_needs_lib}")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SUGGESTS "${zef_designer_package}")
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "Qt Designer plugin for the ZefIconThemes widgets
Offers ZefIconButton, a push button for choosing an icon, in the widget
box of Qt Designer, in the group \"Buttons (Zef${ZEF_QT_MAJOR_VERSION})\".")

set(CPACK_DEBIAN_SESSION_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_SESSION_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_SESSION_PACKAGE_DEPENDS "${zef_needs_lib}")
set(CPACK_COMPONENT_SESSION_DESCRIPTION "every Qt program of the session draws its icons through ZefIconThemes
Turns the Qt platform theme \"zef\" of ZefIconThemes on for the whole
session, for Qt 5 and Qt 6 programs alike, through an entry of systemd's
user environment (environment.d), from the next login on. A platform
theme chosen before (QT_QPA_PLATFORMTHEME, such as gtk3 or qt5ct) stays
in use for everything but icons. Removing the package gives the next
session the environment it had before.")

set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_SUGGESTS
    "libzeficonthemes${ZEF_NAME_SUFFIX}-dev, qtcreator | ${zef_qt_help_viewer}")
set(CPACK_COMPONENT_DOCUMENTATION_DESCRIPTION "API reference of ZefIconThemes for Qt ${ZEF_QT_MAJOR_VERSION}
The reference of the ZefIconThemes library, made from its headers: as
HTML pages, and as a help file that Qt Creator and Qt Assistant show in
their help and search, with links into Qt's own reference.")

# Values reach CPack as written, quotes in the descriptions included.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
