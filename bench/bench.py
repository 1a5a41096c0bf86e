#!/usr/bin/env python3
"""Measures the game against the floor, side by side, and prints the table.

Every program runs in a private Xvfb display with real input from xdotool. Each figure is the
median over the runs; within a run the floor and the game are measured one after the other, in
alternating order, so that a slow moment of a shared machine falls on both. The Wayland rows run
both on weston, nested in the same display as one X window.
"""

import argparse
import os
import random
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

NS_PER_MS = 1_000_000
# How long after its start a running clock is measured: its first three ticks and a margin.
CLOCK_LEARNING_S = 4.0

# The emulated screen is drawn at twice its size in the 1280x800 window it starts with; the
# middle of emulated pixel (x, y) is window pixel (2x + 1, 2y + 1).


def window_xy(x, y):
    return 2 * x + 1, 2 * y + 1


# Places on the emulated screen.
SHUFFLE_BOX = (262, 120)  # the left box of the board window's title bar
CLOCK_ZONE = (262, 152)  # beside the board, off every tile: starts the clock, slides nothing
EMBLEM = (22, 8)  # opens the File menu, or the Special menu during a shuffle


# A point inside board cell (c, r): column c and row r count from 1, and 0 or 5 lie beside the
# board.
def cell(c, r):
    return (262 + 16 * c, 152 + 16 * r)


# The empty cell starts at (4, 4): clicking (4, 3) and (4, 4) in turn slides one tile back and
# forth, so that every click slides.
LATENCY_TARGETS = (cell(4, 3), cell(4, 4))
# The two cells those clicks change, left, top, width and height on the emulated screen.
LATENCY_CELLS = (320, 192, 16, 32)


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def fail(message):
    raise SystemExit("bench: " + message)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Display:
    """A private Xvfb, on whichever display number is free."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    fail("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)

    def find_window(self, pid, title):
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--all", "--pid", str(pid), "--name", "^%s$" % title],
            env=self.env, capture_output=True, text=True, timeout=20)
        windows = found.stdout.split()
        return windows[0] if found.returncode == 0 and windows else None

    def pointer_to(self, window, x, y):
        return ["mousemove", "--window", window, str(x), str(y)]

    def close(self):
        stop(self.process)


class Compositor:
    """weston in the display, in an X window a little smaller than the screen: weston follows the
    X pointer by its relative motion and takes its place as it is only when the pointer enters its
    window. Its scene graph, read through its debug interface, tells where a window is. No screen
    saver and no animations."""

    WIDTH, HEIGHT = 1500, 1150

    def __init__(self, display, workdir):
        self.display = display
        os.mkdir(workdir)
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(workdir, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[core]\nidle-time=0\n[shell]\nlocking=false\npanel-position=none\n"
                      "animation=none\nclose-animation=none\nstartup-animation=none\n"
                      "focus-animation=none\n")
        socket = "wayland-slide-bench"
        self.env = dict(display.env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket,
                        SDL_VIDEODRIVER="wayland")
        self.process = subprocess.Popen(
            ["weston", "--config=" + config, "--backend=x11-backend.so", "--use-pixman",
             "--socket=" + socket, "--width=%d" % self.WIDTH, "--height=%d" % self.HEIGHT,
             "--debug"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while "Output 0" not in self.scene_graph():
            if self.process.poll() is not None:
                fail("weston ended at start")
            if time.monotonic() > deadline:
                fail("weston did not answer in 20 s")
            time.sleep(0.1)
        self.x_window = subprocess.run(
            ["xdotool", "search", "--class", "^Weston Compositor$"], env=self.env,
            capture_output=True, text=True, check=True, timeout=10).stdout.split()[0]
        # An X program closed before leaves the keyboard's focus nowhere; weston must have it before
        # it gives it to a window of its own.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.x_window], env=self.env,
                       check=True, timeout=10)
        # weston's window is at the top left of the screen; out of it and back in.
        for x, y in ((self.WIDTH + 10, self.HEIGHT + 10), (self.WIDTH - 1, self.HEIGHT - 1)):
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.env, check=True,
                           timeout=10)

    def scene_graph(self):
        return subprocess.run(["weston-debug", "scene-graph"], env=self.env, capture_output=True,
                              text=True, timeout=10).stdout

    def find_window(self, pid, title):
        """The top left corner of the window's contents, in the screen's pixels."""
        pattern = re.compile(r"PID %d, .*top-level window '%s' .*\n\s*position: \((-?\d+), (-?\d+)\)"
                             % (pid, re.escape(title)))
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            found = pattern.search(self.scene_graph())
            if found:
                return int(found.group(1)), int(found.group(2))
            time.sleep(0.05)
        return None

    def pointer_to(self, window, x, y):
        return ["mousemove", str(window[0] + x), str(window[1] + y)]

    def close(self):
        stop(self.process)


class Gestures:
    """What a player does to a program's window, through xdotool: each program has `display` and
    `window`."""

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.display.env, check=True, timeout=10)

    def move(self, place):
        self.xdo(*self.display.pointer_to(self.window, *window_xy(*place)))

    def click(self, place):
        self.move(place)
        time.sleep(0.05)
        self.xdo("click", "1")


class Program(Gestures):
    """A program started through the launcher with the present shim preloaded."""

    def __init__(self, tools, display, executable, title, workdir, capture=False, env=None,
                 args=()):
        self.display = display
        self.log = os.path.join(workdir, "log-%d" % now_ns())
        env = dict(display.env, SLIDE_BENCH_LOG=self.log, **(env or {}))
        self.process = subprocess.Popen(
            [tools["launch"], tools["shim"], executable, *args], env=env,
            stdout=subprocess.PIPE if capture else subprocess.DEVNULL, stderr=subprocess.PIPE,
            text=True)
        self.pid = self.process.pid
        self.window = None
        first = self.wait_for(lambda ev: self.presents(ev), 1, timeout=20)
        self.first_present = first
        self.window = display.find_window(self.pid, title)
        if self.window is None:
            fail("no window of %s found" % executable)

    def events(self):
        lines = []
        try:
            with open(self.log) as log:
                lines = log.read().splitlines()
        except FileNotFoundError:
            pass
        return [line.split() for line in lines if line.endswith(tuple("0123456789"))]

    def presents(self, events=None):
        return [int(e[1]) for e in (self.events() if events is None else events) if e[0] == "P"]

    def launch_ns(self):
        for e in self.events():
            if e[0] == "L":
                return int(e[1])
        fail("the launcher left no time")

    def wait_for(self, pick, count, timeout):
        """Polls the log until pick(events) holds `count` items; returns the last of them."""
        deadline = time.monotonic() + timeout
        while True:
            items = pick(self.events())
            if len(items) >= count:
                return items[count - 1]
            if self.process.poll() is not None:
                fail("%d ended early: %s" % (self.pid, self.process.stderr.read().strip()))
            if time.monotonic() > deadline:
                fail("timed out waiting on process %d" % self.pid)
            time.sleep(0.001)

    def status_kib(self, field):
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        fail("no %s for process %d" % (field, self.pid))

    def cpu_ns(self):
        return schedstat_ns(self.pid)

    def idle_percent(self, seconds):
        """CPU time as a share of one core over `seconds`, and the frames presented meanwhile."""
        presented = len(self.presents())
        cpu0, wall0 = self.cpu_ns(), now_ns()
        time.sleep(seconds)
        cpu1, wall1 = self.cpu_ns(), now_ns()
        return 100.0 * (cpu1 - cpu0) / (wall1 - wall0), len(self.presents()) - presented

    def finish(self, keys=("Escape",), timeout=10):
        for key in keys:
            self.xdo("key", key)
            time.sleep(0.3)
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            fail("process %d did not end on %s" % (self.pid, "+".join(keys)))
        if self.process.returncode != 0:
            fail("process %d ended with status %d: %s" % (self.pid, self.process.returncode,
                                                           err.strip()))
        return out

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


def startup(program):
    return (program.first_present - program.launch_ns()) / NS_PER_MS


# SDL has a window surface on Wayland only through the accelerated framebuffer: the floor, which
# draws in one, draws there only with it.
FLOOR_ON_WAYLAND = {"SDL_FRAMEBUFFER_ACCELERATION": "1"}


# The peer on Wayland: another sliding-tile game, Debian's, drawn by GTK in shared memory as the game
# draws, its window decorated by GTK itself. Without a session bus GTK's accessibility bridge would
# look for one at every start; the game has none either.
PEER = "/usr/games/sgt-fifteen"
PEER_TITLE = "Fifteen"
PEER_ENV = {"GDK_BACKEND": "wayland", "NO_AT_BRIDGE": "1", "SLIDE_BENCH_FIRST_SURFACE": "1"}
# Its own start is a random board; this one has the gap at the bottom right, as the game's has, and
# three tiles turned round in the top row so that sliding back never completes it.
PEER_ARGS = ("4x4:2,3,1,4,5,6,7,8,9,10,11,12,13,14,15,0",)
# The side of its tiles at its start size. weston repaints the whole window under every press, at a
# cost that grows with its area, so the peer is clicked a second time with tiles of this side: its
# window, 1026 x 1127 with GTK's shadow, as weston draws it, has the area of the game's, 1328 x 872
# with libdecor's title bar and shadow. It reads its tiles' side from FIFTEEN_TILESIZE.
PEER_TILE = 48
PEER_TILE_AT_GAMES_AREA = 195


def peer_board(tile):
    """Where the peer's top left tile lies in its window, in GTK's default theme: inside GTK's
    shadow, below its title and menu bars, and a margin of half a tile."""
    return 26 + tile // 2, 86 + tile // 2


def startups(tools, display, workdir, launches, floor_env=None, peer=False):
    """Start-up of each, the median of several launches in alternating order: one launch is at the
    mercy of whatever else the machine is doing at that moment."""
    samples = {"floor": [], "floor_c": [], "slide": []}
    programs = [("floor", tools["floor"], "floor", floor_env),
                ("floor_c", tools["floor_c"], "floor", floor_env),
                ("slide", tools["slide"], "SLIDE", None)]
    if peer:
        samples["peer"] = []
        programs.append(("peer", PEER, PEER_TITLE, PEER_ENV))
    for i in range(launches):
        for name, executable, title, env in programs if i % 2 == 0 else programs[::-1]:
            program = Program(tools, display, executable, title, workdir, env=env,
                              args=PEER_ARGS if name == "peer" else ())
            samples[name].append(startup(program))
            program.kill()
            # The server and the kernel take a moment to clear away a program that was killed;
            # the next one starts when they are done.
            time.sleep(0.3)
    return {name: statistics.median(values) for name, values in samples.items()}


def mapping_kib(pid):
    """Resident KiB by what is mapped: each file by its name, and the heap, the stacks and the
    anonymous mappings by kind, which is where a figure above the floor's is looked for."""
    by_name = {}
    name = None
    with open("/proc/%d/smaps" % pid) as smaps:
        for line in smaps:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                path = fields[5] if len(fields) > 5 else ""
                if path.startswith("/"):
                    name = os.path.basename(path)
                elif path.startswith("[stack"):
                    name = "[stacks]"
                elif path.startswith("["):
                    name = path
                else:
                    name = "[anonymous]"
            elif fields[0] == "Rss:" and name is not None:
                by_name[name] = by_name.get(name, 0) + int(fields[1])
    return by_name


def memory(program, settle):
    figures = {}
    rest = program.first_present / 1e9 + settle - now_ns() / 1e9
    if rest > 0:
        time.sleep(rest)
    figures["peak"] = program.status_kib("VmHWM") / 1024
    figures["steady"] = program.status_kib("VmRSS") / 1024
    figures["maps"] = mapping_kib(program.pid)
    return figures


def session_peak(program, figures):
    """The peak resident set over the whole session so far, in MiB, and where the memory lies then:
    after the clicks, keys, menus and beeps it has had, where the first second's figure has seen
    only the start."""
    figures["session_peak"] = program.status_kib("VmHWM") / 1024
    figures["session_maps"] = mapping_kib(program.pid)


def mapping_breakdown(slide, floor, floor_c, key="maps", shown=12):
    """The mappings that hold the most, game beside the C++ floor and the C floor, as medians over
    the runs."""
    names = set()
    for run in slide + floor + floor_c:
        names.update(run[key])

    def med(runs, name):
        return statistics.median(run[key].get(name, 0) for run in runs) / 1024

    ranked = sorted(names, key=lambda n: -max(med(slide, n), med(floor, n)))
    lines = ["| mapping | slide (MiB) | C++ floor (MiB) | C floor (MiB) | slide − C++ floor |",
             "|---|---|---|---|---|"]
    for name in ranked[:shown]:
        game, base, base_c = med(slide, name), med(floor, name), med(floor_c, name)
        lines.append("| %s | %.2f | %.2f | %.2f | %+.2f |" % (name, game, base, base_c, game - base))
    rest = [sum(med(runs, n) for n in ranked[shown:]) for runs in (slide, floor, floor_c)]
    lines.append("| everything else | %.2f | %.2f | %.2f | %+.2f |"
                 % (rest[0], rest[1], rest[2], rest[0] - rest[1]))
    return "\n".join(lines)


def latency(program, clicks):
    """From a press's arrival at the X server to the next present, for each click."""
    results = []
    for i in range(clicks):
        program.move(LATENCY_TARGETS[i % 2])
        time.sleep(0.03 + random.uniform(0, 0.04))
        seen = len(program.events())
        program.xdo("click", "1")

        def after_press(events):
            fresh = events[seen:]
            for j, e in enumerate(fresh):
                if e[0] == "B":
                    return [(e, p) for p in fresh[j + 1:] if p[0] == "P"]
            return []

        press, present = program.wait_for(after_press, 1, timeout=5)
        server_ms, read_ns = int(press[1]), int(press[2])
        # The server's 32-bit millisecond clock is the monotonic clock; unwrap it by the time the
        # program read the press, which is later and close.
        read_ms = read_ns // NS_PER_MS
        behind = (read_ms - server_ms) % (1 << 32)
        if behind > 1000:
            fail("the X server's clock is not the monotonic clock (%d ms apart)" % behind)
        arrival_ns = (read_ms - behind) * NS_PER_MS
        results.append((int(present[1]) - arrival_ns) / NS_PER_MS)
        time.sleep(0.05)
    return statistics.median(results), max(results)


def wayland_clicks(tools, program, targets, clicks):
    """From a press's arrival at the X server to the first picture weston shows that differs where
    the click changes it, for each click: `targets` are where to press and what changes, in the
    window's pixels."""
    compositor = program.display
    x, y = program.window
    spots = ["%d,%d,%d,%d,%d,%d" % (x + px, y + py, x + left, y + top, width, height)
             for (px, py), (left, top, width, height) in targets]
    out = subprocess.run([tools["wayland_clicks"], compositor.x_window, str(clicks), *spots],
                         env=compositor.env, capture_output=True, text=True, timeout=10 + 3 * clicks)
    if out.returncode != 0:
        fail("clicks on Wayland: " + out.stderr.strip())
    results = [float(line) for line in out.stdout.split()]
    return statistics.median(results), max(results)


def game_targets():
    """The latency clicks in the game's window, and the floor's, which has the same size."""
    left, top, width, height = LATENCY_CELLS
    watched = (*window_xy(left, top), 2 * width, 2 * height)
    return [(window_xy(*place), watched) for place in LATENCY_TARGETS]


def peer_targets(tile):
    """The same clicks on the peer's board: cells (4, 3) and (4, 4), one tile back and forth."""
    board_x, board_y = peer_board(tile)
    left, top = board_x + 3 * tile, board_y + 2 * tile
    watched = (left, top, tile, 2 * tile)
    return [((left + tile // 2, top + tile // 2 + row * tile), watched) for row in (0, 1)]


def hovering(tools, program, args):
    """CPU share while a 1000 Hz mouse circles over the window with no button held."""
    # The window's top left is the root's: Xvfb runs no window manager to place it.
    hover = subprocess.Popen([tools["hover"], str(args.idle_seconds + 2 * args.settle), "800",
                              "300"], env=program.display.env)
    try:
        time.sleep(args.settle)
        share, _ = program.idle_percent(args.idle_seconds)
    finally:
        hover.wait(timeout=args.idle_seconds + 10)
    if hover.returncode != 0:
        fail("the hovering mouse failed")
    return share


def schedstat_ns(pid):
    total = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:
            pass
    return total


def run_tick(tools, args):
    """The floor of the clock figure: a process that only wakes a hundred times a second."""
    process = subprocess.Popen([tools["tick"]])
    try:
        time.sleep(args.settle)
        cpu0, wall0 = schedstat_ns(process.pid), now_ns()
        time.sleep(args.idle_seconds)
        cpu1, wall1 = schedstat_ns(process.pid), now_ns()
    finally:
        process.terminate()
        process.wait(timeout=5)
    return 100.0 * (cpu1 - cpu0) / (wall1 - wall0)


def run_floor(tools, display, workdir, args, wayland=False):
    program = Program(tools, display, tools["floor"], "floor", workdir,
                      env=FLOOR_ON_WAYLAND if wayland else None)
    try:
        figures = memory(program, args.settle)
        figures["idle"], _ = program.idle_percent(args.idle_seconds)
        figures["hover"] = hovering(tools, program, args)
        if wayland:
            figures["latency"], figures["worst"] = wayland_clicks(tools, program, game_targets(),
                                                                  args.clicks)
            session_peak(program, figures)
            program.finish()
            return figures
        figures["latency"], figures["worst"] = latency(program, args.clicks)
        session_peak(program, figures)
        program.finish()
        figures["tick"] = run_tick(tools, args)
        return figures
    finally:
        program.kill()


def run_floor_c(tools, display, workdir, args, wayland=False):
    """The floor as a C program, for memory: at its first second, and after the C++ floor's
    session of hovering and clicks."""
    program = Program(tools, display, tools["floor_c"], "floor", workdir,
                      env=FLOOR_ON_WAYLAND if wayland else None)
    try:
        figures = memory(program, args.settle)
        figures["hover"] = hovering(tools, program, args)
        if wayland:
            wayland_clicks(tools, program, game_targets(), args.clicks)
        else:
            latency(program, args.clicks)
        session_peak(program, figures)
        program.finish()
        return figures
    finally:
        program.kill()


def run_peer(tools, display, workdir, args):
    program = Program(tools, display, PEER, PEER_TITLE, workdir, env=PEER_ENV, args=PEER_ARGS)
    try:
        figures = memory(program, args.settle)
        figures["idle"], _ = program.idle_percent(args.idle_seconds)
        figures["latency"], figures["worst"] = wayland_clicks(tools, program,
                                                              peer_targets(PEER_TILE), args.clicks)
        session_peak(program, figures)
        return figures
    finally:
        program.kill()


def run_peer_at_games_area(tools, display, workdir, args):
    env = dict(PEER_ENV, FIFTEEN_TILESIZE=str(PEER_TILE_AT_GAMES_AREA))
    program = Program(tools, display, PEER, PEER_TITLE, workdir, env=env, args=PEER_ARGS)
    try:
        median_ms, worst = wayland_clicks(tools, program, peer_targets(PEER_TILE_AT_GAMES_AREA),
                                          args.clicks)
        return {"latency": median_ms, "worst": worst}
    finally:
        program.kill()


def run_slide(tools, display, workdir, args, wayland=False):
    program = Program(tools, display, tools["slide"], "SLIDE", workdir)
    try:
        figures = memory(program, args.settle)
        figures["idle"], _ = program.idle_percent(args.idle_seconds)
        if wayland:
            figures["latency"], figures["worst"] = wayland_clicks(tools, program, game_targets(),
                                                                  args.clicks)
        else:
            figures["latency"], figures["worst"] = latency(program, args.clicks)

        figures["hover"] = hovering(tools, program, args)

        program.click(SHUFFLE_BOX)
        time.sleep(0.5)
        program.xdo("key", "x")
        time.sleep(args.settle)
        figures["armed"], _ = program.idle_percent(args.idle_seconds)

        program.click(CLOCK_ZONE)
        # The host learns the clock's period from its first three ticks, waking every hundredth
        # meanwhile; the row is the clock as it runs from then on.
        time.sleep(max(args.settle, CLOCK_LEARNING_S))
        figures["clock"], shown = program.idle_percent(args.idle_seconds)
        if shown < args.idle_seconds / 2:
            fail("the clock did not run (%d frames in %g s)" % (shown, args.idle_seconds))

        before = len(program.presents())
        program.move(EMBLEM)
        time.sleep(0.05)
        program.xdo("mousedown", "1")
        program.wait_for(lambda ev: program.presents(ev), before + 1, timeout=5)
        time.sleep(args.settle)
        figures["file_menu"], _ = program.idle_percent(args.idle_seconds)
        program.xdo("mouseup", "1")
        time.sleep(0.3)

        program.click(SHUFFLE_BOX)
        time.sleep(0.5)
        program.move(EMBLEM)
        time.sleep(0.05)
        program.xdo("mousedown", "1")
        time.sleep(args.settle)
        figures["special_menu"], shown = program.idle_percent(args.idle_seconds)
        if shown > 1:
            fail("the shuffle went on with the Special menu open (%d frames)" % shown)
        program.xdo("mouseup", "1")
        time.sleep(0.3)
        session_peak(program, figures)
        # The first Escape ends the shuffle, the second the program.
        program.finish(keys=("Escape", "Escape"))
        return figures
    finally:
        program.kill()


def run_slide_with_sound(tools, display, workdir, args):
    """Xvfb has no sound card, so the bell is silent there; SDL's dummy sound driver stands in for
    one. Its audio thread runs for as long as a device is open, as a real one's does."""
    program = Program(tools, display, tools["slide"], "SLIDE", workdir,
                      env={"SDL_AUDIODRIVER": "dummy"})
    try:
        # The shuffle starts with a beep, and a key ends it.
        program.click(SHUFFLE_BOX)
        time.sleep(0.5)
        program.xdo("key", "x")
        time.sleep(args.settle)
        figures = {}
        figures["armed_sound"], _ = program.idle_percent(args.idle_seconds)
        program.finish()
        return figures
    finally:
        program.kill()


def parse_counts(text):
    words = text.split()
    values = dict(zip(words[0::2], words[1::2]))
    seconds = float(values["seconds"])
    return int(values["steps"]) / seconds, int(values["moves"]) / seconds


def run_shuffle_window(tools, display, workdir, args):
    program = Program(tools, display, tools["shuffle_window"], "SLIDE", workdir, capture=True)
    try:
        time.sleep(0.3)
        program.click(SHUFFLE_BOX)
        time.sleep(args.shuffle_seconds)
        out = program.finish(keys=("Escape", "Escape"))
        steps, moves = parse_counts(out)
        return {"window_steps": steps, "window_moves": moves}
    finally:
        program.kill()


def run_shuffle_memory(tools, args):
    out = subprocess.run([tools["shuffle_memory"], str(args.shuffle_seconds)], check=True,
                         capture_output=True, text=True, timeout=60).stdout
    steps, moves = parse_counts(out)
    return {"memory_steps": steps, "memory_moves": moves}


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def spread(runs, key, digits):
    values = [run[key] for run in runs]
    return "%.*f–%.*f" % (digits, min(values), digits, max(values))


# The floors, as the tables name them.
CXX_FLOOR = "C++ floor"
C_FLOOR = "C floor"
TICK = "tick"
WL_CXX_FLOOR = "C++ floor, accelerated"
WL_C_FLOOR = "C floor, accelerated"
PEER_NAME = "peer"
PEER_AREA = "peer at the game's area"


def table(slide, floor, floor_c, shuffle, wl_slide, wl_floor, wl_floor_c, wl_peer, wl_peer_area,
          args):
    def paired(key, how, base=floor, game=slide):
        return statistics.median(how(s[key], f[key]) for s, f in zip(game, base))

    rows = []

    def row(figure, game, base, against, relation, budget, met):
        rows.append((figure, game, base, against, relation, budget, "yes" if met else "NO"))

    startup_ratio = paired("startup", lambda s, f: s / f)
    row("start-up to first frame (ms)", "%.1f" % median(slide, "startup"),
        "%.1f" % median(floor, "startup"), CXX_FLOOR, "× %.2f" % startup_ratio, "≤ 0.9 × floor",
        startup_ratio <= 0.9)
    row("start-up to first frame (ms)", "%.1f" % median(slide, "startup"),
        "%.1f" % median(floor_c, "startup"), C_FLOOR,
        "× %.2f" % paired("startup", lambda s, f: s / f, floor_c), "", True)
    # Memory beside both floors: the C++ floor's figure less the C floor's is the C++ runtime's share.
    for key, label, budget in (("peak", "peak resident set, first second (MiB)", True),
                               ("session_peak", "peak resident set, whole session (MiB)", True),
                               ("steady", "steady resident set, first second (MiB)", False)):
        for base, against in ((floor, CXX_FLOOR), (floor_c, C_FLOOR)):
            extra = paired(key, lambda s, f: s - f, base)
            limited = budget and base is floor
            row(label, "%.1f" % median(slide, key), "%.1f" % median(base, key), against,
                "%+.1f" % extra, "≤ floor + 2" if limited else "", not limited or extra <= 2)
    # The floor idles as the game does with nothing to do; a running clock wakes the game a hundred
    # times a second, and its floor is a process that does just that.
    for key, label, limit, base in (("idle", "no game", 0.1, "idle"),
                                    ("armed", "game armed", 0.1, "idle"),
                                    ("armed_sound", "armed after a beep, sound device", 0.1,
                                     "idle"),
                                    ("clock", "clock running", 0.2, "tick"),
                                    ("hover", "hovering, 1000 Hz motion", 1.0, "hover"),
                                    ("file_menu", "File menu held open", 0.1, "idle"),
                                    ("special_menu", "Special menu held open", 0.1, "idle")):
        value = median(slide, key)
        extra = statistics.median(s[key] - f[base] for s, f in zip(slide, floor))
        row("idle CPU, %s (%% of a core)" % label, "%.3f" % value, "%.3f" % median(floor, base),
            TICK if base == "tick" else CXX_FLOOR, "%+.3f" % extra, "≤ %g %%" % limit,
            value <= limit)
    latency_extra = paired("latency", lambda s, f: s - f)
    row("click to present, median (ms)", "%.2f" % median(slide, "latency"),
        "%.2f" % median(floor, "latency"), CXX_FLOOR, "%+.2f" % latency_extra, "≤ floor + 2",
        latency_extra <= 2)
    worst = median(slide, "worst")
    row("click to present, worst of %d (ms)" % args.clicks, "%.2f" % worst,
        "%.2f" % median(floor, "worst"), CXX_FLOOR, "", "≤ 17", worst <= 17)
    for key, label, limit in (("memory_steps", "shuffle, memory host (steps/s)", 1_000_000),
                              ("memory_moves", "shuffle, memory host (moves/s)", None),
                              ("window_steps", "shuffle, real window (steps/s)", 200_000),
                              ("window_moves", "shuffle, real window (moves/s)", None)):
        value = median(shuffle, key)
        row(label, "{:,.0f}".format(value), "", "", "", "" if limit is None else
            "≥ {:,}".format(limit), limit is None or value >= limit)

    # On Wayland: the floors draw through the accelerated framebuffer; the clock's floor is the same
    # process that only wakes.
    def wl_paired(key, how, base=wl_floor):
        return statistics.median(how(s[key], f[key]) for s, f in zip(wl_slide, base))

    row("Wayland: start-up to first frame (ms)", "%.1f" % median(wl_slide, "startup"),
        "%.1f" % median(wl_floor, "startup"), WL_CXX_FLOOR,
        "× %.2f" % wl_paired("startup", lambda s, f: s / f), "", True)
    for key, label, budget in (("peak", "peak resident set, first second (MiB)", True),
                               ("session_peak", "peak resident set, whole session (MiB)", False),
                               ("steady", "steady resident set, first second (MiB)", False)):
        for base, against in ((wl_floor, WL_CXX_FLOOR), (wl_floor_c, WL_C_FLOOR)):
            extra = wl_paired(key, lambda s, f: s - f, base)
            limited = budget and base is wl_floor
            row("Wayland: " + label, "%.1f" % median(wl_slide, key), "%.1f" % median(base, key),
                against, "%+.1f" % extra, "≤ floor + 2" if limited else "",
                not limited or extra <= 2)
    row("Wayland: click to visible, median (ms)", "%.2f" % median(wl_slide, "latency"),
        "%.2f" % median(wl_floor, "latency"), WL_CXX_FLOOR,
        "%+.2f" % wl_paired("latency", lambda s, f: s - f), "", True)
    if wl_peer:
        def peer_paired(key, how):
            return statistics.median(how(s[key], p[key]) for s, p in zip(wl_slide, wl_peer))

        ratio = peer_paired("startup", lambda s, p: s / p)
        row("Wayland: start-up to first frame (ms)", "%.1f" % median(wl_slide, "startup"),
            "%.1f" % median(wl_peer, "startup"), PEER_NAME, "× %.2f" % ratio, "≤ peer", ratio <= 1)
        peak = median(wl_slide, "peak")
        row("Wayland: peak resident set, first second (MiB)", "%.1f" % peak,
            "%.1f" % median(wl_peer, "peak"), PEER_NAME,
            "%+.1f" % peer_paired("peak", lambda s, p: s - p), "≤ 40", peak <= 40)
        session = median(wl_slide, "session_peak")
        peer_session = median(wl_peer, "session_peak")
        row("Wayland: peak resident set, whole session (MiB)", "%.1f" % session,
            "%.1f" % peer_session, PEER_NAME,
            "%+.1f" % peer_paired("session_peak", lambda s, p: s - p), "≤ peer",
            session <= peer_session)
        row("Wayland: idle CPU, no game (% of a core)", "%.3f" % median(wl_slide, "idle"),
            "%.3f" % median(wl_peer, "idle"), PEER_NAME,
            "%+.3f" % peer_paired("idle", lambda s, p: s - p), "", True)
        # Shown for what it is: the peer's window at its own size has a tenth of the game's area.
        row("Wayland: click to visible, median (ms)", "%.2f" % median(wl_slide, "latency"),
            "%.2f" % median(wl_peer, "latency"), PEER_NAME,
            "%+.2f" % peer_paired("latency", lambda s, p: s - p), "", True)
        extra = statistics.median(s["latency"] - p["latency"] for s, p in zip(wl_slide,
                                                                             wl_peer_area))
        row("Wayland: click to visible, median (ms)", "%.2f" % median(wl_slide, "latency"),
            "%.2f" % median(wl_peer_area, "latency"), PEER_AREA, "%+.2f" % extra, "≤ peer + 2",
            extra <= 2)
    for key, label, limit in (("idle", "no game", 0.1), ("armed", "game armed", 0.1),
                              ("clock", "clock running", 1.0),
                              ("hover", "hovering, 1000 Hz motion", 2.0),
                              ("file_menu", "File menu held open", 0.1),
                              ("special_menu", "Special menu held open", 0.1)):
        value = median(wl_slide, key)
        against = WL_CXX_FLOOR
        if key == "clock":
            base = median(floor, "tick")
            extra = statistics.median(s[key] - f["tick"] for s, f in zip(wl_slide, floor))
            against = TICK
        elif key == "hover":
            base = median(wl_floor, key)
            extra = wl_paired(key, lambda s, f: s - f)
        else:
            base = median(wl_floor, "idle")
            extra = statistics.median(s[key] - f["idle"] for s, f in zip(wl_slide, wl_floor))
        row("Wayland: idle CPU, %s (%% of a core)" % label, "%.3f" % value, "%.3f" % base,
            against, "%+.3f" % extra, "≤ %g %%" % limit, value <= limit)

    header = ("figure", "slide", "floor", "floor is", "vs floor", "budget", "met")
    return markdown_table(header, rows), all(r[-1] == "yes" for r in rows)


def markdown_table(header, rows):
    """The rows under the header, each column as wide as its widest cell."""
    widths = [max(len(r[i]) for r in list(rows) + [header]) for i in range(len(header))]
    lines = ["| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |",
             "|" + "|".join("-" * (w + 2) for w in widths) + "|"]
    for r in rows:
        lines.append("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the release build folder")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--clicks", type=int, default=50)
    parser.add_argument("--launches", type=int, default=5,
                        help="launches of each per run for the start-up figure")
    parser.add_argument("--shuffle-seconds", type=float, default=2.0)
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds each state is left alone before it is measured")
    args = parser.parse_args()

    tools = {
        "slide": os.path.join(args.build, "slide"),
        "floor": os.path.join(args.build, "bench", "bench_floor"),
        "floor_c": os.path.join(args.build, "bench", "bench_floor_c"),
        "launch": os.path.join(args.build, "bench", "bench_launch"),
        "shim": os.path.abspath(os.path.join(args.build, "bench", "libbench_present_shim.so")),
        "shuffle_memory": os.path.join(args.build, "bench", "bench_shuffle_memory"),
        "shuffle_window": os.path.join(args.build, "bench", "bench_shuffle_window"),
        "tick": os.path.join(args.build, "bench", "bench_tick"),
        "hover": os.path.join(args.build, "bench", "bench_hover"),
        "wayland_clicks": os.path.join(args.build, "bench", "bench_wayland_clicks"),
    }
    for path in tools.values():
        if not os.access(path, os.X_OK if not path.endswith(".so") else os.R_OK):
            fail("missing %s: build first" % path)

    # Stopped from outside, the benchmark still takes down its display and its programs.
    signal.signal(signal.SIGTERM, lambda *_: fail("stopped"))
    display = Display()
    compositor = None
    slide, floor, floor_c, shuffle = [], [], [], []
    wl_slide, wl_floor, wl_floor_c, wl_peer, wl_peer_area = [], [], [], [], []
    peer = os.access(PEER, os.X_OK)
    if not peer:
        print("no %s (Debian package sgt-puzzles): no peer on Wayland" % PEER)
    try:
        with tempfile.TemporaryDirectory(prefix="slide-bench-") as workdir:
            for run in range(args.runs):
                order = [("floor", run_floor, floor), ("floor_c", run_floor_c, floor_c),
                         ("slide", run_slide, slide)]
                if run % 2 == 1:
                    order.reverse()
                for _, measure, into in order:
                    into.append(measure(tools, display, workdir, args))
                slide[-1].update(run_slide_with_sound(tools, display, workdir, args))
                started = startups(tools, display, workdir, args.launches)
                floor[-1]["startup"] = started["floor"]
                floor_c[-1]["startup"] = started["floor_c"]
                slide[-1]["startup"] = started["slide"]
                shuffle.append({**run_shuffle_window(tools, display, workdir, args),
                                **run_shuffle_memory(tools, args)})
                s, f, t = slide[-1], floor[-1], shuffle[-1]
                print("run %d/%d: start-up %.1f/%.1f ms, peak %.1f/%.1f MiB, session peak "
                      "%.1f/%.1f/%.1f MiB, idle %.3f %.3f "
                      "%.3f %.3f %.3f %%, hover %.3f/%.3f %%, click %.2f/%.2f worst %.2f/%.2f ms, "
                      "steps/s %.0f %.0f"
                      % (run + 1, args.runs, s["startup"], f["startup"], s["peak"], f["peak"],
                         s["session_peak"], f["session_peak"], floor_c[-1]["session_peak"],
                         s["idle"], s["armed"], s["clock"], s["file_menu"], s["special_menu"],
                         s["hover"], f["hover"],
                         s["latency"], f["latency"], s["worst"], f["worst"], t["memory_steps"],
                         t["window_steps"]), flush=True)

                # weston runs only for these: the X programs' windows would have it repaint its own.
                compositor = Compositor(display, os.path.join(workdir, "weston-%d" % run))
                order = [(lambda *a: run_floor(*a, wayland=True), wl_floor),
                         (lambda *a: run_floor_c(*a, wayland=True), wl_floor_c),
                         (lambda *a: run_slide(*a, wayland=True), wl_slide)]
                if peer:
                    order += [(run_peer, wl_peer), (run_peer_at_games_area, wl_peer_area)]
                if run % 2 == 1:
                    order.reverse()
                for measure, into in order:
                    into.append(measure(tools, compositor, workdir, args))
                started = startups(tools, compositor, workdir, args.launches, FLOOR_ON_WAYLAND,
                                   peer)
                compositor.close()
                compositor = None
                wl_floor[-1]["startup"] = started["floor"]
                wl_floor_c[-1]["startup"] = started["floor_c"]
                wl_slide[-1]["startup"] = started["slide"]
                if peer:
                    wl_peer[-1]["startup"] = started["peer"]
                    p = wl_peer[-1]
                    print("run %d/%d, the peer on Wayland: start-up %.1f ms, peak %.1f MiB, "
                          "session peak %.1f MiB, idle %.3f %%, click %.2f worst %.2f ms, at the "
                          "game's area %.2f worst %.2f ms"
                          % (run + 1, args.runs, p["startup"], p["peak"], p["session_peak"],
                             p["idle"], p["latency"],
                             p["worst"], wl_peer_area[-1]["latency"], wl_peer_area[-1]["worst"]),
                          flush=True)
                s, f = wl_slide[-1], wl_floor[-1]
                print("run %d/%d on Wayland: start-up %.1f/%.1f ms, peak %.1f/%.1f MiB, session "
                      "peak %.1f/%.1f MiB, idle %.3f %.3f %.3f %.3f %.3f %%, hover %.3f/%.3f %%, "
                      "click %.2f/%.2f worst %.2f/%.2f ms"
                      % (run + 1, args.runs, s["startup"], f["startup"], s["peak"], f["peak"],
                         s["session_peak"], f["session_peak"],
                         s["idle"], s["armed"], s["clock"], s["file_menu"], s["special_menu"],
                         s["hover"], f["hover"], s["latency"], f["latency"], s["worst"],
                         f["worst"]), flush=True)
    finally:
        if compositor is not None:
            compositor.close()
        display.close()

    text, met = table(slide, floor, floor_c, shuffle, wl_slide, wl_floor, wl_floor_c, wl_peer,
                      wl_peer_area, args)
    print()
    print("Medians of %d runs (slide, floor) on %d cores, under Xvfb with input from xdotool:"
          % (args.runs, len(os.sched_getaffinity(0))))
    print(text)
    print()
    print("Spread over the runs: start-up %s ms (floor %s), click median %s ms, worst %s ms, "
          "real-window steps/s %s." % (spread(slide, "startup", 1), spread(floor, "startup", 1),
                                       spread(slide, "latency", 2), spread(slide, "worst", 2),
                                       spread(shuffle, "window_steps", 0)))
    print("The floor of the clock row is a process that does nothing but wake 100 times a second.")
    print("Worst single click over all runs: %.2f ms (floor %.2f ms)."
          % (max(r["worst"] for r in slide), max(r["worst"] for r in floor)))
    print()
    print("Resident memory a second after the first frame, by mapping (X11):")
    print(mapping_breakdown(slide, floor, floor_c))
    print()
    print("At the end of the session (X11):")
    print(mapping_breakdown(slide, floor, floor_c, key="session_maps"))
    if wl_slide:
        print()
        print("A second after the first frame on Wayland:")
        print(mapping_breakdown(wl_slide, wl_floor, wl_floor_c))
        print()
        print("At the end of the session on Wayland:")
        print(mapping_breakdown(wl_slide, wl_floor, wl_floor_c, key="session_maps"))
    print("Every budget met." if met else "Some budget is NOT met.")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
