#!/usr/bin/env python3
"""How far two heavy headers reach: for every compiled file of a build's compile_commands.json, asks the
compiler for its dependency list (-M) and counts the files that pull in nlohmann/json.hpp and
engine/di/Container.h, for the libraries (engine, sdk, framework, game, app) and for all files. With
--time FILE..., also compiles those files alone (no ccache, no precompiled header) and prints the time.

    tools/header-weight/header_weight.py build/debug [-v] [-j 6] [--time game/Gameplay/Throwable.cpp ...]
"""
import argparse
import json
import os
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

HEADERS = ("nlohmann/json.hpp", "engine/di/Container.h")
LIBRARIES = ("engine/", "sdk/", "framework/", "game/", "app/")


def plain_command(entry, extra):
    """The entry's compile command without ccache, dependency-file output, object output and the
    precompiled header (which would hide what a file includes and what it costs), plus `extra`."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out, skip = [], 0
    for i, a in enumerate(args):
        if skip:
            skip -= 1
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
            continue
        if a == "-include" and "cmake_pch" in args[i + 1]:
            skip = 1
            continue
        if a in ("-c", "-MD", "-MMD", "-Winvalid-pch"):
            continue
        out.append(a)
    return out + extra


def dependencies(entry):
    r = subprocess.run(plain_command(entry, ["-M", "-MG"]), cwd=entry["directory"], capture_output=True,
                       text=True)
    return entry["file"], r.stdout


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("-v", action="store_true", help="list the library files per header")
    p.add_argument("-j", type=int, default=6)
    p.add_argument("--time", nargs="*", default=[], metavar="FILE")
    a = p.parse_args()
    entries = json.load(open(os.path.join(a.build, "compile_commands.json")))
    source = os.path.dirname(os.path.dirname(os.path.abspath(a.build)))
    with ThreadPoolExecutor(a.j) as pool:
        results = list(pool.map(dependencies, entries))
    for header in HEADERS:
        files = sorted(os.path.relpath(f, source) for f, deps in results if header in deps)
        libs = [f for f in files if f.startswith(LIBRARIES)]
        print(f"{header}: {len(libs)} library files, {len(files)} of {len(results)} compiled files")
        if a.v:
            for f in libs:
                print("   ", f)
    for wanted in a.time:
        entry = next((e for e in entries if e["file"].endswith(wanted)), None)
        if entry is None:
            sys.exit(f"{wanted}: not in the compile database")
        start = time.monotonic()
        before = os.times()
        subprocess.run(plain_command(entry, ["-c", "-o", os.devnull]), cwd=entry["directory"], check=True)
        after = os.times()
        wall = time.monotonic() - start
        cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
        lines = subprocess.run(plain_command(entry, ["-E"]), cwd=entry["directory"], capture_output=True,
                               text=True).stdout.count("\n")
        print(f"{wanted}: {wall:.1f} s wall, {cpu:.1f} s CPU, {lines} preprocessed lines")


if __name__ == "__main__":
    main()
