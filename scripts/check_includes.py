#!/usr/bin/env python3
"""check_includes.py - checks every #include in the tree against the layer order.

    check_includes.py --root SOURCE_DIR --layers BUILD_DIR/layers.txt
    check_includes.py --self-test

The layer order comes from the build: cmake writes layers.txt from the DEPS
and TEST_DEPS of every kov_layer, one line per layer folder:
    window: console | testdep...
Rules, for every .h/.cpp under a layer folder, testing/ or bench/:
  - a layer includes only its own folder and the layers below it (DEPS, then
    their DEPS); its tests/ may add testing/ and their TEST_DEPS;
  - testing/ and bench/ are test code: they may include any layer, and no
    layer's own sources may include them;
  - an internal header (NAME_internal.h) is included only inside its folder;
  - curses headers are included only under pc/;
  - no include climbs out of its folder with "..".
Prints one line per violation (path:line: why) and exits 1 when there is any.
"""
import argparse
import os
import re
import sys
import tempfile

TEST_FOLDERS = ("testing", "bench")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
CURSES_HEADERS = {"curses.h", "ncurses.h", "term.h", "panel.h", "menu.h", "form.h",
                  "unctrl.h", "termcap.h", "ncurses_dll.h"}
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_layers(path):
    """{folder: (deps, test_deps)} from layers.txt; deps are folders."""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            folder, _, rest = line.partition(":")
            deps, _, test_deps = rest.partition("|")
            layers[folder.strip()] = (deps.split(), test_deps.split())
    return layers


def below(layers, folder):
    """Every layer folder reachable from folder through DEPS (not folder itself,
    unless the DEPS form a cycle, which is reported separately)."""
    seen, todo = set(), list(layers.get(folder, ((), ()))[0])
    while todo:
        d = todo.pop()
        if d not in seen:
            seen.add(d)
            todo.extend(layers.get(d, ((), ()))[0])
    return seen


def is_curses(name):
    return name.startswith(("ncurses/", "ncursesw/")) or name in CURSES_HEADERS


def violation(layers, path, name):
    """Why the file at path (relative to the root, '/'-separated) may not
    include name, or None when it may."""
    parts = path.split("/")
    folder = parts[0]
    in_tests = folder in TEST_FOLDERS or "tests" in parts[1:-1]
    target = name.split("/")
    if ".." in target:
        return f'"{name}" climbs out of its folder with ".."; include from the project root'
    if is_curses(name) and folder != "pc":
        return f"<{name}> is the terminal library, which only pc/ may use"
    top = target[0]
    if len(target) < 2 or (top not in layers and top not in TEST_FOLDERS):
        return None   # a system header, or a file next to this one
    if top != folder and target[-1].endswith("_internal.h"):
        return f"{name} is internal to {top}/"
    if top == folder:
        return None
    if top in TEST_FOLDERS:
        if in_tests:
            return None
        return f"{name} is test code, which the {folder}/ layer may not use"
    if folder in TEST_FOLDERS:
        return None
    allowed = below(layers, folder)
    if in_tests:
        for t in layers[folder][1]:
            allowed |= {t} | below(layers, t)
    if top in allowed:
        return None
    return f"{top}/ is not below {folder}/ (layers below {folder}/: {' '.join(sorted(allowed)) or 'none'})"


def check_tree(root, layers):
    """All violations under root as 'path:line: why' lines, sorted."""
    problems = []
    for folder in sorted(set(layers) | set(TEST_FOLDERS)):
        if folder in layers and folder in below(layers, folder):
            problems.append(f"{folder}: its DEPS lead back to itself")
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for fn in sorted(filenames):
                if not fn.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(dirpath, fn)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE_LINE.match(line)
                        if m:
                            why = violation(layers, rel, m.group(2))
                            if why:
                                problems.append(f"{rel}:{number}: {why}")
    return problems


# ---- Self-test: small trees with one planted fault each ----------------------

SELF_TEST_LAYERS = {
    "pc": ([], []), "console": (["pc"], []), "window": (["console"], []),
    "help": (["window"], []), "nlist": ([], []), "lookup": (["nlist"], []),
    "dbbuild": (["lookup"], ["window"]),
}

# (file, include line, expected fragment of the complaint or None when clean)
SELF_TEST_CASES = [
    ("window/window_x.cpp", '#include "help/help.h"', "help/ is not below window/"),
    ("pc/pc_x.cpp", '#include "console/console.h"', "console/ is not below pc/"),
    ("lookup/lookup_x.cpp", '#include "window/window.h"', "window/ is not below lookup/"),
    ("help/help_x.cpp", '#include "pc/pc.h"', None),
    ("help/help_x.h", '  #  include "nlist/nlist.h"', "nlist/ is not below help/"),
    ("console/console_x.cpp", "#include <curses.h>", "only pc/ may use"),
    ("window/tests/w_test.cpp", "#include <ncursesw/curses.h>", "only pc/ may use"),
    ("pc/pc_x.cpp", "#include <curses.h>", None),
    ("pc/tests/pc_x_test.cpp", "#include <term.h>", None),
    ("help/help_x.cpp", '#include "window/window_internal.h"', "internal to window/"),
    ("window/window_x.cpp", '#include "window/window_internal.h"', None),
    ("window/tests/w_test.cpp", '#include "window/window_internal.h"', None),
    ("window/window_x.cpp", '#include "testing/vterm_harness.h"', "is test code"),
    ("window/tests/w_test.cpp", '#include "testing/vterm_harness.h"', None),
    ("window/tests/w_test.cpp", '#include "help/help.h"', "help/ is not below window/"),
    ("dbbuild/tests/d_test.cpp", '#include "pc/pc.h"', None),
    ("dbbuild/dbbuild_x.cpp", '#include "pc/pc.h"', "pc/ is not below dbbuild/"),
    ("testing/e2e/x_test.cpp", '#include "help/help.h"', None),
    ("bench/bench_x.cpp", '#include "lookup/lookup_run.h"', None),
    ("console/console_x.cpp", '#include "../help/help.h"', 'climbs out'),
    ("window/window_x.cpp", '#include "window_internal.h"', None),
    ("window/window_x.cpp", "#include <vector>", None),
    ("window/window_x.cpp", '// #include "help/help.h"', None),
]


def self_test():
    failures = 0
    for path, line, expected in SELF_TEST_CASES:
        with tempfile.TemporaryDirectory() as root:
            for folder in SELF_TEST_LAYERS:
                os.makedirs(os.path.join(root, folder))
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write("// a file\n#include <cstdint>\n" + line + "\n")
            problems = check_tree(root, SELF_TEST_LAYERS)
        if expected is None:
            ok = problems == []
        else:
            ok = len(problems) == 1 and problems[0].startswith(path + ":3: ") and expected in problems[0]
        if not ok:
            failures += 1
            print(f"FAIL {path}: {line!r}: expected {expected!r}, got {problems}")
    cyclic = dict(SELF_TEST_LAYERS, pc=(["window"], []))
    with tempfile.TemporaryDirectory() as root:
        problems = check_tree(root, cyclic)
    if not any("pc: its DEPS lead back to itself" == p for p in problems):
        failures += 1
        print(f"FAIL a DEPS cycle is not reported: {problems}")
    print(f"{len(SELF_TEST_CASES) + 1 - failures} of {len(SELF_TEST_CASES) + 1} self-test cases pass")
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description="Checks every #include against the layer order.")
    ap.add_argument("--root", help="the project's source folder")
    ap.add_argument("--layers", help="layers.txt written by cmake")
    ap.add_argument("--self-test", action="store_true", help="check the checker on planted faults")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    if not args.root or not args.layers:
        ap.error("--root and --layers are needed")
    layers = read_layers(args.layers)
    if not layers:
        print(f"{args.layers}: no layers listed", file=sys.stderr)
        return 1
    problems = check_tree(args.root, layers)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layer order", file=sys.stderr)
        return 1
    print(f"includes of {len(layers)} layers, testing/ and bench/ follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
