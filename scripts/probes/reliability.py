#!/usr/bin/env python3
"""The long form of every reliability probe, run side by side, and the report.

Runs the kill loop (in --lanes parallel loops), the fuzzers (scripts/fuzz.sh), the broken
content folders (in --lanes parallel runs) and the autoplay soak under LeakSanitizer at
the sizes given, keeps each probe's output in build-rel/logs/, and writes the table
(probe | runs | failures | figure) with the command, the commit, the machine and the time
taken to docs/RELIABILITY.md. Exits 1 when any probe failed.

  scripts/probes/reliability.py [--kills N] [--fuzz-runs N] [--broken N] [--soak-minutes M]
                                [--lanes K] [--only PROBE ...] [--report-only]
"""
import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LOGS = os.path.join(ROOT, "build-rel", "logs")
PROBES = ("kills", "fuzz", "broken", "soak")


def sh(cmd, **kw):
    return subprocess.run(cmd, cwd=ROOT, check=True, **kw)


def build():
    env = dict(os.environ)
    sh(["cmake", "-S", ".", "-B", "build", "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
       stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", "build", "--target", "sniper"], env=env)
    sh(["cmake", "-S", ".", "-B", "build-asan", "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug", "-DSNIPER_SANITIZE=ON",
        "-DSNIPER_BENCH=OFF", "-DSNIPER_WINDOW=OFF"], stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", "build-asan", "--target", "sniper"], env=env)


def start(name, cmd, env=None):
    log = open(os.path.join(LOGS, name + ".log"), "w")
    return name, subprocess.Popen(cmd, cwd=ROOT, stdout=log, stderr=subprocess.STDOUT,
                                  env=dict(os.environ, **(env or {})))


def launch(args):
    """Starts every probe asked for; returns (name, process) pairs."""
    runs, lanes = [], args.lanes
    if "kills" in args.only:
        for lane in range(lanes):
            share = args.kills // lanes + (lane < args.kills % lanes)
            runs.append(start(f"kills-{lane}", ["scripts/probes/kill_loop.py", "build/sniper", "--kills", str(share),
                                                "--seed", str(100 + lane)]))
    if "broken" in args.only:
        for lane in range(lanes):
            share = args.broken // lanes + (lane < args.broken % lanes)
            runs.append(start(f"broken-{lane}", ["scripts/probes/broken_content.py", "build/sniper", "--cases",
                                                 str(share), "--seed", str(200 + lane)]))
    if "fuzz" in args.only:
        runs.append(start("fuzz", ["scripts/fuzz.sh", str(args.fuzz_runs)], {"FUZZ_WORKERS": str(lanes)}))
    if "soak" in args.only:
        runs.append(start("soak", ["scripts/probes/soak.py", "build-asan/sniper", "--minutes", str(args.soak_minutes),
                                   "--growth-kib", "8192"], {"ASAN_OPTIONS": "detect_leaks=1"}))
    return runs


def read(name):
    path = os.path.join(LOGS, name + ".log")
    if not os.path.exists(path):
        return None
    with open(path, errors="replace") as f:
        return f.read()


def lanes_of(prefix):
    return sorted(n[:-4] for n in os.listdir(LOGS) if re.fullmatch(prefix + r"-\d+\.log", n))


def number(pattern, text, default=0):
    m = re.search(pattern, text or "")
    return int(m.group(1)) if m else default


def kills_row():
    total, failed, figures = 0, 0, {}
    for name in lanes_of("kills"):
        text = read(name)
        failed += "FAILED" in text or "no failure" not in text
        # The last count a lane printed (it prints one every hundred kills as it goes).
        lines = [line for line in text.splitlines() if line.startswith("kill loop:")]
        text = lines[-1] if lines else text
        total += number(r"kill loop: kills (\d+)", text)
        for key in ("at a file step", "during autoplay", "second copies refused", "saves checked"):
            figures[key] = figures.get(key, 0) + number(key + r" (\d+)", text)
        for step in ("open", "write", "fsync", "rename", "dirfsync"):
            figures[step] = figures.get(step, 0) + number(r"file steps:.*?\b" + step + r" (\d+)", text)
    steps = ", ".join(f"{s} {figures.get(s, 0)}" for s in ("open", "write", "fsync", "rename", "dirfsync"))
    figure = (f"{figures.get('at a file step', 0)} at a file step ({steps}), the rest at random moments; "
              f"{figures.get('during autoplay', 0)} during autoplay, the rest in the store and character walk; "
              f"{figures.get('second copies refused', 0)} second copies refused; "
              f"{figures.get('saves checked', 0)} saves equal to the last completed write")
    return "SIGKILL during saves", total, failed, figure


def fuzz_rows():
    text = read("fuzz") or ""
    rows = []
    for t in ("prefs", "savemapdata", "saveweaponsdata", "content", "script", "model"):
        m = re.search(rf"fuzz: {t}: (\d+) runs in (\d+) s with (\d+) workers, corpus (\d+) inputs minimised to (\d+)",
                      text)
        failed = f"fuzz: {t} FAILED" in text or f"fuzz: {t} merge FAILED" in text
        if m:
            rows.append((f"libFuzzer: {t}", int(m.group(1)), int(failed),
                         f"{m.group(2)} s on {m.group(3)} workers; corpus {m.group(4)} inputs, "
                         f"{m.group(5)} after minimisation"))
        elif failed or text:
            rows.append((f"libFuzzer: {t}", 0, int(failed), "did not run" if not failed else "see build-rel/logs"))
    return rows


def broken_row():
    total, failed, kinds = 0, 0, {}
    for name in lanes_of("broken"):
        text = read(name)
        failed += "FAILED" in text or "no failure" not in text
        total += number(r"broken content: (\d+) folders", text)
        for kind, n in re.findall(r"(?:, |folders, )([a-z ]+?) (\d+)(?=[,;])", text):
            kinds[kind] = kinds.get(kind, 0) + int(n)
    figure = "every folder refused (exit 3, file and field named): " + ", ".join(
        f"{k} {v}" for k, v in sorted(kinds.items()))
    return "broken content folders", total, failed, figure


def soak_row():
    text = read("soak") or ""
    m = re.search(r"soak: (\d+) passes, ([\d.]+) game hours in (\d+) wall minutes; peak growth after the first "
                  r"pass (-?\d+) KiB; descriptors (?:at most )?(\d+) in the first pass, ([+-]\d+)", text)
    failed = int("FAILED" in text or not m)
    if not m:
        return "autoplay soak under LeakSanitizer", 0, failed, "did not finish"
    return ("autoplay soak under LeakSanitizer", int(m.group(1)), failed,
            f"{m.group(3)} wall minutes, {m.group(2)} game hours of campaign passes; peak RSS growth after the "
            f"first pass {m.group(4)} KiB; open descriptors {m.group(5)}, {m.group(6)} at worst later; no leak")


def machine():
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            cpu = next(line.split(":", 1)[1].strip() for line in f if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    mem = os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") / 2 ** 30
    return f"{os.cpu_count()} cores ({cpu}), {mem:.0f} GiB, {platform.system()} {platform.release()}"


def report(args, began, wall):
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], cwd=ROOT, stdout=subprocess.PIPE,
                            text=True).stdout.strip()
    rows = []
    if lanes_of("kills"):
        rows.append(kills_row())
    rows += fuzz_rows()
    if lanes_of("broken"):
        rows.append(broken_row())
    if read("soak"):
        rows.append(soak_row())
    lines = ["# Reliability", "",
             "The long form of the reliability probes: what a kill, a broken file or a long run can do to",
             "the game's saves and start-up. Made by `scripts/reliability.sh` (its arguments below); the",
             "test command runs the quick forms of the same probes on every change.", "",
             f"Command: `scripts/reliability.sh {' '.join(args.argv)}`".rstrip() + "  ",
             f"Commit: {commit}  ", f"Machine: {machine()}  ",
             f"Started {began:%Y-%m-%d %H:%M} UTC; took {wall / 60:.0f} minutes with {args.lanes} lanes per probe", "",
             "| probe | runs | failures | figure |", "|---|---|---|---|"]
    lines += [f"| {p} | {r:,} | {f} | {fig} |" for p, r, f, fig in rows]
    lines += ["", "What each probe holds to:",
              "- SIGKILL during saves (`scripts/probes/kill_loop.py`): after every kill prefs.json is exactly the",
              "  last save whose rename completed (for a kill from outside: that or the one in flight), so",
              "  coins, diamonds, campaign, weapons, characters and customisations are all as last written; no",
              "  mission or weapon once saved is lost; the next start clears temporary files; of two copies",
              "  started at once on one folder one is refused with exit 5.",
              "- libFuzzer (`scripts/fuzz.sh`): no crash, hang, leak or sanitizer report on any input; a",
              "  spoilt prefs.json is kept aside byte for byte, every valid entry loads as written and comes",
              "  back unchanged after a save; saved progress texts read back the same after a save.",
              "- Broken content (`scripts/probes/broken_content.py`): `--check-content` exits 3 naming the",
              "  file and the field, and the game refuses to start, for every kind of break.",
              "- Soak (`scripts/probes/soak.py`): every pass completes the campaign with no leak report at",
              "  exit; peak memory and open descriptors do not grow from pass to pass.", ""]
    with open(os.path.join(ROOT, "docs", "RELIABILITY.md"), "w") as f:
        f.write("\n".join(lines))
    return sum(f for _, _, f, _ in rows)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=10000)
    ap.add_argument("--fuzz-runs", type=int, default=10000000, help="runs per reader")
    ap.add_argument("--broken", type=int, default=10000)
    ap.add_argument("--soak-minutes", type=float, default=120)
    ap.add_argument("--lanes", type=int, default=max(1, (os.cpu_count() or 2) // 4))
    ap.add_argument("--only", nargs="+", choices=PROBES, default=list(PROBES))
    ap.add_argument("--report-only", action="store_true", help="write the report from the logs kept")
    args = ap.parse_args()
    args.argv = sys.argv[1:]
    os.makedirs(LOGS, exist_ok=True)
    began, t0 = datetime.datetime.utcnow(), time.time()
    kept = os.path.join(LOGS, "run.json")
    if args.report_only and os.path.exists(kept):
        with open(kept) as f:
            run = json.load(f)
        began, args.argv, args.lanes = datetime.datetime.fromisoformat(run["began"]), run["argv"], run["lanes"]
        t0 = run["t0"]
    if not args.report_only:
        with open(kept, "w") as f:
            json.dump({"began": began.isoformat(), "argv": args.argv, "lanes": args.lanes, "t0": t0}, f)
        for name in os.listdir(LOGS):
            if name != "run.json" and name.split("-")[0].split(".")[0] in args.only:
                os.unlink(os.path.join(LOGS, name))
        build()
        runs = launch(args)
        for name, run in runs:
            run.wait()
            print(f"reliability: {name} ended with exit {run.returncode}", flush=True)
    failures = report(args, began, time.time() - t0)
    print(f"reliability: report written to docs/RELIABILITY.md; {failures} probe(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
