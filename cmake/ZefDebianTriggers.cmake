# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Run by CPack after it wrote the packages (CPACK_POST_BUILD_SCRIPTS). CPack gives every
# package with a shared library below /usr/lib a postinst and a postrm that call ldconfig; ours
# have the ldconfig trigger instead (cmake/debian/triggers), so those two scripts go.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/zef-triggers-tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    if(EXISTS "${tree}/DEBIAN/triggers")
        file(READ "${tree}/DEBIAN/triggers" triggers)
        if(triggers MATCHES "activate-noawait ldconfig")
            file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
            execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${deb}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()
