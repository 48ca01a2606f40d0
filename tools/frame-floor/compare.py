#!/usr/bin/env python3
"""Runs the frame floor and the game one after the other on the same display and prints them side by side:
start -> first frame shown (and the game's home screen), frame cost percentiles, frames over one and two 60 fps periods, peak memory.

Run it under one X server so both see the same one, e.g.
  xvfb-run -a -s "-screen 0 540x960x24" tools/frame-floor/compare.py --build build/release
Extra arguments after -- go to the game (default: the bot plays, so the frames are real play).
"""
import argparse
import csv
import os
import subprocess
import sys
import tempfile
import time


def run(command, stats):
    launched = time.time()
    child = subprocess.Popen(command + ["--frame-stats", stats], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    with open(stats, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        sys.exit(f"compare: {command[0]} recorded no frame (exit {child.returncode})")
    first = rows[0]
    begun = float(first["started_at_s"]) - launched
    shown = begun + float(first["cost_ms"]) / 1000.0
    costs = sorted(float(r["cost_ms"]) for r in rows[1:])
    # The game marks the first frame that shows its home screen; the floor has none.
    home = next((r for r in rows if "home" in (r.get("mark") or "").split()), None)
    home_ms = (float(home["started_at_s"]) - launched) * 1000.0 + float(home["cost_ms"]) if home else float("nan")
    return {"first_frame_ms": shown * 1000.0, "first_begun_ms": begun * 1000.0, "home_ms": home_ms, "costs": costs,
            "peak_mib": usage.ru_maxrss / 1024.0, "exit": child.returncode, "frames": len(rows)}


def pct(values, p):
    if not values:
        return float("nan")
    return values[min(len(values) - 1, round(p * (len(values) - 1)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--frames", type=int, default=1800)
    parser.add_argument("--keep", help="folder to keep the two CSV files in")
    parser.add_argument("--data-dir", help="the game's data folder (default: a new one, so nothing is kept from an "
                        "earlier run, shader programs included)")
    parser.add_argument("game_args", nargs="*")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="frame-floor-")
    os.makedirs(folder, exist_ok=True)
    data = args.data_dir or tempfile.mkdtemp(prefix="frame-floor-data-")
    game_args = args.game_args or ["--autoplay", "--levels", "13"]
    floor = run([os.path.join(args.build, "tools/frame-floor/frame-floor"), "--frames", str(args.frames)],
                os.path.join(folder, "floor.csv"))
    game = run([os.path.join(args.build, "app/drowsel"), "--frames", str(args.frames), "--data-dir", data]
               + game_args, os.path.join(folder, "game.csv"))

    def line(name, g, f, unit=""):
        ratio = g / f if f else float("nan")
        print(f"{name:<34} {g:10.2f}{unit} {f:10.2f}{unit} {ratio:7.2f}x")

    print(f"{'figure':<34} {'drowsel':>10} {'floor':>10} {'ratio':>8}")
    line("start -> first frame begins (ms)", game["first_begun_ms"], floor["first_begun_ms"])
    line("start -> first frame shown (ms)", game["first_frame_ms"], floor["first_frame_ms"])
    print(f"{'start -> home screen shown (ms)':<34} {game['home_ms']:10.2f}")
    for name, p in (("p50", 0.5), ("p95", 0.95), ("p99", 0.99), ("max", 1.0)):
        line(f"frame cost {name} (ms)", pct(game["costs"], p), pct(floor["costs"], p))
    for limit in (1000.0 / 60.0, 2000.0 / 60.0):
        over = lambda r: sum(1 for c in r["costs"] if c > limit)
        print(f"{'frames over %.1f ms' % limit:<34} {over(game):10d} {over(floor):10d}")
    line("peak memory (MiB)", game["peak_mib"], floor["peak_mib"])
    print(f"frames: drowsel {game['frames']} (exit {game['exit']}), floor {floor['frames']}; CSV in {folder}")


if __name__ == "__main__":
    main()
