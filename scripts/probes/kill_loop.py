#!/usr/bin/env python3
"""Kill loop: the autoplay bot plays the campaign and is killed with SIGKILL at a random
moment, again and again, on one data folder. After every kill the save must parse, keep
every mission completed and every weapon owned that an earlier look saw, and the game must
start again, clearing any temporary file. A campaign that the bot finishes starts over in a
fresh folder. Prints the counts; exits 1 on the first broken rule.

  scripts/probes/kill_loop.py SNIPER [--kills N] [--max-delay S] [--seed N]
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import savecheck  # noqa: E402


def fail(kill, why):
    print(f"kill loop: FAILED after kill {kill}: {why}")
    sys.exit(1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sniper")
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--max-delay", type=float, default=4.0, help="longest run before the kill, seconds")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="sniper-kill-loop-")
    data = os.path.join(root, "data")
    seen = {"missions": set(), "owned": set()}
    counts = {"kills": 0, "ended by itself": 0, "campaigns finished": 0, "temp files left by a kill": 0,
              "restarts": 0, "saves checked": 0}
    start = time.time()
    try:
        while counts["kills"] < args.kills:
            run = subprocess.Popen([args.sniper, "--headless", "--autoplay", "--autoplay-tries", "50",
                                    "--seed", str(rng.randrange(1 << 30)), "--data-dir", data],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                run.wait(timeout=rng.uniform(0.05, args.max_delay))
                counts["ended by itself"] += 1
                err = run.stderr.read().decode(errors="replace")
                if run.returncode != 0:
                    fail(counts["kills"], f"autoplay exited {run.returncode}: {err[-2000:]}")
                counts["campaigns finished"] += 1
                shutil.rmtree(data)
                seen = {"missions": set(), "owned": set()}
                continue
            except subprocess.TimeoutExpired:
                run.send_signal(signal.SIGKILL)
                run.wait()
                run.stderr.close()
                counts["kills"] += 1
            kill = counts["kills"]
            check_save(kill, data, seen, counts)
            temps, _ = savecheck.stray_files(data)
            counts["temp files left by a kill"] += bool(temps)
            # The game starts again on the folder, and the start clears what the kill left.
            again = subprocess.run([args.sniper, "--headless", "--frames", "3", "--data-dir", data],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            if again.returncode != 0:
                fail(kill, f"restart exited {again.returncode}: {again.stderr.decode(errors='replace')[-2000:]}")
            counts["restarts"] += 1
            temps, _ = savecheck.stray_files(data)
            if temps:
                fail(kill, f"temporary files survive a start: {temps}")
            check_save(kill, data, seen, counts)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("kill loop: " + ", ".join(f"{k} {v}" for k, v in counts.items()) +
          f"; missions completed at the end {len(seen['missions'])}; {time.time() - start:.0f} s; no failure")


def check_save(kill, data, seen, counts):
    try:
        state = savecheck.load(data)
    except savecheck.BrokenSave as e:
        fail(kill, str(e))
    _, kept = savecheck.stray_files(data)
    if kept:
        fail(kill, f"a save was kept aside as unreadable: {kept}")
    if state is None:
        if seen["missions"] or seen["owned"]:
            fail(kill, "prefs.json is gone")
        return
    counts["saves checked"] += 1
    for what in ("missions", "owned"):
        lost = seen[what] - state[what]
        if lost:
            fail(kill, f"{what} lost: {sorted(lost)}")
        seen[what] = state[what]


if __name__ == "__main__":
    main()
