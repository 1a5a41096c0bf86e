#!/usr/bin/env python3
"""Measures slide.exe under wine against floors under wine, side by side, and prints the table.

Everything runs in a private Xvfb with real input from xdotool, in a wine prefix of the
benchmark's own, so that its wine server serves the benchmark's programs alone. A program's CPU
time under wine is its own process's and the wine server's, which answers its every wait and
message: each figure counts both. Each figure is the median over the runs; within a run the floor
and the game are measured one after the other, in alternating order.

Under wine an SDL2 window that the pointer has entered asks to hear when it leaves, which wine
finds out by polling the pointer every 400 ms (a round trip to the X server) for as long as it
stays in: the floor is measured with the pointer resting in its window, as the game is in every
state after the first.

Under wine no shim can stamp the presents, so the window's picture tells whether a state is the one
meant: taken as each interval begins and as it ends, it must stay the same while the game waits and
change while the clock runs.
"""

import argparse
import hashlib
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from bench import (CLOCK_LEARNING_S, CLOCK_ZONE, EMBLEM, SHUFFLE_BOX, Display, Gestures, fail,
                   markdown_table, now_ns, schedstat_ns, stop)


class Wine:
    """The benchmark's prefix and its wine server, kept running for the whole benchmark. The
    session that the server's first program starts (wine's desktop among it) takes the display it
    finds then, and every later window of the session goes there: so it is started in the
    benchmark's own display, whatever display the shell has or lacks."""

    def __init__(self, runner, prefix, display):
        self.runner = runner
        self.prefix = prefix
        self.env = dict(display.env, WINEPREFIX=prefix)
        subprocess.run([runner, "--keep-server"], env=self.env, check=True, timeout=120)

    def processes(self):
        """The prefix's processes by pid, each with the name its executable goes by."""
        found = {}
        marker = ("WINEPREFIX=%s" % self.prefix).encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as environ:
                    if marker not in environ.read().split(b"\0"):
                        continue
                with open("/proc/%s/comm" % entry) as comm:
                    found[int(entry)] = comm.read().strip()
            except (FileNotFoundError, ProcessLookupError, PermissionError):
                continue
        return found

    def server(self):
        servers = [pid for pid, name in self.processes().items() if name.startswith("wineserver")]
        if len(servers) != 1:
            fail("the prefix has %d wine servers, not one" % len(servers))
        return servers[0]


class Share:
    """CPU time of a process and of the wine server, and of the prefix's other processes (wine's
    desktop and services), as shares of one core over an interval. With no process, the server
    alone."""

    def __init__(self, wine, pid=None):
        self.wine = wine
        self.pid = pid

    def sample(self):
        server = self.wine.server()
        others = {p: schedstat_ns(p) for p in self.wine.processes() if p not in (self.pid, server)}
        own = schedstat_ns(self.pid) if self.pid is not None else 0
        return own, schedstat_ns(server), others, now_ns()

    def over(self, seconds):
        own0, server0, others0, wall0 = self.sample()
        time.sleep(seconds)
        own1, server1, others1, wall1 = self.sample()
        wall = wall1 - wall0
        # One that started meanwhile spent all its time in the interval; one that ended is lost.
        others = sum(others1[p] - others0.get(p, 0) for p in others1)
        return {"own": 100.0 * (own1 - own0) / wall, "server": 100.0 * (server1 - server0) / wall,
                "others": 100.0 * others / wall}


def together(figures):
    return figures["own"] + figures["server"]


class Program(Gestures):
    """A Windows program under wine, with a window of the given title."""

    def __init__(self, wine, display, executable, title):
        self.display = display
        self.wine = wine
        # scripts/wine execs wine's loader, which becomes the Windows program: one process.
        self.process = subprocess.Popen([wine.runner, executable],
                                        env=dict(display.env, WINEPREFIX=wine.prefix),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        self.pid = self.process.pid
        self.window = display.find_window(self.pid, title)
        if self.window is None:
            stop(self.process)
            fail("no window of %s found: %s" % (executable, self.process.stderr.read().strip()))

    def picture(self):
        shot = subprocess.run(["import", "-window", self.window, "rgb:-"], env=self.display.env,
                              capture_output=True, check=True, timeout=20).stdout
        return hashlib.sha256(shot).hexdigest()

    def waiting(self, seconds, changes=False, what="the window"):
        """The share over `seconds`; the picture must change over them, or must not."""
        before = self.picture()
        figures = Share(self.wine, self.pid).over(seconds)
        changed = self.picture() != before
        if changed != changes:
            fail("%s %s while it was measured" % (what, "stood still" if changes else "changed"))
        return figures

    def finish(self, keys):
        # A new window under wine has no keyboard focus until it is clicked; each program here has
        # been clicked before it is ended.
        for key in keys:
            self.xdo("key", key)
            time.sleep(0.3)
        try:
            _, err = self.process.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            self.kill()
            fail("process %d did not end on %s" % (self.pid, "+".join(keys)))
        if self.process.returncode != 0:
            fail("process %d ended with status %d: %s" % (self.pid, self.process.returncode,
                                                           err.strip()))

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


# A place on the desktop, off the board window and the menu bar, where a press does nothing.
RESTING_PLACE = (560, 320)


def run_floor(tools, wine, display, args):
    program = Program(wine, display, tools["floor"], "floor")
    try:
        time.sleep(args.settle)
        figures = {"untouched": program.waiting(args.idle_seconds, what="the floor's window")}
        # A click presents again and gives the window the keyboard, for the Escape that ends it.
        program.click(RESTING_PLACE)
        time.sleep(args.settle)
        figures["idle"] = program.waiting(args.idle_seconds, what="the floor's window")
        program.finish(("Escape",))
    finally:
        program.kill()
    # Between programs: what the wine server costs by itself, with nothing to serve.
    time.sleep(args.settle)
    figures["alone"] = Share(wine).over(args.idle_seconds)
    tick = subprocess.Popen([wine.runner, tools["tick"]],
                            env=dict(display.env, WINEPREFIX=wine.prefix),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(args.settle)
        figures["tick"] = Share(wine, tick.pid).over(args.idle_seconds)
    finally:
        stop(tick)
    return figures


def run_slide(tools, wine, display, args):
    program = Program(wine, display, tools["slide"], "SLIDE")
    try:
        figures = {}
        time.sleep(args.settle)
        figures["untouched"] = program.waiting(args.idle_seconds)
        program.move(RESTING_PLACE)
        time.sleep(args.settle)
        figures["idle"] = program.waiting(args.idle_seconds)

        # The shuffle box's click gives the window the keyboard too, and a key ends the shuffle.
        program.click(SHUFFLE_BOX)
        time.sleep(0.5)
        program.xdo("key", "x")
        time.sleep(args.settle)
        figures["armed"] = program.waiting(args.idle_seconds)

        # The first press near the board after a shuffle starts the clock. The host learns its
        # period from its first three ticks, waking every hundredth meanwhile; the row is the clock
        # as it runs from then on.
        program.click(CLOCK_ZONE)
        time.sleep(max(args.settle, CLOCK_LEARNING_S))
        figures["clock"] = program.waiting(args.idle_seconds, changes=True, what="the clock")

        before = program.picture()
        program.move(EMBLEM)
        time.sleep(0.05)
        program.xdo("mousedown", "1")
        time.sleep(args.settle)
        if program.picture() == before:
            fail("the File menu did not open")
        figures["file_menu"] = program.waiting(args.idle_seconds)
        program.xdo("mouseup", "1")
        time.sleep(0.3)

        program.click(SHUFFLE_BOX)
        time.sleep(0.5)
        program.move(EMBLEM)
        time.sleep(0.05)
        program.xdo("mousedown", "1")
        time.sleep(args.settle)
        figures["special_menu"] = program.waiting(args.idle_seconds,
                                                  what="the shuffle behind the Special menu")
        program.xdo("mouseup", "1")
        time.sleep(0.3)
        # The first Escape ends the shuffle, the second the program.
        program.finish(("Escape", "Escape"))
        return figures
    finally:
        program.kill()


def stripped_mb(strip, executable, workdir):
    """The size of slide.exe as the zip carries it, stripped."""
    copy = os.path.join(workdir, "slide.exe")
    subprocess.run([strip, "-o", copy, executable], check=True, timeout=60)
    return os.path.getsize(copy) / 1e6


STATES = (("untouched", "no game, pointer not yet in the window", "untouched"),
          ("idle", "no game, pointer resting in the window", "idle"),
          ("armed", "game armed", "idle"),
          ("clock", "clock running", "tick"),
          ("file_menu", "File menu held open", "idle"),
          ("special_menu", "Special menu held open", "idle"))
# Waiting, the game and the server together cost no more than the floor and the server do; with
# the clock running, at most this share of a core.
WAITING_LIMIT = 0.1
CLOCK_LIMIT = 3.0


def table(slide, floor, size):
    def med(runs, key, how):
        return statistics.median(how(run[key]) for run in runs)

    rows = [("slide.exe, stripped (MB)", "%.2f" % size, "", "", "", "", "", "≤ 4",
             "yes" if size <= 4 else "NO")]
    for key, label, base in STATES:
        own = med(slide, key, lambda f: f["own"])
        both = med(slide, key, together)
        extra = statistics.median(together(s[key]) - together(f[base])
                                  for s, f in zip(slide, floor))
        if key == "clock":
            budget, met = "≤ %g %%" % CLOCK_LIMIT, both <= CLOCK_LIMIT
        else:
            budget, met = "≤ floor + %g" % WAITING_LIMIT, extra <= WAITING_LIMIT
        rows.append(("CPU, %s (%% of a core)" % label, "%.3f" % own,
                     "%.3f" % med(slide, key, lambda f: f["server"]), "%.3f" % both,
                     "%.3f" % med(floor, base, together),
                     "tick" if base == "tick" else "C++ floor", "%+.3f" % extra, budget,
                     "yes" if met else "NO"))
    rows.append(("CPU, the wine server alone (% of a core)", "", "", "",
                 "%.3f" % med(floor, "alone", lambda f: f["server"]), "no program", "", "",
                 "yes"))
    header = ("figure", "slide.exe", "wineserver", "together", "floor", "floor is", "vs floor",
              "budget", "met")
    return markdown_table(header, rows), all(r[-1] == "yes" for r in rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the Windows build folder")
    parser.add_argument("--wine", required=True, help="scripts/wine")
    parser.add_argument("--prefix", required=True, help="the benchmark's wine prefix")
    parser.add_argument("--strip", required=True, help="the MinGW strip")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds each state is left alone before it is measured")
    args = parser.parse_args()

    tools = {
        "slide": os.path.join(args.build, "slide.exe"),
        "floor": os.path.join(args.build, "bench", "bench_floor.exe"),
        "tick": os.path.join(args.build, "bench", "bench_tick.exe"),
    }
    for path in tools.values():
        if not os.access(path, os.R_OK):
            fail("missing %s: build first" % path)

    signal.signal(signal.SIGTERM, lambda *_: fail("stopped"))
    display = Display()
    slide, floor = [], []
    try:
        wine = Wine(args.wine, args.prefix, display)
        with tempfile.TemporaryDirectory(prefix="slide-bench-wine-") as workdir:
            size = stripped_mb(args.strip, tools["slide"], workdir)
            for run in range(args.runs):
                order = [(run_floor, floor), (run_slide, slide)]
                if run % 2 == 1:
                    order.reverse()
                for measure, into in order:
                    into.append(measure(tools, wine, display, args))
                s, f = slide[-1], floor[-1]
                print("run %d/%d: slide.exe %s %%, with the server %s %% (floor %.3f, tick %.3f, "
                      "server alone %.3f %%)"
                      % (run + 1, args.runs, " ".join("%.3f" % s[key]["own"] for key, *_ in STATES),
                         " ".join("%.3f" % together(s[key]) for key, *_ in STATES),
                         together(f["idle"]), together(f["tick"]), f["alone"]["server"]),
                      flush=True)
    finally:
        display.close()

    text, met = table(slide, floor, size)
    print()
    print("Medians of %d runs under wine on %d cores, in Xvfb with input from xdotool: the "
          "program's process, the wine server, and both together beside the floor's together:"
          % (args.runs, len(os.sched_getaffinity(0))))
    print(text)
    print()
    print("The floor of the waiting rows is the C++ floor, bench/sdl_floor.cpp built for Windows; "
          "the clock's is a Windows process that does nothing but wake 100 times a second.")
    print("The prefix's other processes (wine's desktop and services) took at most %.3f %% of "
          "a core in any interval." % max(r[k]["others"] for r in slide + floor for k in r))
    print("Every budget met." if met else "Some budget is NOT met.")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
