#!/usr/bin/env python3
"""Autoplay soak: the bot plays the whole campaign pass after pass on one data folder (coins,
weapons and settings carry over; between passes the campaign's progress is cleared so it is
played again), until the game time reaches --hours (or the wall clock --minutes). Resident
memory and open descriptors are sampled while each pass runs. Prints per pass the game
time, peak and last resident memory and the descriptors open (the median, and the most
while a save holds its two); fails when a later pass peaks more than --growth-kib above
the first, usually holds more descriptors than the first, a pass
does not complete, or (on a sanitizer build, ASAN_OPTIONS=detect_leaks=1) a pass leaks.

  scripts/probes/soak.py SNIPER [--hours H | --minutes M] [--growth-kib K] [--sample S]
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


def open_fds(pid):
    try:
        return len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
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
    ap.add_argument("--hours", type=float, default=2.0, help="game hours to play")
    ap.add_argument("--minutes", type=float, default=0, help="wall minutes to run instead (0: by game hours)")
    ap.add_argument("--growth-kib", type=int, default=1024)
    ap.add_argument("--sample", type=float, default=0.05, help="seconds between memory samples")
    args = ap.parse_args()
    root = tempfile.mkdtemp(prefix="sniper-soak-")
    data, report = os.path.join(root, "data"), os.path.join(root, "report.json")
    game_seconds, passes, first_peak, worst = 0.0, [], None, 0
    first_fds, worst_fds, started = None, 0, time.time()

    def more():
        if args.minutes:
            return time.time() - started < args.minutes * 60
        return game_seconds < args.hours * 3600

    try:
        while more():
            if passes:
                clear_progress(data)
            run = subprocess.Popen([args.sniper, "--headless", "--autoplay", "--autoplay-tries", "50", "--seed",
                                    str(len(passes) + 1), "--data-dir", data, "--autoplay-report", report],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            samples, fds = [], []
            while run.poll() is None:
                kib, n = rss_kib(run.pid), open_fds(run.pid)
                if kib:
                    samples.append(kib)
                if n:
                    fds.append(n)
                time.sleep(args.sample)
            err = run.stderr.read().decode(errors="replace")
            if run.returncode != 0 or "LeakSanitizer" in err:
                print(f"soak: FAILED: pass {len(passes) + 1} exited {run.returncode}: {err[-2000:]}")
                return 1
            # A save holds two more for a moment (the temporary file, the folder): judge the
            # usual count of a pass, the median, and report the most seen beside it.
            most_fds = max(fds) if fds else 0
            usual_fds = sorted(fds)[len(fds) // 2] if fds else 0
            first_fds = usual_fds if first_fds is None else first_fds
            worst_fds = max(worst_fds, usual_fds - first_fds)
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
                  f"last sample {samples[-1] if samples else '-'} KiB, {usual_fds} descriptors (at most {most_fds}), "
                  f"{len(samples)} samples", flush=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    ok = worst < args.growth_kib and worst_fds <= 0
    verdict = "no failure" if ok else f"FAILED: growth over {args.growth_kib} KiB or more descriptors"
    print(f"soak: {len(passes)} passes, {game_seconds / 3600:.2f} game hours in {(time.time() - started) / 60:.0f} "
          f"wall minutes; peak growth after the first pass {worst} KiB; descriptors {first_fds} in the "
          f"first pass, {worst_fds:+d} at worst later; {verdict}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
