# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The default folders for what Qt itself looks for (our plugins, the QML module, the help
# file), relative to the install prefix: where the Qt we build against keeps them, relative to
# Qt's own prefix. Installed into Qt's prefix they so land in the folders Qt, Qt Designer and
# Qt Assistant search by themselves; below any other prefix they land in the same place
# relative to it. Only when Qt's folder lies outside Qt's prefix does an install into that
# prefix take the folder as it is. @p query is the qmake property of the folder, @p fallback
# the folder when qmake cannot say.
function(zef_default_qt_dir out query fallback)
    get_target_property(qmake ${ZEF_QT}::qmake LOCATION)
    execute_process(COMMAND "${qmake}" -query QT_INSTALL_PREFIX
        OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE prefix_failed)
    execute_process(COMMAND "${qmake}" -query ${query}
        OUTPUT_VARIABLE qt_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE dir_failed)
    set(dir "${fallback}")
    if(NOT prefix_failed AND NOT dir_failed AND IS_ABSOLUTE "${qt_dir}")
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
