#!/usr/bin/env python3
"""Checks that the build keeps the layout's rules.

Usage: check_layout.py SOURCE_DIR BUILD_DIR [CMAKE]

- The build graph (CMake's --graphviz output of a fresh configure): no library of src/ reaches Qt
  but the window code; no library depends on itself through others; the serial library does not depend on the drivers' library; the AT-line
  parser depends on the kernel layer and the message codecs alone, and its tests and its fuzz
  target link nothing else of the system.
- The serial library's objects need no symbol that only the drivers' library defines (BUILD_DIR's
  libraries, read with nm).
- The sources: no getenv under platform/, no Qt include under src/ outside the windows, no
  automation switch in the program's code (the test build's seam is its hook), no glob in the CMake
  files.
Prints each broken rule and exits 1 when there is one.
"""

import os
import re
import subprocess
import sys
import tempfile

SRC_LIBRARIES = {
    "tovisk_base", "tovisk_atlines", "tovisk_serial", "tovisk_modem", "tovisk_dialup",
    "tovisk_history", "tovisk_res", "tovisk_ui", "tovisk_demo", "tovisk_app", "tovisk_profiles",
    "tovisk_settings", "tovisk_usage", "tovisk_usage_window", "tovisk_messages", "tovisk_messages_windows",
}
# The windows, the application object that runs them, and the demo, whose F9 is a keyboard hook.
# The new-profile assistant is a dialog too, and reads the providers' database with Qt's XML reader.
# The usage and message windows are dialogs of the same framework.
WINDOW_CODE = {"tovisk_ui", "tovisk_app", "tovisk_demo", "tovisk_profiles", "tovisk_usage_window",
               "tovisk_messages_windows"}
KERNEL = {"tovisk_win32", "Threads::Threads"}
# What the parser may stand on: the kernel layer, and the message codecs (plain functions over text
# and octets, no port and no thread) with which the message lines are decoded.
PARSER_GROUND = KERNEL | {"tovisk_messages"}
# The parser's tests and its fuzz target, which link the parser and what it stands on alone.
PARSER_PROGRAMS = ("test_atlines", "modem_lines_fuzz")
PARSER_LINKS = {"tovisk_atlines", "tovisk_messages", "tovisk_win32"}


def build_graph(source, cmake):
    """The link edges of a fresh configure, as {target: {dependency, ...}}."""
    with tempfile.TemporaryDirectory(prefix="tovisk-graph-") as work:
        dot = os.path.join(work, "graph.dot")
        # With the fuzz targets, whose links are checked too; configuring only, so any compiler does.
        subprocess.run([cmake, "-S", source, "-B", os.path.join(work, "build"), "-G", "Ninja",
                        "-DTOVISK_BUILD_FUZZ=ON", "--graphviz=" + dot], check=True,
                       stdout=subprocess.DEVNULL)
        edges = {}
        with open(dot, encoding="utf-8") as f:
            for line in f:
                found = re.search(r"//\s*(\S+)\s*->\s*(\S+)\s*$", line)
                if found:
                    edges.setdefault(found.group(1), set()).add(found.group(2))
    return edges


def reach(edges, target):
    seen = set()
    pending = [target]
    while pending:
        for dependency in edges.get(pending.pop(), ()):
            if dependency not in seen:
                seen.add(dependency)
                pending.append(dependency)
    return seen


def graph_problems(edges):
    problems = []
    for library in sorted(SRC_LIBRARIES):
        if library not in edges and not any(library in d for d in edges.values()):
            problems.append(f"{library} is not in the build graph")
        qt = sorted(d for d in reach(edges, library) if d.startswith("Qt6::"))
        if qt and library not in WINDOW_CODE:
            problems.append(f"{library} links Qt ({', '.join(qt)}) but is no window code")
    # Libraries stand on floors: none depends on itself through others, as the linker would let
    # modem and dialup do.
    for library in sorted(node for node in edges if node.startswith("tovisk_")):
        if library in reach(edges, library):
            problems.append(f"{library} depends on itself: a cycle among the libraries")
    if "tovisk_modem" in reach(edges, "tovisk_serial"):
        problems.append("tovisk_serial depends on tovisk_modem")
    extra = reach(edges, "tovisk_atlines") - PARSER_GROUND
    if extra:
        problems.append(f"tovisk_atlines depends on more than the kernel layer and the codecs: {sorted(extra)}")
    for program in PARSER_PROGRAMS:
        if program not in edges:
            problems.append(f"{program} is not in the build graph")
        ours = {d for d in reach(edges, program) if d.startswith("tovisk") or d == "modemsim"}
        if ours - PARSER_LINKS:
            problems.append(f"{program} links more than the parser: {sorted(ours)}")
    return problems


def defined_symbols(library):
    out = subprocess.run(["nm", "--defined-only", "--extern-only", library], check=True,
                         capture_output=True, text=True).stdout
    return {line.split()[-1] for line in out.splitlines() if len(line.split()) >= 3}


def undefined_symbols(library):
    out = subprocess.run(["nm", "--undefined-only", library], check=True, capture_output=True,
                         text=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.split()}


def object_problems(build):
    serial = os.path.join(build, "src", "serial", "libtovisk_serial.a")
    modem = os.path.join(build, "src", "modem", "libtovisk_modem.a")
    if not (os.path.exists(serial) and os.path.exists(modem)):
        return [f"no built libraries in {build} to read"]
    # Type information (_ZTI, _ZTS) does not count: the undefined-behaviour sanitizer's check of a
    # virtual call asks for the class's, which lives where the class's first virtual member does.
    needed = {symbol for symbol in undefined_symbols(serial) - defined_symbols(serial)
              if not symbol.startswith(("_ZTI", "_ZTS"))}
    from_modem = sorted(needed & defined_symbols(modem))
    if from_modem:
        return ["tovisk_serial needs symbols of tovisk_modem: " + " ".join(from_modem[:5])]
    return []


def source_files(root, folder, endings):
    for directory, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if name.endswith(endings):
                yield os.path.join(directory, name)


def grep(paths, pattern):
    hits = []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if re.search(pattern, line):
                    hits.append(f"{path}:{number}: {line.strip()}")
    return hits


def source_problems(root):
    problems = []
    code = (".cpp", ".h")
    problems += ["getenv under platform/: " + hit
                 for hit in grep(source_files(root, "platform", code), r"\bgetenv\b")]
    qt_folders = [os.path.join(root, "src", folder) + os.sep for folder in ("ui", "profiles")]
    outside_windows = [p for p in source_files(root, "src", code)
                       if not any(p.startswith(folder) for folder in qt_folders)]
    problems += ["Qt include under src/ outside the windows: " + hit
                 for hit in grep(outside_windows, r"#\s*include\s*<Q")]
    # The test build's automation reaches the program through its one hook (app/ProgramHook.h).
    problems += ["automation switch in the program's sources: " + hit
                 for hit in grep(source_files(root, "src", code), r"\bTOVISK_AUTOMATION\b")]
    cmake_files = [os.path.join(root, "CMakeLists.txt")]
    for folder in ("src", "platform", "tests", "tools", "bench", "fuzz"):
        cmake_files += source_files(root, folder, ("CMakeLists.txt", ".cmake"))
    problems += ["glob in the build: " + hit
                 for hit in grep(cmake_files, r"(?i)file\s*\(\s*GLOB")]
    return problems


def main():
    source, build = sys.argv[1], sys.argv[2]
    cmake = sys.argv[3] if len(sys.argv) > 3 else "cmake"
    problems = graph_problems(build_graph(source, cmake)) + object_problems(build)
    problems += source_problems(source)
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print("layout: the build graph, the serial library's symbols and the sources keep the rules")


if __name__ == "__main__":
    main()
