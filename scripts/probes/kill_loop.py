#!/usr/bin/env python3
"""Kill loop: the game is killed with SIGKILL again and again while it saves, and after every
kill prefs.json must hold exactly what the last completed save wrote (or, for a kill from
outside at a random moment, the save that was in flight): coins, diamonds, campaign,
weapons, characters and customisations alike. The game must then start again on the
folder, clearing any temporary file.

Half of the runs are the autoplay bot playing the campaign on one data folder (progress
carries over from kill to kill; a campaign the bot finishes starts over in a fresh folder);
the other half walk the front end from a fresh install (store purchases with coins and
diamonds, a customisation, a character; tests/fixtures/scripts/frontend-walk.txt). Half of
the kills come at a random moment, half at one file step of a save (creating the temporary
file, writing it, syncing it, renaming it over prefs.json, syncing the folder), through a
small preloaded library (save_steps.c) that also records every completed save. Some runs
start a second copy on the same folder at the same moment: one of the two must be refused
(exit 5) and nothing may be torn. Prints the counts; exits 1 on the first broken rule.

  scripts/probes/kill_loop.py SNIPER [--kills N] [--max-delay S] [--seed N] [--second-copy-every K]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import savecheck  # noqa: E402

STEPS = ("open", "write", "fsync", "rename", "dirfsync")
WALK = os.path.join(HERE, "..", "..", "tests", "fixtures", "scripts", "frontend-walk.txt")
REFUSED = 5  # a second copy on a folder in use
REFUSAL_WAIT = 5.0  # seconds a refused second copy may take to start and be refused


class Failure(Exception):
    pass


def build_shim(folder):
    out = os.path.join(folder, "save_steps.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out, os.path.join(HERE, "save_steps.c"), "-ldl"],
                   check=True)
    return out


def read_json(path):
    try:
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8"))
    except FileNotFoundError:
        return None


def differences(disk, wanted):
    """Names what differs between two prefs documents, by what a player would call it."""
    def family(key):
        if key in ("TotalCash",):
            return "coins"
        if key in ("TotalGold",):
            return "diamonds"
        if key.isdigit() or key in ("SelectedWeapon",):
            return "characters"
        if key.startswith(("Buy", "Selected")) and any(c.isdigit() for c in key):
            return "customisations"
        if key == "SaveMapData":
            return "campaign"
        if key == "SaveWeaponsData":
            return "weapons"
        return "settings"
    out = []
    for section in ("ints", "strings"):
        a, b = (disk or {}).get(section, {}), (wanted or {}).get(section, {})
        for key in sorted(set(a) | set(b)):
            if a.get(key) != b.get(key):
                out.append(f"{family(key)} ({key}: on disk {str(a.get(key))[:60]!r}, "
                           f"last save {str(b.get(key))[:60]!r})")
    return out


class Loop:
    def __init__(self, args, root):
        self.args, self.root = args, root
        self.rng = random.Random(args.seed)
        self.shim = build_shim(root)
        self.counts = {"kills": 0, "at a file step": 0, "at a random moment": 0, "during autoplay": 0,
                       "during the menu walk": 0, "second copies refused": 0, "ended by itself": 0,
                       "campaigns finished": 0, "temp files left by a kill": 0, "restarts": 0,
                       "saves checked": 0}
        self.steps = {s: 0 for s in STEPS}
        # Where the loop's time goes (a restart is a start-up of the game and three frames).
        self.seconds = {p: 0.0 for p in ("runs killed", "runs that ended by themselves", "second copies", "checks",
                                         "restarts")}
        self.campaign = self.fresh("campaign")
        # The longest run of each kind (autoplay or not) that ended by itself, seconds.
        self.span = {True: 0.0, False: 0.0}
        self.runs = 0
        self.last = ""

    def fresh(self, name):
        data, record = os.path.join(self.root, name, "data"), os.path.join(self.root, name, "record")
        shutil.rmtree(os.path.join(self.root, name), ignore_errors=True)
        os.makedirs(record)
        return {"data": data, "record": record, "seen": {"missions": set(), "owned": set()}}

    def env(self, folder, step=None, at=None):
        env = dict(os.environ, LD_PRELOAD=self.shim, SNIPER_SAVE_RECORD=folder["record"])
        if step:
            env.update(SNIPER_KILL_STEP=step, SNIPER_KILL_AT=str(at))
        return env

    def command(self, folder, autoplay):
        base = [self.args.sniper, "--headless", "--data-dir", folder["data"], "--seed",
                str(self.rng.randrange(1 << 30))]
        if autoplay:
            return base + ["--autoplay", "--autoplay-tries", "50"]
        return base + ["--script", WALK]

    def run_once(self):
        try:
            self.try_once()
        except Failure as e:
            raise Failure(f"{e} [{self.last}]")

    def try_once(self):
        autoplay = self.rng.random() < 0.5
        folder = self.campaign if autoplay else self.fresh("walk")
        at_step = self.rng.random() < 0.5
        step = self.rng.choice(STEPS) if at_step else None
        # Saves come at most once a frame: a small count lands early, a big one deep in play
        # (the walk saves about twenty times; autoplay about three times a second, and its
        # progress carries over from run to run, so a run need not go deep itself).
        at = self.rng.randint(1, 12 if not autoplay else 30) if at_step else None
        self.runs += 1
        second = self.args.second_copy_every and self.runs % self.args.second_copy_every == 0
        self.last = (f"{'autoplay' if autoplay else 'the menu walk'}, "
                     f"{f'kill at {step} #{at}' if at_step else 'kill at a random moment'}"
                     f"{', a second copy started at once' if second else ''}")
        began = time.monotonic()
        run = subprocess.Popen(self.command(folder, autoplay), env=self.env(folder, step, at),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        other = None
        if second:
            other = subprocess.Popen(self.command(folder, autoplay), env=self.env(folder),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        killed, by_step = self.wait_or_kill(run, at_step, autoplay)
        ran = self.lap(began, "runs killed" if killed else "runs that ended by themselves")
        if not killed and run.returncode == 0:
            self.span[autoplay] = max(self.span[autoplay], ran)
        # A second copy that got the folder (the first died or ended before it looked) may
        # have been ended by us at any moment: its last save may be the one in flight.
        began = time.monotonic()
        exact = other is None or self.settle_second(run, other, killed, autoplay)
        self.lap(began, "second copies")
        by_step = by_step and exact
        began = time.monotonic()
        if not killed:
            self.ended(run, folder, autoplay, exact)
            self.lap(began, "checks")
            return
        self.counts["kills"] += 1
        self.counts["at a file step" if by_step else "at a random moment"] += 1
        self.counts["during autoplay" if autoplay else "during the menu walk"] += 1
        if by_step:
            self.steps[step] += 1
        self.check(folder, exact=by_step)
        temps, _ = savecheck.stray_files(folder["data"])
        self.counts["temp files left by a kill"] += bool(temps)
        self.lap(began, "checks")
        began = time.monotonic()
        self.restart(folder)
        self.lap(began, "restarts")

    def lap(self, began, phase):
        """Adds the seconds since `began` to a phase of the loop; returns them."""
        taken = time.monotonic() - began
        self.seconds[phase] += taken
        return taken

    def moment(self, autoplay):
        """A random moment to kill at: within --max-delay, and within the longest run of
        this kind that ended by itself (a moment after its end would kill nothing)."""
        longest = self.span[autoplay] or self.args.max_delay
        return self.rng.uniform(0.05, min(self.args.max_delay, longest))

    def wait_or_kill(self, run, at_step, autoplay):
        """(died by SIGKILL, the preloaded library's kill at a file step rather than ours)."""
        try:
            run.wait(timeout=self.args.max_delay * 4 if at_step else self.moment(autoplay))
            return run.returncode == -signal.SIGKILL, True
        except subprocess.TimeoutExpired:
            run.send_signal(signal.SIGKILL)
            run.wait()
            return True, False

    def settle_second(self, run, other, killed, autoplay):
        """Waits for the second copy; True when it was refused (so it saved nothing). One
        that got the folder is killed at a random moment of its own."""
        try:
            other.wait(timeout=max(REFUSAL_WAIT, self.moment(autoplay)))
        except subprocess.TimeoutExpired:
            other.send_signal(signal.SIGKILL)
            other.wait()
        err = other.stderr.read().decode(errors="replace")
        other.stderr.close()
        if other.returncode == REFUSED or run.returncode == REFUSED:
            self.counts["second copies refused"] += 1
        elif not killed and run.returncode == 0:
            raise Failure(f"two copies ran on one folder (exits {run.returncode}, {other.returncode}): "
                          f"{err[-1000:]}")
        return other.returncode == REFUSED

    def ended(self, run, folder, autoplay, exact):
        err = run.stderr.read().decode(errors="replace")
        run.stderr.close()
        if run.returncode not in (0, REFUSED):
            raise Failure(f"{'autoplay' if autoplay else 'the menu walk'} exited {run.returncode}: {err[-2000:]}")
        self.counts["ended by itself"] += 1
        self.check(folder, exact=exact, when="after a run that ended by itself")
        if autoplay and run.returncode == 0:
            self.counts["campaigns finished"] += 1
            self.campaign = self.fresh("campaign")

    def restart(self, folder):
        again = subprocess.run([self.args.sniper, "--headless", "--frames", "3", "--data-dir", folder["data"]],
                               env=self.env(folder), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               timeout=120)
        if again.returncode != 0:
            raise Failure(f"restart exited {again.returncode}: {again.stderr.decode(errors='replace')[-2000:]}")
        self.counts["restarts"] += 1
        temps, _ = savecheck.stray_files(folder["data"])
        if temps:
            raise Failure(f"temporary files survive a start: {temps}")
        self.check(folder, exact=True, when="after the restart")

    def check(self, folder, exact, when="after the kill"):
        """prefs.json is the last completed save (exact), or that or the one in flight."""
        try:
            state = savecheck.load(folder["data"])
        except savecheck.BrokenSave as e:
            raise Failure(str(e))
        _, kept = savecheck.stray_files(folder["data"])
        if kept:
            raise Failure(f"a save was kept aside as unreadable: {kept}")
        disk = read_json(os.path.join(folder["data"], "prefs.json"))
        last = read_json(os.path.join(folder["record"], "last.json"))
        pending = read_json(os.path.join(folder["record"], "pending.json"))
        if disk != last:
            if exact or pending is None or disk != pending:
                raise Failure(f"prefs.json {when} is not the last completed save: " +
                              "; ".join(differences(disk, last)[:6]))
            # The save in flight reached the disk before a kill from outside (between its
            # rename and the record of it): from here on it is the last completed save.
            shutil.copyfile(os.path.join(folder["record"], "pending.json"),
                            os.path.join(folder["record"], "last.json"))
        if state is None:
            return
        self.counts["saves checked"] += 1
        seen = folder["seen"]
        for what in ("missions", "owned"):
            lost = seen[what] - state[what]
            if lost:
                raise Failure(f"{what} lost: {sorted(lost)}")
            seen[what] = state[what]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sniper")
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--max-delay", type=float, default=4.0, help="longest run before a random kill, seconds")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--second-copy-every", type=int, default=10,
                    help="every K-th run starts a second copy on the same folder at once (0: never)")
    args = ap.parse_args()
    args.sniper = os.path.abspath(args.sniper)
    root = tempfile.mkdtemp(prefix="sniper-kill-loop-")
    start = time.time()
    loop = Loop(args, root)
    try:
        while loop.counts["kills"] < args.kills:
            before = loop.counts["kills"]
            loop.run_once()
            if loop.counts["kills"] != before and loop.counts["kills"] % 100 == 0:
                print(summary(loop, start, "so far, no failure"), flush=True)
    except Failure as e:
        print(f"kill loop: FAILED after kill {loop.counts['kills']}: {e}")
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(summary(loop, start, "no failure"))
    return 0


def summary(loop, start, verdict):
    steps = ", ".join(f"{k} {v}" for k, v in loop.steps.items())
    return ("kill loop: " + ", ".join(f"{k} {v}" for k, v in loop.counts.items()) +
            f"; file steps: {steps}; {time.time() - start:.0f} s (" +
            ", ".join(f"{k} {v:.0f}" for k, v in loop.seconds.items()) + f"); {verdict}")


if __name__ == "__main__":
    sys.exit(main())
