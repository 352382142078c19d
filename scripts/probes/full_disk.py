#!/usr/bin/env python3
"""Unwritable disk: the data folder sits on a small file system of its own (a tmpfs) that
is filled up, or remounted read-only, while the autoplay bot plays, then set right again.
The game must not crash, say so in one warning line, keep playing, leave the old prefs.json
as it was while it cannot write, and save everything once the disk recovers. Needs root
(mount); without it prints that it is skipped and exits 0.

  scripts/probes/full_disk.py SNIPER [--rounds N]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import savecheck  # noqa: E402


def sh(*cmd):
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def fill(mnt):
    path = os.path.join(mnt, "filler")
    fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(fd, b"\0" * 4096):
            pass
    except OSError:
        pass  # full
    os.close(fd)
    return path


def fail(why):
    print(f"unwritable disk: FAILED: {why}")
    sys.exit(1)


RUNS = []  # stopped on the way out, so a failed round does not keep the small disk busy


def play(sniper, data, missions, seed):
    RUNS.append(subprocess.Popen([sniper, "--headless", "--autoplay", "--missions", str(missions), "--seed", str(seed),
                                 "--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True))
    return RUNS[-1]


def lingering_temps(data, looks=5, gap=0.2):
    """Temporary files that stay. The game retries its save while the disk fails, so a temp
    file of the write in progress may exist at any one look; only a name seen at every look
    is one that was left behind."""
    seen = set(savecheck.stray_files(data)[0])
    for _ in range(looks - 1):
        if not seen:
            return seen
        time.sleep(gap)
        seen &= set(savecheck.stray_files(data)[0])
    return seen


def one_round(sniper, mnt, way, seed):
    data = os.path.join(mnt, "data")
    subprocess.run(["rm", "-rf", data])
    if play(sniper, data, 2, seed).wait() != 0:
        fail("the first run did not win its missions")
    before = savecheck.load(data)
    with open(os.path.join(data, "prefs.json"), "rb") as f:
        old = f.read()
    filler = None
    if way == "full":
        filler = fill(mnt)
    elif not sh("mount", "-o", "remount,ro", mnt):
        fail("cannot remount read-only")
    run = play(sniper, data, 3, seed + 1)
    first = ""
    while "Cannot save preferences" not in first:  # the warning, at the first save that fails
        line = run.stderr.readline()
        if not line:
            fail(f"the game gave no warning while the disk could not be written: {first[-2000:]}")
        first += line
    with open(os.path.join(data, "prefs.json"), "rb") as f:
        if f.read() != old:
            fail("prefs.json changed while the disk could not be written")
    if lingering_temps(data):
        fail("a temporary file is left on the full disk")
    if filler:
        os.unlink(filler)
    else:
        sh("mount", "-o", "remount,rw", mnt)
    rest = run.stderr.read()
    rc = run.wait()
    if rc != 0:
        fail(f"the run on the failing disk exited {rc}: {first}{rest[-2000:]}")
    warnings = [line for line in (first + rest).splitlines() if "Cannot save preferences" in line]
    if len(warnings) != 1:
        fail(f"expected one warning line, got {len(warnings)}: {first}{rest[-2000:]}")
    if savecheck.stray_files(data)[0]:
        fail(f"temporary files are left after the run: {savecheck.stray_files(data)[0]}")
    after = savecheck.load(data)
    if not before["missions"] < after["missions"]:
        fail("what was won while the disk failed is not saved after it recovered")
    return len(after["missions"]) - len(before["missions"]), warnings[0].strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sniper")
    ap.add_argument("--rounds", type=int, default=2, help="rounds of each way (full, read-only)")
    args = ap.parse_args()
    mnt = tempfile.mkdtemp(prefix="sniper-small-disk-")
    if os.geteuid() != 0 or not sh("mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", mnt):
        print("unwritable disk: skipped, cannot mount a small file system here (needs root)")
        os.rmdir(mnt)
        return 0
    counts, line = {"full": 0, "read-only": 0}, ""
    try:
        for r in range(args.rounds):
            for way in counts:
                saved, line = one_round(args.sniper, mnt, way, 10 * r + (way == "full"))
                counts[way] += 1
    finally:
        for run in RUNS:
            if run.poll() is None:
                run.kill()
                run.wait()
        sh("umount", mnt)
        os.rmdir(mnt)
    print(f"unwritable disk: rounds {counts}; every one warned once, kept the old file and saved after recovery; "
          f"warning: {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
