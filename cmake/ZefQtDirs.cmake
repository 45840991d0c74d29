# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The qmake property @p query of the Qt we build against, such as QT_INSTALL_DOCS; empty when
# qmake cannot say.
function(zef_qt_query out query)
    get_target_property(qmake ${ZEF_QT}::qmake LOCATION)
    execute_process(COMMAND "${qmake}" -query ${query} OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(value "")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The default folders for what Qt itself looks for (our plugins, the QML module, the help
# file), relative to the install prefix: where the Qt we build against keeps them, relative to
# Qt's own prefix. Installed into Qt's prefix they so land in the folders Qt, Qt Designer and
# Qt Assistant search by themselves; below any other prefix they land in the same place
# relative to it. Only when Qt's folder lies outside Qt's prefix does an install into that
# prefix take the folder as it is. @p query is the qmake property of the folder, @p fallback
# the folder when qmake cannot say.
function(zef_default_qt_dir out query fallback)
    zef_qt_query(qt_prefix QT_INSTALL_PREFIX)
    zef_qt_query(qt_dir ${query})
    set(dir "${fallback}")
    if(IS_ABSOLUTE "${qt_prefix}" AND IS_ABSOLUTE "${qt_dir}")
        file(RELATIVE_PATH relative "${qt_prefix}" "${qt_dir}")
        get_filename_component(own_prefix "${CMAKE_INSTALL_PREFIX}" REALPATH)
        get_filename_component(qt_prefix "${qt_prefix}" REALPATH)
        if(NOT relative MATCHES "^\\.\\.")
            set(dir "${relative}")
        elseif(own_prefix STREQUAL qt_prefix)
            set(dir "${qt_dir}")
        endif()
    endif()
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()
