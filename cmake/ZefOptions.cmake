# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The options carry the project's prefix so that they cannot clash with those of a project that
# adds this one as a subfolder. The unprefixed names of 5.109 still set them, until 5.110.
function(zef_option name old_name description default)
    if(DEFINED ${old_name} AND NOT DEFINED CACHE{${name}})
        set(default "${${old_name}}")
        message(DEPRECATION "${old_name} is deprecated; use ${name}")
    endif()
    option(${name} "${description}" ${default})
endfunction()
