# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# An installed binary in @p binary_dir (relative to the prefix, or absolute) finds our libraries
# through $ORIGIN, wherever the prefix is. In a folder the dynamic linker searches anyway, as
# for a system package, an RPATH is only noise and is left out.
function(zef_set_install_rpath target binary_dir)
    if("${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES
        OR "${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES)
        return()
    endif()
    if(NOT IS_ABSOLUTE "${binary_dir}")
        set(binary_dir "${CMAKE_INSTALL_PREFIX}/${binary_dir}")
    endif()
    file(RELATIVE_PATH to_lib "${binary_dir}" "${CMAKE_INSTALL_FULL_LIBDIR}")
    if(to_lib)
        set(to_lib "/${to_lib}")
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN${to_lib}")
endfunction()
