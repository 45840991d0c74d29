# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Writes the template OUTPUT of the gettext domain DOMAIN from the library's sources, run by the
# target "pot" with cmake -P. Three kinds of text are translated:
#   - the calls zefi18nd(), zefi18ndc() and ZefLocalizedString() with a literal text;
#   - texts marked with ZEF_I18N_NOOP(), translated later through a variable;
#   - the form's texts, which uic (run with UIC_OPTIONS) turns into zefIconDialogText() calls.
# References are relative to the source tree, so the file does not change with the build folder.

foreach(var XGETTEXT UIC SOURCE_DIR EXTRACT_DIR DOMAIN PACKAGE_VERSION OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "ZefExtractMessages.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${EXTRACT_DIR}")
file(MAKE_DIRECTORY "${EXTRACT_DIR}")
set(pot "${EXTRACT_DIR}/${DOMAIN}.pot")

function(zef_run_xgettext workdir)
    execute_process(COMMAND "${XGETTEXT}"
            --from-code=UTF-8 --language=C++ --sort-by-file --add-comments=TRANSLATORS:
            --package-name=ZefIconThemes "--package-version=${PACKAGE_VERSION}"
            "--copyright-holder=ZefIconThemes developers"
            "--output=${pot}" ${ARGN}
        WORKING_DIRECTORY "${workdir}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "xgettext failed (${result})")
    endif()
endfunction()

# The library's own code; the tests and examples call the same functions with texts of their own.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
    "${SOURCE_DIR}/platform/*.cpp" "${SOURCE_DIR}/platform/*.h"
    "${SOURCE_DIR}/include/*.h")
list(SORT sources)
# An empty --keyword drops xgettext's default keywords (gettext(), _() ...), which the library
# does not use. ZefLocalizedString() has two forms: with a null context and with a literal one.
zef_run_xgettext("${SOURCE_DIR}"
    --keyword= --keyword=zefi18nd:2 --keyword=zefi18ndc:2c,3 --keyword=ZEF_I18N_NOOP
    --keyword=ZefLocalizedString:3 --keyword=ZefLocalizedString:2c,3
    ${sources})

# The form, through the header uic makes of it.
set(form src/widgets/zeficondialog.ui)
execute_process(COMMAND "${UIC}" ${UIC_OPTIONS} -o "${EXTRACT_DIR}/ui_zeficondialog.h"
        "${SOURCE_DIR}/${form}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "uic failed on ${form} (${result})")
endif()
list(FIND UIC_OPTIONS -tr tr_index)
if(tr_index EQUAL -1)
    message(FATAL_ERROR "uic is no longer told (-tr) which function translates the form's texts")
endif()
math(EXPR tr_index "${tr_index} + 1")
list(GET UIC_OPTIONS ${tr_index} form_function)
zef_run_xgettext("${EXTRACT_DIR}" --join-existing --keyword= "--keyword=${form_function}:1"
    ui_zeficondialog.h)

# The committed file starts with its licence; xgettext's placeholder comment goes.
file(READ "${pot}" text)
string(FIND "${text}" "#, fuzzy" header_end)
if(header_end EQUAL -1)
    message(FATAL_ERROR "xgettext wrote no header into ${pot}")
endif()
string(SUBSTRING "${text}" ${header_end} -1 text)
string(CONCAT text
    # Split, so that the licence check does not take these lines for this script's own.
    "# SPDX-" "FileCopyrightText: 2026 ZefIconThemes developers\n"
    "# SPDX-" "License-Identifier: LGPL-2.1-or-later\n"
    "#\n"
    "# Template of the translations of ZefIconThemes (domain ${DOMAIN}).\n"
    "# Regenerate it with: cmake --build BUILD --target pot\n"
    "${text}")

# A run that finds the same texts leaves the file as it was, creation date included.
set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
set(date_pattern "\"POT-Creation-Date: [^\"]*\"")
string(REGEX REPLACE "${date_pattern}" "" old_undated "${old}")
string(REGEX REPLACE "${date_pattern}" "" new_undated "${text}")
if(old_undated STREQUAL new_undated)
    message(STATUS "${OUTPUT} is up to date")
else()
    file(WRITE "${OUTPUT}" "${text}")
    message(STATUS "Wrote ${OUTPUT}")
endif()
