#!/usr/bin/env python3
"""Checks that every source file a unity build compiles in a batch also compiles
alone: each is parsed on its own (-fsyntax-only) with the flags of its batch,
side by side. A file that leans on a header or a name that only a neighbour in
its batch brings would break the build with -DGRAVOLUX_UNITY=OFF, or once the
batches are cut differently.

    scripts/check-alone.py BUILD [--jobs N] [--libraries] [--since REV]
                           [--record FILE] [FILE...]

BUILD is a configured and built tree (its compile_commands.json and the files
moc and the build generate). With --libraries, only the files of the program,
its libraries and tools, not those of the test programs; with FILEs, only those
(paths from the source folder); with --since, only the files changed since REV.
Prints each file that fails with the compiler's words; exit status 1 when any
failed.

With --record, FILE keeps a fingerprint of each file that compiled alone: its
command (the source and build folders left out) and the contents of every file
the compiler reads for it, the standard, Qt and generated headers included, as
the preprocessor lists them. A file whose fingerprint is in the record is not
parsed again: nothing it is compiled from has changed since it compiled alone.
The files the build writes are parsed every time.
After a whole check (no FILEs, no --since) FILE holds the fingerprints of the
files that compiled alone in this run or before it, and no others."""

import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^#include\s+"([^"]+\.(?:cpp|cc|cxx))"', re.M)


def batched_sources(build, libraries):
    """(source, command alone, folder) of every file compiled inside a unity batch."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        batch = entry["file"]
        if "/Unity/unity_" not in batch:
            continue
        if libraries and os.path.relpath(batch, build).startswith("tests" + os.sep):
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        with open(batch, encoding="utf-8") as f:
            sources = INCLUDE.findall(f.read())
        for source in sources:
            yield source, alone_command(args, batch, source), entry["directory"]


def alone_command(args, batch, source):
    """The batch's command for `source` alone, checking only: no object file and
    no dependency file."""
    command = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg == batch:
            continue
        command.append(arg)
    return command + ["-fsyntax-only", source]


class Fingerprints:
    """The fingerprint of a file's compile alone: its command and the contents
    of the files the preprocessor reads for it. Paths in the source and build
    folders are written from those folders, so that a clone elsewhere gives the
    same fingerprints."""

    def __init__(self, build):
        self.folders = [(os.path.realpath(build), "<build>"), (os.path.abspath(build), "<build>"),
                        (ROOT, "<source>")]
        self.contents = {}
        self.compilers = {}

    def place(self, text):
        for folder, name in self.folders:
            text = text.replace(folder + os.sep, name + "/")
            if text.endswith(folder):
                text = text[:-len(folder)] + name
        return text

    def content(self, path):
        if path not in self.contents:
            try:
                with open(path, "rb") as f:
                    self.contents[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.contents[path] = "missing"
        return self.contents[path]

    def compiler(self, program):
        if program not in self.compilers:
            run = subprocess.run([program, "--version"], capture_output=True, text=True)
            self.compilers[program] = run.stdout
        return self.compilers[program]

    def of(self, command, folder):
        """The fingerprint, or None when the preprocessor cannot list the files
        (the parse will then say why)."""
        listing = command[:-2] + ["-M", "-MG", command[-1]]
        run = subprocess.run(listing, cwd=folder, capture_output=True, text=True)
        if run.returncode != 0:
            return None
        rule = run.stdout.replace("\\\n", " ").split(":", 1)
        if len(rule) != 2:
            return None
        read = {os.path.realpath(os.path.join(folder, p)) for p in rule[1].split()}
        digest = hashlib.sha256()
        digest.update(self.compiler(command[0]).encode())
        for arg in command:
            digest.update(b"\0" + self.place(arg).encode())
        for path in sorted(read, key=self.place):
            digest.update(("\0" + self.place(path) + "=" + self.content(path)).encode())
        return digest.hexdigest()


def read_record(path):
    try:
        with open(path, encoding="utf-8") as f:
            return {line.split()[0]: line for line in f if line.strip() and not line.startswith("#")}
    except FileNotFoundError:
        return {}


def write_record(path, lines):
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write("# Files that compiled alone (scripts/check-alone.py --record): the\n"
                "# fingerprint of what each was compiled from, then the file.\n")
        f.writelines(sorted(lines, key=lambda line: (line.split()[1], line)))
    os.replace(temporary, path)


def changed_since(rev):
    out = subprocess.run(["git", "-C", ROOT, "diff", "--name-only", rev, "--"],
                         capture_output=True, text=True, check=True).stdout
    return {os.path.join(ROOT, line) for line in out.split()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--libraries", action="store_true")
    parser.add_argument("--since")
    parser.add_argument("--record")
    parser.add_argument("files", nargs="*")
    opts = parser.parse_intermixed_args()

    wanted = None
    if opts.files:
        wanted = {os.path.abspath(os.path.join(ROOT, f)) for f in opts.files}
    if opts.since:
        wanted = (wanted or set()) | changed_since(opts.since)

    jobs = {}
    for source, command, folder in batched_sources(opts.build, opts.libraries):
        source = os.path.abspath(source)
        if wanted is not None and source not in wanted:
            continue
        # A file in two targets with the same flags is checked once.
        jobs.setdefault((source, tuple(command)), (command, folder))

    record = read_record(opts.record) if opts.record else None
    fingerprints = Fingerprints(opts.build)
    build = os.path.realpath(opts.build) + os.sep

    def check(item):
        (source, _), (command, folder) = item
        # A file the build writes (a version block) changes with every commit:
        # always parsed, never recorded.
        recorded = record is not None and not os.path.realpath(source).startswith(build)
        mark = fingerprints.of(command, folder) if recorded else None
        if mark is not None and mark in record:
            return source, None, "", mark
        run = subprocess.run(command, cwd=folder, capture_output=True, text=True)
        return source, run.returncode, run.stderr, mark

    failed = 0
    parsed = 0
    passed = []
    with ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for source, code, errors, mark in pool.map(check, jobs.items()):
            if code is not None:
                parsed += 1
            if code:
                failed += 1
                print(f"== {os.path.relpath(source, ROOT)} does not compile alone:\n{errors}")
            elif mark is not None:
                passed.append(f"{mark} {os.path.relpath(source, ROOT)}\n")
    if record is None:
        print(f"check-alone: {len(jobs)} files checked alone, {failed} failed")
    else:
        # Only a whole check decides which fingerprints stay.
        if wanted is None:
            write_record(opts.record, passed)
        print(f"check-alone: {parsed} files checked alone, {failed} failed, "
              f"{len(jobs) - parsed} unchanged since the record")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
