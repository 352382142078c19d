#!/usr/bin/env python3
"""Autoplay soak: the bot plays the whole campaign pass after pass on one data folder (coins,
weapons and settings carry over; between passes the campaign's progress is cleared so it is
played again), until the game time reaches --hours. Resident memory is sampled while each
pass runs. Prints per pass the game time, peak and last resident memory; fails when a later
pass peaks more than --growth-kib above the first, or a pass does not complete.

  scripts/probes/soak.py SNIPER [--hours H] [--growth-kib K] [--sample S]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def clear_progress(data):
    path = os.path.join(data, "prefs.json")
    with open(path) as f:
        doc = json.load(f)
    doc["strings"].pop("SaveMapData", None)
    with open(path, "w") as f:
        json.dump(doc, f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sniper")
    ap.add_argument("--hours", type=float, default=2.0)
    ap.add_argument("--growth-kib", type=int, default=1024)
    ap.add_argument("--sample", type=float, default=0.05, help="seconds between memory samples")
    args = ap.parse_args()
    root = tempfile.mkdtemp(prefix="sniper-soak-")
    data, report = os.path.join(root, "data"), os.path.join(root, "report.json")
    game_seconds, passes, first_peak, worst = 0.0, [], None, 0
    try:
        while game_seconds < args.hours * 3600:
            if passes:
                clear_progress(data)
            run = subprocess.Popen([args.sniper, "--headless", "--autoplay", "--autoplay-tries", "50", "--seed",
                                    str(len(passes) + 1), "--data-dir", data, "--autoplay-report", report],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            samples = []
            while run.poll() is None:
                kib = rss_kib(run.pid)
                if kib:
                    samples.append(kib)
                time.sleep(args.sample)
            err = run.stderr.read().decode(errors="replace")
            if run.returncode != 0:
                print(f"soak: FAILED: pass {len(passes) + 1} exited {run.returncode}: {err[-2000:]}")
                return 1
            with open(report) as f:
                done = json.load(f)
            if not done.get("completed"):
                print(f"soak: FAILED: pass {len(passes) + 1} did not complete the campaign")
                return 1
            game_seconds += done["gameSeconds"]
            peak = done["peakRssKiB"]
            first_peak = peak if first_peak is None else first_peak
            if passes:
                worst = max(worst, peak - first_peak)
            passes.append(peak)
            print(f"soak: pass {len(passes)}: {done['gameSeconds']:.0f} game s, peak {peak} KiB, "
                  f"last sample {samples[-1] if samples else '-'} KiB, {len(samples)} samples")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    verdict = "no failure" if worst < args.growth_kib else f"FAILED: growth over {args.growth_kib} KiB"
    print(f"soak: {len(passes)} passes, {game_seconds / 3600:.2f} game hours; peak growth after the first pass "
          f"{worst} KiB; {verdict}")
    return 0 if worst < args.growth_kib else 1


if __name__ == "__main__":
    sys.exit(main())
