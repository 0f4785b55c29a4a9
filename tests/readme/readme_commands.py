#!/usr/bin/env python3
"""Runs the command blocks of a README exactly as printed, so that a README that drifts from the
programs fails.

    readme_commands.py README BUILD_DIR NAME...

A block is checked when the line before it (blank lines aside) is an HTML comment, which a reader
of the rendered README does not see:

    <!-- readme-check: file NAME -->           the block is written to the file NAME
    <!-- readme-check: run NAME [creates=F,...] [gone=F,...] [status=N] -->
                                               the block runs in bash (-e, pipefail) and must
                                               end with status N (0), making the files of
                                               creates and leaving none of gone (~/ is HOME)
    <!-- readme-check: output NAME -->         the standard output of run NAME begins with the
                                               block; a line "..." stands for any lines

Blocks are indented by four spaces or fenced with ```. Every other block is left alone, so new
sections never disturb the check. The blocks run in order in a scratch folder that looks like the
repository's root (its entries are links to the real ones, build/default links to BUILD_DIR),
with HOME a folder of its own and no profile set, so that nothing of the user's is touched and
whatever the commands write stays in the scratch folder. Each NAME given on the command line must
be run: a README that loses a checked block fails too.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^<!--\s*readme-check:\s*(file|run|output)\s+(\S+)((?:\s+[a-z]+=\S+)*)\s*-->\s*$")


def blocks(lines):
    """(kind, name, options, text, line number) of every marked block."""
    found = []
    i = 0
    while i < len(lines):
        m = MARKER.match(lines[i])
        if not m:
            i += 1
            continue
        kind, name, rest = m.group(1), m.group(2), m.group(3)
        options = dict(word.split("=", 1) for word in rest.split())
        start = i + 1
        i += 1
        while i < len(lines) and not lines[i].strip():
            i += 1
        body = []
        if i < len(lines) and lines[i].startswith("```"):
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
            i += 1
        else:
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                body.append(lines[i][4:] if lines[i].startswith("    ") else "")
                i += 1
        while body and not body[-1].strip():
            body.pop()
        if not body:
            sys.exit(f"line {start}: readme-check {kind} {name} is followed by no code block")
        found.append((kind, name, options, "\n".join(body) + "\n", start))
    return found


def scratch_root(repository, build):
    """A folder whose entries are the repository's, with build/default the build to check."""
    root = tempfile.mkdtemp(prefix="readme-check.")
    for entry in os.listdir(repository):
        if entry in ("build", ".git"):
            continue
        os.symlink(os.path.join(repository, entry), os.path.join(root, entry))
    os.makedirs(os.path.join(root, "build"))
    os.symlink(os.path.abspath(build), os.path.join(root, "build", "default"))
    os.makedirs(os.path.join(root, "home"))
    return root


def matches(expected, actual):
    """Whether actual begins with expected's lines, "..." standing for any lines."""
    want = expected.rstrip("\n").split("\n")
    have = actual.rstrip("\n").split("\n")
    pattern = "".join(r"(?:.*\n)*?" if w == "..." else re.escape(w.rstrip()) + r"[ \t]*\n" for w in want)
    return re.match(pattern, "\n".join(line for line in have) + "\n") is not None


def main():
    readme, build, required = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    repository = os.path.dirname(os.path.abspath(readme))
    with open(readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    root = scratch_root(repository, build)
    env = {k: v for k, v in os.environ.items()
           if k not in ("HALMA_PROFILE", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["HOME"] = os.path.join(root, "home")
    outputs, ran, failures = {}, set(), []
    try:
        for kind, name, options, text, line in blocks(lines):
            where = f"{os.path.basename(readme)}:{line} ({kind} {name})"
            if kind == "file":
                with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                    f.write(text)
                continue
            if kind == "output":
                if name not in outputs:
                    failures.append(f"{where}: no run {name} before it")
                elif not matches(text, outputs[name]):
                    failures.append(f"{where}: the output differs; it was:\n{outputs[name]}")
                continue
            def place(name):
                return (os.path.join(env["HOME"], name[2:]) if name.startswith("~/")
                        else os.path.join(root, name))
            made_files = list(filter(None, options.get("creates", "").split(",")))
            before = {m: os.path.getmtime(place(m)) for m in made_files if os.path.isfile(place(m))}
            print(f"--- {where}\n{text}", flush=True)
            done = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", text], cwd=root, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  timeout=int(options.get("timeout", "300")))
            ran.add(name)
            outputs[name] = done.stdout
            want = int(options.get("status", "0"))
            if done.returncode != want:
                failures.append(f"{where}: status {done.returncode}, not {want}\n"
                                f"stdout:\n{done.stdout[-3000:]}\nstderr:\n{done.stderr[-3000:]}")
                continue
            # Made: there now, and written again if it was there before.
            for made in made_files:
                if not os.path.isfile(place(made)) or (
                        made in before and os.path.getmtime(place(made)) <= before[made]):
                    failures.append(f"{where}: did not make {made}")
            for left in filter(None, options.get("gone", "").split(",")):
                if os.path.lexists(place(left)):
                    failures.append(f"{where}: left {left}")
        for name in sorted(required - ran):
            failures.append(f"{os.path.basename(readme)}: no checked block runs {name}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        print("\n\n".join(["FAIL: " + f for f in failures]), file=sys.stderr)
        return 1
    print(f"PASS: {len(ran)} command blocks of {os.path.basename(readme)} did what they say")
    return 0


if __name__ == "__main__":
    sys.exit(main())
