#!/usr/bin/env python3
"""Groups sources into one unit per library or program for clang-tidy.

Usage: tidy_units.py BUILD_DIR OUT_DIR SOURCE...

Reads BUILD_DIR/compile_commands.json (one entry per source file) and writes, in OUT_DIR, a unit
for each library or program that includes its given sources in turn, and a compile database of
those units with their target's command. clang-tidy then parses the headers that the sources of a
target share, Qt's above all, once instead of once a file. A diagnostic in a source is reported at
its own file and line, as when the source is checked alone. A source that compiles alone in unity
builds (BUILD_DIR/compile_alone.txt) has a unit of its own. Prints the units' paths.
"""

import json
import os
import shlex
import sys


def unit_key(entry):
    """The entry's target, as the folder of its object file ("platform/CMakeFiles/tovisk_mfc.dir"),
    and its command without the file-specific arguments: sources that share both share a unit."""
    args = shlex.split(entry["command"])
    kept = []
    target = ""
    skip = False
    for arg, following in zip(args, args[1:] + [""]):
        if skip:
            skip = False
            continue
        if arg in ("-o", "-c", "-MT", "-MF"):
            if arg == "-o":
                target = following.split(".dir/")[0] + ".dir"
            skip = True
            continue
        kept.append(arg)
    return target, tuple(kept)


def main():
    build, out, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    wanted = {os.path.realpath(s) for s in sources}
    by_file = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        # A source in several targets (a test main) is checked with the first one's command.
        if path in wanted and path not in by_file:
            by_file[path] = entry
    missing = sorted(wanted - by_file.keys())
    if missing:
        sys.exit("tidy_units: not in the compile database: " + " ".join(missing))

    # Sources that compile alone in unity builds get a unit of their own here too.
    alone = set()
    alone_list = os.path.join(build, "compile_alone.txt")
    if os.path.exists(alone_list):
        with open(alone_list, encoding="utf-8") as f:
            alone = {os.path.realpath(line.strip()) for line in f if line.strip()}

    groups = {}
    for path in sorted(by_file):
        entry = by_file[path]
        key = unit_key(entry) + ((path,) if path in alone else ())
        groups.setdefault(key, []).append((path, entry))

    os.makedirs(out, exist_ok=True)
    database = []
    for index, (key, members) in enumerate(sorted(groups.items())):
        target = key[0]
        name = "%02d_%s.cpp" % (index, os.path.basename(target)[: -len(".dir")])
        unit = os.path.realpath(os.path.join(out, name))
        with open(unit, "w", encoding="utf-8") as f:
            for path, _ in members:
                f.write("// NOLINTNEXTLINE(bugprone-suspicious-include)\n")
                f.write('#include "%s"\n' % path)
        path, entry = members[0]
        args = shlex.split(entry["command"])
        args[args.index("-c") + 1] = unit
        database.append({"directory": entry["directory"], "file": unit, "command": shlex.join(args)})
        print(unit)
    with open(os.path.join(out, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(database, f, indent=1)


if __name__ == "__main__":
    main()
