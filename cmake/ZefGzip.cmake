# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Compresses @p file as Debian wants documentation and manual pages: at the highest level and
# without a name or time stamp, so that equal input gives equal bytes. Builds "<file>.gz"
# beside it as part of the default target @p target.
function(zef_add_gzipped target file)
    add_custom_command(OUTPUT "${file}.gz" COMMAND gzip -9nkf "${file}" DEPENDS "${file}" VERBATIM)
    add_custom_target(${target} ALL DEPENDS "${file}.gz")
endfunction()
