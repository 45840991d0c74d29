# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Compiles the help project PROJECT into the help file OUTPUT with QHELPGENERATOR, and fails on
# any warning it prints, as the docs target fails on Doxygen's:
#   cmake -DQHELPGENERATOR=... -DPROJECT=.../index.qhp -DOUTPUT=....qch -P ZefQhelpgenerator.cmake
execute_process(COMMAND "${QHELPGENERATOR}" "${PROJECT}" -o "${OUTPUT}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
# Qt's own start-up messages are no concern of the help file.
string(REGEX REPLACE "QStandardPaths:[^\n]*\n?" "" output "${output}")
if(NOT result EQUAL 0 OR output MATCHES "[Ww]arning|[Ee]rror")
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "qhelpgenerator failed on ${PROJECT}:\n${output}")
endif()
