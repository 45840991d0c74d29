#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

"""Fails on an #include that breaks its folder's rule.

Each folder of src/ and platform/ states in its CMakeLists.txt, on a line of its own that
starts with "# May use", which other folders it may include; a folder not named there is
out of bounds. Every folder may include itself, the installed headers and what the build
generates. A folder without a CMakeLists.txt of its own follows the nearest one above it.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
INSTALLED = ROOT / "include" / "ZefIconThemes"
PLATFORM = ROOT / "platform"
SOURCE_SUFFIXES = {".cpp", ".h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
FOLDER = re.compile(r"\b([a-z]+(?:/[a-z]+)*)/")
GENERATED = re.compile(r"(_export\.h|\.moc|^ui_.*\.h|^moc_.*\.cpp)$")


def rule_of(cmake_file):
    """The folders a CMakeLists.txt allows, or None when it states no rule."""
    for line in cmake_file.read_text(encoding="utf-8").splitlines():
        if line.startswith("# May use"):
            allowed = set()
            for name in FOLDER.findall(line):
                allowed.add(PLATFORM if name == "platform" else SRC / name)
            return allowed
    return None


def governing_folder(path):
    """The nearest folder at or above @p path's own whose CMakeLists.txt states a rule."""
    folder = path.parent
    while folder not in (SRC, ROOT):
        cmake_file = folder / "CMakeLists.txt"
        if cmake_file.exists() and rule_of(cmake_file) is not None:
            return folder
        folder = folder.parent
    return None


def target_of(include, path):
    """The folder an include names, "installed", "generated" or None when it is unknown."""
    if "/" in include:
        return SRC / include.split("/")[0]
    if (path.parent / include).exists():
        return path.parent
    if (INSTALLED / include).exists():
        return "installed"
    if (PLATFORM / include).exists():
        return PLATFORM
    if GENERATED.search(include):
        return "generated"
    return None


def is_within(folder, other):
    return folder == other or other in folder.parents


def problems_in(path, folder, allowed):
    relative = path.relative_to(ROOT)
    for include in INCLUDE.findall(path.read_text(encoding="utf-8")):
        target = target_of(include, path)
        if target is None:
            yield f'{relative}: cannot tell which folder "{include}" belongs to'
        elif target in ("installed", "generated") or is_within(target, folder):
            continue
        elif target not in allowed:
            yield (f'{relative}: includes "{include}", but {folder.relative_to(ROOT)}/ '
                   f"may not use {target.relative_to(ROOT)}/")


def sources():
    for top in (SRC, PLATFORM):
        for path in sorted(top.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


def main():
    problems = []
    for path in sources():
        folder = governing_folder(path)
        if folder is None:
            problems.append(f"{path.relative_to(ROOT)}: no folder above it states what it may use")
            continue
        problems.extend(problems_in(path, folder, rule_of(folder / "CMakeLists.txt")))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
