#!/usr/bin/python3
"""The README's commands print what it shows and draw its pictures.

  readme_commands_test.py BUILD SOURCE

The fenced blocks' "$ " lines are run in the README's order in one folder
(a later block reads the files an earlier one wrote), through bash, a line
ending in a backslash going on in the next, `build` there being BUILD.
What a command prints, standard output then standard error, must be the
lines the README shows under it, exactly; a PNG written whose name is one
of SOURCE/docs must be that file byte for byte. Every difference is
printed; the exit status is 1 when there is any."""

import os
import subprocess
import sys
import tempfile


def blocks(readme):
    """Each block's commands: (line number, command, the lines shown)."""
    found, block, inside = [], None, False
    lines = open(readme, encoding="utf-8").read().split("\n")
    number = 0
    while number < len(lines):
        line = lines[number]
        number += 1
        if line.startswith("```"):
            inside = not inside
            if inside:
                block = []
            elif block:
                found.append(block)
            continue
        if not inside:
            continue
        if line.startswith("$ "):
            start, command = number, line[2:]
            while command.endswith("\\") and number < len(lines):
                command = command[:-1] + " " + lines[number].strip()
                number += 1
            block.append((start, command, []))
        elif block:
            block[-1][2].append(line)
    return found


def run_blocks(found, build, docs):
    wrong = []
    with tempfile.TemporaryDirectory() as folder:
        os.symlink(build, os.path.join(folder, "build"))
        os.mkdir(os.path.join(folder, "docs"))
        for block in found:
            for number, command, shown in block:
                done = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=folder, capture_output=True,
                                      env=dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8"))
                printed = (done.stdout + done.stderr).decode("utf-8", "replace").split("\n")
                if printed and printed[-1] == "":
                    printed.pop()
                if printed != shown:
                    wrong.append(f"README.md:{number}: `{command}` prints\n" + "\n".join(printed) +
                                 "\nwhere the README shows\n" + "\n".join(shown))
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(".png") or not os.path.isfile(os.path.join(docs, name)):
                    continue
                with open(os.path.join(root, name), "rb") as made, open(os.path.join(docs, name), "rb") as kept:
                    if made.read() != kept.read():
                        wrong.append(f"{name} is not docs/{name}")
    return wrong


def main():
    build, source = sys.argv[1], sys.argv[2]
    found = blocks(os.path.join(source, "README.md"))
    docs = os.path.join(source, "docs")
    wrong = run_blocks(found, build, docs)
    for w in wrong:
        print(w)
    commands = sum(len(b) for b in found)
    print(f"{commands} commands in {len(found)} blocks, {len(wrong)} differences")
    return 1 if wrong or commands == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
