#!/usr/bin/python3
"""The layers hold: a core folder includes only the folders below it and the
C++ standard library, never Qt, a front end or the platform; and no core's
link list hands a user anything but cores.

  layers_test.py includes SRC          the folders' includes
  layers_test.py links LINK_LISTS      the libraries' link lists (tests/
                                       CMakeLists.txt writes them)

Each broken rule is printed as FILE:LINE or as the library's name; the exit
status is 1 when any is."""

import os
import re
import sys

# Each core folder and the folders it may include from: those below it.
# failure.h, beside the folders, is everyone's.
CORES = {
    "numeric": set(),
    "model": {"numeric"},
    # The Compute's memory and processor probes: the one arrow from a core
    # to the platform, and its link is private (see links).
    "run": {"numeric", "model", "platform"},
    "plot": {"numeric", "model"},
    "explore": {"numeric", "model", "run", "plot"},
    "continuation": {"numeric", "model", "run", "plot", "explore"},
}
# The Qt edge of the plot layer: Qt images from pictures, no files.
EDGES = {"plot/qt": {"numeric", "model", "plot"}}
SHARED = {"failure.h"}
# Beyond the standard library (names without a dot), the SSE2 intrinsics.
SYSTEM_HEADERS = {"emmintrin.h"}
# What the cores' libraries may hand on: each other and the threads.
CORE_LIBRARIES = {"kelvora_numeric", "kelvora_model", "kelvora_run", "kelvora_plot", "kelvora_explore",
                  "kelvora_continuation", "Threads::Threads"}
PRIVATE_LINKS = {"kelvora_run": {"kelvora_platform"}}
# Each edge's library: the cores and its part of Qt.
EDGE_LIBRARIES = {"kelvora_plot_qt": CORE_LIBRARIES | {"Qt6::Gui"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(relative):
    folder = os.path.dirname(relative)
    for edge in EDGES:
        if folder == edge or folder.startswith(edge + "/"):
            return edge
    top = relative.split("/")[0]
    return top if top in CORES else None


def broken_includes(src):
    # A folder renamed away would be checked no more.
    broken = [f"{folder}: no such folder in {src}" for folder in sorted(CORES) + sorted(EDGES)
              if not os.path.isdir(os.path.join(src, folder))]
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src)
            layer = layer_of(relative)
            if layer is None:
                continue
            allowed = CORES.get(layer, EDGES.get(layer))
            with open(path, encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, header = match.groups()
                    if kind == "<":
                        qt = header.startswith("Q")
                        if layer in EDGES and qt:
                            continue
                        if qt or ("." in header and header not in SYSTEM_HEADERS):
                            broken.append(f"{relative}:{number}: {layer} includes <{header}>, which is "
                                          "no part of the standard library")
                        continue
                    if header in SHARED:
                        continue
                    target = layer_of(header) or header.split("/")[0]
                    if target != layer and target not in allowed:
                        broken.append(f'{relative}:{number}: {layer} includes "{header}", of {target}, '
                                      f"not of a layer below it ({', '.join(sorted(allowed)) or 'none'})")
    return broken


def broken_links(lists):
    """Each line: LIBRARY links|hands-on ITEM;ITEM;... as CMake holds it."""
    links, handed = {}, {}
    with open(lists, encoding="utf-8") as text:
        for line in text:
            library, kind, items = line.rstrip("\n").split(" ", 2)
            items = [] if items.endswith("-NOTFOUND") else [i for i in items.split(";") if i]
            (links if kind == "links" else handed)[library] = items

    def usage(library, seen):
        # What linking `library` gives: its public link list, followed on;
        # a private link of a static library ($<LINK_ONLY:...>) gives none.
        for item in handed.get(library, []):
            if item.startswith("$<LINK_ONLY:") or item in seen:
                continue
            seen.add(item)
            usage(item, seen)
        return seen

    broken = []
    cores = [library for library in sorted(CORE_LIBRARIES) if library in links]
    if len(cores) < 6:
        broken.append(f"the link lists hold {len(cores)} of the six cores' libraries")
    edges = [library for library in sorted(EDGE_LIBRARIES) if library in links]
    for library in cores + edges:
        allowed = EDGE_LIBRARIES.get(library, CORE_LIBRARIES)
        for item in links[library]:
            if item in PRIVATE_LINKS.get(library, set()):
                if item in handed.get(library, []):
                    broken.append(f"{library} hands {item} on to its users: link it PRIVATE")
                continue
            for reached in sorted({item} | usage(item, set())):
                if reached not in allowed:
                    broken.append(f"{library} reaches {reached} (through {item})")
    return broken


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("includes", "links"):
        print(__doc__, file=sys.stderr)
        return 2
    broken = broken_includes(sys.argv[2]) if sys.argv[1] == "includes" else broken_links(sys.argv[2])
    for line in broken:
        print(line)
    if not broken:
        print("the layers hold")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
