#!/usr/bin/env python3
"""Measures the rows of docs/performance.md against their peers.

Each row pairs our side with a peer doing the same work. A pass runs every
side of a row once, one process after the other (ours, then the peer), and
the passes alternate, so drift in the machine's speed reaches both sides
alike. Every process is pinned to one processor. A row prints each side's
median over the passes with its range, and the median and range of the
per-pass ratio ours / peer (lower is better; 1.0 is parity), then each pass's
ratio in the order of the passes.

Needs the Release build of docs/performance.md and the peers' packages
(scripts/deps.sh test). The machine's load average is printed at the start
and the end of every section: the figures of a loaded machine are noisier.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MODULES = ["pachi_menu", "pachi_stage1", "gweled_autonom", "gltron_cats"]


def load():
    return " ".join(Path("/proc/loadavg").read_text().split()[:3])


def pinned(args, cpu):
    return ["taskset", "-c", str(cpu)] + args


def whole_process(args, cpu, env=None):
    """User+system CPU seconds and peak RSS (KiB) of one run of a command. The CPU time is the
    kernel's (to the microsecond) for /usr/bin/time and its child; the peak RSS is the one
    /usr/bin/time reads for its child (a child of this interpreter starts at its peak)."""
    with tempfile.NamedTemporaryFile("r") as times:
        proc = subprocess.Popen(["/usr/bin/time", "-o", times.name, "-f", "%M"] + pinned(args, cpu),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            raise SystemExit(f"failed ({proc.returncode}): {' '.join(args)}")
        kib = int(times.read().split()[-1])
    return usage.ru_utime + usage.ru_stime, kib


def benchmark_medians(binary, names, repetitions, cpu, env=None):
    """CPU-time medians (ns) and counters of the named Google Benchmark rows."""
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    out = subprocess.run(
        pinned([str(binary), f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
                "--benchmark_report_aggregates_only=true", "--benchmark_format=json"], cpu),
        check=True, capture_output=True, text=True, env=env).stdout
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    result = {}
    for row in json.loads(out)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            result[row["run_name"]] = (row["cpu_time"] * scale[row["time_unit"]], row)
    missing = set(names) - set(result)
    if missing:
        raise SystemExit(f"{binary}: no rows {sorted(missing)}")
    return result


def spread(values):
    return f"{statistics.median(values):.4g} [{min(values):.4g}-{max(values):.4g}]"


def report(label, ours, peers):
    """One row: each side's median [range] over the passes and the per-pass ratios, in pass order
    (a row whose passes fall in two groups shows which passes did)."""
    line = f"{label}: ours {spread(ours)}"
    for name, values in peers.items():
        ratios = [a / b for a, b in zip(ours, values)]
        line += f"; {name} {spread(values)}, ratio {spread(ratios)} ({' '.join(f'{r:.2f}' for r in ratios)})"
    print(line, flush=True)


def section(title):
    print(f"== {title} (load {load()})", flush=True)


def google_rows(args, binary, rows, repetitions, unit, peer_env=None):
    """rows: (label, our row, {peer name: peer row}). Ours runs, then each peer, pass after pass.
    Returns the last pass's rows by name, with their counters."""
    ours = {label: [] for label, _, _ in rows}
    peers = {label: {p: [] for p in peer_rows} for label, _, peer_rows in rows}
    peer_names = sorted({p for _, _, peer_rows in rows for p in peer_rows})
    for _ in range(args.passes):
        mine = benchmark_medians(binary, [r for _, r, _ in rows], repetitions, args.cpu)
        last = {name: row for name, (_, row) in mine.items()}
        for label, row, _ in rows:
            ours[label].append(mine[row][0] / unit)
        for peer in peer_names:
            wanted = [(label, peer_rows[peer]) for label, _, peer_rows in rows if peer in peer_rows]
            theirs = benchmark_medians(binary, [r for _, r in wanted], repetitions, args.cpu, peer_env)
            for label, row in wanted:
                peers[label][peer].append(theirs[row][0] / unit)
            last.update({name: row for name, (_, row) in theirs.items()})
    for label, _, _ in rows:
        report(label, ours[label], peers[label])
    return last


CAPTURE_SECONDS = (1, 60, 600)


def capture(args, build, work):
    """Each side captures 1 s, 60 s and 600 s of a module. The 1 s run is little more than the start-up
    (loading the program and its libraries, reading the module, making the file), which both sides pay
    once whatever the length; the 600 s run less the 60 s run is the cost of 540 s more of rendering and
    writing, with no start-up in it. Every run writes a file that is not there, so no run pays for
    removing the longer file of the run before it."""
    section("capture of a module to a WAV file, whole process: CPU s (peak RSS MiB)")
    module = work / "menu.s3m"
    shutil.copy("/usr/share/pachi/music/menu.s3m", module)
    sides = {
        "ours": lambda seconds: [str(build / "tools/soundplay/soundplay"), "--capture", str(work / "ours.wav"),
                                 str(module), str(seconds)],
        "openmpt123": lambda seconds: ["openmpt123", "--quiet", "--render", "--samplerate", "22050", "--filter",
                                       "1", "--ramping", "0", "--no-float", "--repeat", "-1", "--end-time",
                                       str(seconds), "--force", str(module)],
    }
    cpu = {(name, s): [] for name in sides for s in CAPTURE_SECONDS}
    rss = {name: [] for name in sides}
    for _ in range(args.passes):
        for seconds in CAPTURE_SECONDS:
            for name, command in sides.items():
                for f in work.glob("*.wav"):
                    f.unlink()
                time_s, kib = whole_process(command(seconds), args.cpu)
                cpu[name, seconds].append(time_s)
                if seconds == CAPTURE_SECONDS[-1]:
                    rss[name].append(kib / 1024)
    for seconds in CAPTURE_SECONDS:
        report(f"{seconds} s", cpu["ours", seconds], {"openmpt123": cpu["openmpt123", seconds]})

    def longer_less_shorter(name):
        return [b - a for a, b in zip(cpu[name, 60], cpu[name, 600])]

    report("600 s less 60 s", longer_less_shorter("ours"), {"openmpt123": longer_less_shorter("openmpt123")})
    print("peak RSS MiB, 600 s: " + "; ".join(f"{name} {spread(values)}" for name, values in rss.items()))
    for f in work.glob("*.wav"):
        f.unlink()


def mixer(args, build):
    section("mixer and player, 60 s of a module in process: CPU ms")
    binary = build / "bench/sound/sound_bench"
    rows = [(m, f"Render/{m}/real_time", {"libopenmpt": f"Libopenmpt/{m}/real_time", "libxmp": f"Libxmp/{m}/real_time"})
            for m in MODULES]
    last = google_rows(args, binary, rows, 5, 1e6)
    for label, row, peer_rows in rows:
        counts = ", ".join(f"{name} {last[r]['voices']:.2f}" for name, r in peer_rows.items())
        print(f"{label} mean voices mixed: ours {last[row]['voices']:.2f}, {counts}", flush=True)


def graphics(args, build):
    binary = build / "bench/graphics/bench_graphics"
    sizes = ["240/320", "480/640"]
    section("screen fill, card blits: CPU µs")
    google_rows(args, binary,
                [(f"fill {s}", f"BM_FillScreen/{s}", {"pixman_fill": f"BM_FillPixmanReference/{s}",
                                                      "64-byte stores": f"BM_StoreReference/{s}"}) for s in sizes] +
                [(f"cards {s}", f"BM_CardsOpaque/{s}", {"pixman SRC": f"BM_CardsPixmanSrcReference/{s}"})
                 for s in sizes], 7, 1e3)
    section("DCT decode 480x640: CPU ms")
    dct = [("DCT", "BM_DctDecode", {"libjpeg-turbo": "BM_DctLibjpegReference"})]
    google_rows(args, binary, dct, 7, 1e6)
    section("DCT decode 480x640, the peer without SIMD: CPU ms")
    google_rows(args, binary, dct, 7, 1e6, dict(os.environ, JSIMD_FORCENONE="1"))


def queue(args, build):
    section("message queue and timers: CPU ns")
    google_rows(args, build / "bench/wince_queue/bench_wince_queue",
                [("post and dispatch", "BM_PostAndDispatch", {"deque": "BM_DequeQueuePeer"}),
                 ("timer tick", "BM_TimerTick", {"deque": "BM_DequeQueuePeer"})], 9, 1.0)


DISPLAY = ":57"


def x_server(size):
    """An X server with no screen behind it (Xvfb) on DISPLAY, a second after its start. It does not
    reset when its last client leaves: a server resetting refuses the next window the benchmark opens."""
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", f"{size}x24", "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return xvfb


def window(args, build):
    """A full-screen update in the window at zoom 2 and 4, against the same benchmark built from earlier
    code (--earlier), in SDL's display-less driver and on an X server."""
    if not args.earlier:
        print("== window: skipped (no --earlier build)", flush=True)
        return
    earlier = (ROOT / args.earlier).resolve() / "bench/window/bench_window"
    names = [f"BM_WindowFullUpdate/{zoom}/process_time" for zoom in (2, 4)]
    for driver in ("dummy", "x11"):
        section(f"full-screen update in the window, SDL driver {driver}: CPU µs")
        xvfb = x_server("1280x1400") if driver == "x11" else None
        env = dict(os.environ, SDL_VIDEODRIVER=driver, DISPLAY=DISPLAY)
        ours = {name: [] for name in names}
        theirs = {name: [] for name in names}
        try:
            for _ in range(args.passes):
                for binary, into in ((build / "bench/window/bench_window", ours), (earlier, theirs)):
                    for name, (ns, _) in benchmark_medians(binary, names, 5, args.cpu, env).items():
                        into[name].append(ns / 1e3)
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()
        for name in names:
            report(name, ours[name], {"earlier": theirs[name]})


def registry(args, build):
    """One binary value written to the registry and read back, 64 KiB to 4 MiB: the time a byte stays
    the same when the cost grows linearly with the value."""
    section("registry, one binary value written and read back: CPU ns a byte")
    binary = build / "bench/wince_registry/bench_wince_registry"
    for size in (64 << 10, 256 << 10, 1 << 20, 4 << 20):
        google_rows(args, binary,
                    [(f"write {size >> 10} KiB", f"BM_RegistryWrite/{size}", {"key file": f"BM_KeyFileWritePeer/{size}"}),
                     (f"read {size >> 10} KiB", f"BM_RegistryRead/{size}", {"key file": f"BM_KeyFileReadPeer/{size}"})],
                    5, size)


def pellwyn_save(args, build):
    """Pellwyn's save after a move in a game of 10 and of 1,000 moves, beside the floor of any save of
    that file: one atomic write of its bytes. Each side's counter `bytes` is what one save writes."""
    section("Pellwyn's save after a move: CPU µs")
    binary = build / "bench/pellwyn_save/bench_pellwyn_save"
    last = google_rows(args, binary,
                       [(f"{moves} moves", f"BM_SaveAfterMove/{moves}",
                         {"atomic write": f"BM_AtomicWriteOfThePlayersFile/{moves}"}) for moves in (10, 1000)],
                       5, 1e3)
    for moves in (10, 1000):
        print(f"{moves} moves: a save writes {last[f'BM_SaveAfterMove/{moves}']['bytes']:.0f} bytes", flush=True)


def carrowin_save(args, build):
    """A Carrowin save after a move or an undo with 10 and 5,000 moves of history, against the same
    benchmark built from the code before a save was one commit (--earlier-saves): real µs and bytes
    written a save, the registry in $TMPDIR (put it on the disk to be measured: the flush is most of a
    save). The cost stays flat when the two lengths cost the same."""
    if not args.earlier_saves:
        print("== carrowin_save: skipped (no --earlier-saves build)", flush=True)
        return
    section("Carrowin save after a move: real µs a save, bytes written a save")
    earlier = (ROOT / args.earlier_saves).resolve() / "bench/carrowin_save/bench_carrowin_save"
    names = [f"BM_SaveAfterMove/{moves}/real_time" for moves in (10, 5000)]
    ours = {name: [] for name in names}
    theirs = {name: [] for name in names}
    written = {}
    for _ in range(args.passes):
        for side, binary, into in (("ours", build / "bench/carrowin_save/bench_carrowin_save", ours),
                                   ("earlier", earlier, theirs)):
            for name, (_, row) in benchmark_medians(binary, names, 5, args.cpu).items():
                into[name].append(row["real_time"])
                written[(side, name)] = row["bytes"]
    for name in names:
        report(name, ours[name], {"earlier": theirs[name]})
        print(f"  bytes written a save: ours {written[('ours', name)]:.0f}, earlier {written[('earlier', name)]:.0f}",
              flush=True)
    for side, values in (("ours", ours), ("earlier", theirs)):
        growth = [b / a for a, b in zip(values[names[0]], values[names[1]])]
        print(f"  {side}: 5,000 moves / 10 moves {spread(growth)}", flush=True)


# Pellwyn with nothing sounding: a first start makes player "A" on the on-screen keyboard, the title's
# Select deals a Klondike game (leaving the title stops its song; the play screen has none), Back closes
# the first deal's tour, and the program sits on the dealt table, its state written to quiet.txt, until
# it is stopped.
QUIET_SCRIPT = """wait 1000
key press return
""" + "key press down\n" * 4 + """key press return
wait 500
key press down
key press return
wait 6000
key press action
wait 9000
key press back
wait 1000
dump quiet.txt
wait 3600000
"""


# Pellwyn at the title a returning player sees: a first start makes player "A" (as above) and the title
# shows; with MUSIC_OFF the menu's Settings > Sound switches the music off and OK goes back to the title.
# The state is written to quiet.txt.
RETURNING_SCRIPT = """wait 1000
key press return
""" + "key press down\n" * 4 + """key press return
wait 1500
"""
MUSIC_OFF = "key press softkey2\nwait 500\n" + "key press down\n" * 7 + """key press return
key press return
wait 500
""" + "key press down\n" * 3 + """key press action
key press down
key press action
wait 1000
"""
SETTLED = """dump quiet.txt
wait 3600000
"""


def idle(args, build, work):
    """Peak memory, wake-ups and CPU time of a program left idle in a window: Pellwyn at its title under
    the new-player form, where the title song plays; at the title a returning player sees, its song
    playing and switched off; on a dealt game's table with nothing sounding; Carrowin. Each state runs
    once a pass on each side: ours and, given --before-presenter, the same programs built from the code
    before the window had its own thread."""
    section("idle in the window (Xvfb), 20 s after the program has settled")
    states = (("pellwyn at its title under the new-player form, its song playing", "pellwyn", None, None),
              ("pellwyn at a returning player's title, its song playing", "pellwyn", RETURNING_SCRIPT + SETTLED,
               ["top_form=1000\n", "music=playing volume:256 muted:0"]),
              ("pellwyn at a returning player's title, the music switched off", "pellwyn",
               RETURNING_SCRIPT + MUSIC_OFF + SETTLED, ["top_form=1000\n", "music=playing volume:256 muted:1"]),
              ("pellwyn on a dealt table, nothing sounding", "pellwyn", QUIET_SCRIPT, ["top_form=1010\n", "music=off"]),
              ("carrowin-klondike", "carrowin-klondike", None, None))
    sides = program_sides(args, build)
    figures = {(side, label): [] for side in sides for label, _, _, _ in states}
    for _ in range(args.passes):
        for label, program, script, shows in states:
            for side, programs in sides.items():
                figures[side, label].append(idle_run(args, work, f"{side}, {label}", programs / program, script,
                                                     shows))
    idle_report([label for label, _, _, _ in states], sides, figures)


def idle_report(labels, sides, figures):
    """Each state's wake-ups, CPU time and peak memory, ours against the other side, and each side's
    wake-ups by thread."""
    for label in labels:
        for what, key in (("wake-ups a second", "wakes"), ("CPU ms in 20 s", "cpu"), ("peak MiB", "peak")):
            report(f"{label}: {what}", [run[key] for run in figures["ours", label]],
                   {side: [run[key] for run in figures[side, label]] for side in sides if side != "ours"})
        for side in sides:
            names = sorted({name for run in figures[side, label] for name in run["threads"]},
                           key=lambda name: int(name.split()[1]))
            print(f"  {side}, wake-ups a second by thread: " + ", ".join(
                f"{name} {spread([run['threads'].get(name, 0.0) for run in figures[side, label]])}" for name in names),
                flush=True)


def idle_run(args, work, label, program, script, shows):
    """One program left idle in a window for 20 s after it has settled: its peak memory (MiB), its
    wake-ups a second in all and by thread ("thread 0" the first, the program's main thread; the others
    in the order they started), and its CPU ms."""
    run = work / f"run-{len(list(work.iterdir()))}"
    run.mkdir()
    options = ["--root", str(run / "root")]
    if script:
        (run / "script.txt").write_text(script)
        options += ["--script", "script.txt"]
    xvfb = x_server("1024x768")
    app = subprocess.Popen(pinned([str(program)] + options, args.cpu), cwd=run,
                           env=dict(os.environ, DISPLAY=DISPLAY), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        settle(run / "quiet.txt" if script else None, shows)
        tasks = Path(f"/proc/{app.pid}/task")

        def switches():
            """Context switches of each thread (name:id): its wake-ups."""
            counts = {}
            for t in tasks.iterdir():
                name = f"{(t / 'comm').read_text().strip()}:{t.name}"
                counts[name] = sum(int(line.split()[1]) for line in (t / "status").read_text()
                                                         .splitlines() if "ctxt_switches" in line)
            return counts

        def cpu_ms():
            return sum(int((t / "schedstat").read_text().split()[0]) for t in tasks.iterdir()) / 1e6

        s1, c1 = switches(), cpu_ms()
        time.sleep(20)
        hwm = next(line.split()[1] for line in Path(f"/proc/{app.pid}/status").read_text().splitlines()
                   if line.startswith("VmHWM"))
        gl = sum(1 for line in Path(f"/proc/{app.pid}/maps").read_text().splitlines()
                 if "libGL" in line or "dri" in line)
        s2, c2 = switches(), cpu_ms()
    finally:
        for p in (app, xvfb):
            p.terminate()
            p.wait()
    each = {name: (count - s1.get(name, 0)) / 20 for name, count in s2.items()}
    in_order = sorted(each, key=lambda name: int(name.split(":")[1]))
    threads = {f"thread {i}": each[name] for i, name in enumerate(in_order)}
    figures = {"peak": int(hwm) / 1024, "wakes": sum(each.values()), "cpu": c2 - c1, "threads": threads}
    print(f"{label}: peak {figures['peak']:.1f} MiB, {figures['wakes']:.1f} wake-ups a second in "
          f"{len(each)} threads ({', '.join(f'{name} {each[name]:.1f}' for name in in_order)}), "
          f"{figures['cpu']:.0f} ms CPU in 20 s, GL mappings {gl}, load {load()}", flush=True)
    return figures


def settle(dump, shows):
    """Waits until a program has settled: 6 s after its start, or, for a scripted run, until the
    script has written its dump (which must hold each of the lines `shows`), then 2 s more."""
    if not dump:
        time.sleep(6)
        return
    for _ in range(120):
        if dump.exists():
            break
        time.sleep(0.5)
    state = dump.read_text() if dump.exists() else ""
    if any(line not in state for line in shows):
        raise SystemExit(f"the scripted run did not reach the state it measures ({shows}): {dump}\n{state}")
    time.sleep(2)


def program_sides(args, build):
    """The programs of each side: ours and, given --before-presenter, the code before the window had its
    own thread."""
    sides = {"ours": build / "programs"}
    if args.before_presenter:
        sides["before"] = (ROOT / args.before_presenter).resolve() / "programs"
    return sides


def window_input(args, build, work):
    """How the window answers input, in Xvfb with no window manager, against the same programs built from
    the code before the window had its own thread (--before-presenter): Carrowin Klondike's card dragged
    by a pointer that moves every millisecond (tests/window/pointer_probe.cpp, as the window test drives
    it), how many ms after the release it comes to rest (the median of three drags a run), and how many
    pictures a tap on the stock shows between the one before it and the one it rests on; Pellwyn's
    Klondike dealt from a returning player's title, the largest and the median gap between the pictures
    seen in the first second from the deal's first picture. Both sides' windows are at zoom 1 (a screen
    too small for more), where the code before always opened it. The probe looks at the whole window every
    millisecond: a picture shown for less than a look is not seen, on both sides alike."""
    if not args.before_presenter:
        print("== window_input: skipped (no --before-presenter build)", flush=True)
        return
    section("input in the window (Xvfb): drag's rest ms after the release, glide pictures, deal's gaps ms")
    tests = build / "tests"
    probe, maker = str(tests / "pointer_probe"), str(tests / "carrowin_win_script_klondike")
    deal = work / "deal"
    subprocess.run([maker, str(ROOT / "tests/carrowin_wins/klondike.line"), str(deal)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    words = {line.split()[0]: [int(v) for v in line.split()[1:]]
             for line in reversed((deal / "script.txt").read_text().splitlines())
             if line.split()[:1] in (["drag"], ["tap"])}
    (px, py, tx, ty), (sx, sy) = words["drag"][:4], words["tap"][:2]
    sides = program_sides(args, build)
    figures = {(side, what): [] for side in sides for what in ("rest", "glide", "largest", "median")}

    def started(program, options, run, size, title):
        """The program in a window of an X server of its own, the X server and the window's id."""
        xvfb = x_server(size)
        env = dict(os.environ, DISPLAY=DISPLAY, WINCE_INSTANCE_NAMESPACE=f"bench-input-{os.getpid()}")
        app = subprocess.Popen([str(program)] + options, cwd=run, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = subprocess.run(["xdotool", "search", "--sync", "--name", f"^{title}$"], env=env, check=True,
                                capture_output=True, text=True, timeout=60).stdout.split()[0]
        return xvfb, app, window, env

    def probed(env, *words):
        return subprocess.run([probe] + [str(w) for w in words], env=env, check=True, capture_output=True,
                              text=True, timeout=60).stdout.split()

    def carrowin(side, programs):
        run = work / f"carrowin-{side}"
        shutil.rmtree(run, ignore_errors=True)
        shutil.copytree(deal / "root", run / "root")
        xvfb, app, window, env = started(programs / "carrowin-klondike", ["--root", "root"], run, "1280x1024",
                                         "Carrowin Klondike")
        try:
            table = 560
            probed(env, "settle", window, table)
            rests = [int(probed(env, "drag", window, table, px, py, vx, vy, x, y, 300, wx - 30, wy - 35, 60, 70)[0])
                     for vx, vy, x, y, wx, wy in ((350, 400, px + 9, py + 7, px, py), (250, 450, px + 9, py + 7, px, py),
                                                  (300, 300, tx + 8, ty + 6, tx, ty))]
            figures[side, "rest"].append(statistics.median(rests))
            figures[side, "glide"].append(int(probed(env, "glide", window, table, sx, sy, 0, sy - 40, 300, 80)[0]))
        finally:
            for p in (app, xvfb):
                p.terminate()
                p.wait()

    def pellwyn(side, programs):
        run = work / f"pellwyn-{side}"
        shutil.rmtree(run, ignore_errors=True)
        run.mkdir()
        (run / "script.txt").write_text(RETURNING_SCRIPT + SETTLED)
        xvfb, app, window, env = started(programs / "pellwyn", ["--root", "root", "--script", "script.txt"], run,
                                         "640x480", "Pellwyn")
        try:
            settle(run / "quiet.txt", ["top_form=1000\n"])
            probed(env, "press", window, "Down", 1000)
            seen = [float(t) for t in probed(env, "press", window, "Return", 2000)]
            first = [t for t in seen if t <= seen[0] + 1000]
            gaps = [b - a for a, b in zip(first, first[1:])]
            figures[side, "largest"].append(max(gaps))
            figures[side, "median"].append(statistics.median(gaps))
        finally:
            for p in (app, xvfb):
                p.terminate()
                p.wait()

    for _ in range(args.passes):
        for side, programs in sides.items():
            carrowin(side, programs)
            pellwyn(side, programs)
    for what, label in (("rest", "drag: card at rest, ms after the release"),
                        ("glide", "tap on the stock: pictures between"),
                        ("largest", "deal's first second: largest gap ms"),
                        ("median", "deal's first second: median gap ms")):
        report(label, figures["ours", what], {"before": figures["before", what]})
    section("input in the window: done")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/rel", help="the Release build tree")
    parser.add_argument("--passes", type=int, default=5, help="alternating passes of each row")
    parser.add_argument("--cpu", type=int, default=1, help="the processor every run is pinned to")
    parser.add_argument("--earlier", help="the window section's other side: a Release build of earlier code "
                                          "(bench/window/build_earlier.sh DIR makes DIR/build/rel)")
    parser.add_argument("--earlier-saves", help="the carrowin_save section's other side: a Release build of earlier code "
                                                "(bench/carrowin_save/build_earlier.sh DIR makes DIR/build/rel)")
    parser.add_argument("--before-presenter", help="the idle and window_input sections' other side: a Release "
                                                   "build of the code before the window had its own thread")
    parser.add_argument("sections", nargs="*", default=["capture", "mixer", "graphics", "queue", "window", "registry",
                                                        "pellwyn_save",
                                                        "carrowin_save", "idle", "window_input"])
    args = parser.parse_args()
    build = (ROOT / args.build).resolve()
    print(f"start {time.strftime('%F %T', time.gmtime())} UTC, load {load()}, pinned to cpu {args.cpu}, "
          f"{args.passes} passes", flush=True)
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        for name in args.sections:
            if name == "capture":
                capture(args, build, work)
            elif name == "idle":
                idle(args, build, work)
            elif name == "window_input":
                window_input(args, build, work)
            else:
                {"mixer": mixer, "graphics": graphics, "queue": queue, "window": window,
                 "registry": registry, "pellwyn_save": pellwyn_save,
                 "carrowin_save": carrowin_save}[name](args, build)
    print(f"end {time.strftime('%F %T', time.gmtime())} UTC, load {load()}", flush=True)


if __name__ == "__main__":
    main()
