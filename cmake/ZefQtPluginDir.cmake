# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The default folder for our plugins, relative to the install prefix: where the Qt we build
# against keeps its plugins, relative to Qt's own prefix. Installed into Qt's prefix the
# plugins so land in the folder Qt searches by itself; below any other prefix they land in the
# same place relative to it. Only when Qt's plugin folder lies outside Qt's prefix does an
# install into that prefix take the folder as it is.
function(zef_default_qt_plugin_dir out)
    get_target_property(qmake ${ZEF_QT}::qmake LOCATION)
    execute_process(COMMAND "${qmake}" -query QT_INSTALL_PREFIX
        OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE prefix_failed)
    execute_process(COMMAND "${qmake}" -query QT_INSTALL_PLUGINS
        OUTPUT_VARIABLE qt_plugins OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE plugins_failed)
    set(dir "${CMAKE_INSTALL_LIBDIR}/qt${ZEF_QT_MAJOR_VERSION}/plugins")
    if(NOT prefix_failed AND NOT plugins_failed AND IS_ABSOLUTE "${qt_plugins}")
        file(RELATIVE_PATH relative "${qt_prefix}" "${qt_plugins}")
        get_filename_component(own_prefix "${CMAKE_INSTALL_PREFIX}" REALPATH)
        get_filename_component(qt_prefix "${qt_prefix}" REALPATH)
        if(NOT relative MATCHES "^\\.\\.")
            set(dir "${relative}")
        elseif(own_prefix STREQUAL qt_prefix)
            set(dir "${qt_plugins}")
        endif()
    endif()
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()
