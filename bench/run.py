#!/usr/bin/python3
"""Runs the benchmark jobs side by side with their peers and floors.

Each job is a group of commands run in rounds, the order reversed every other
round (A B C, C B A, ...), so that drift of a shared machine falls on every
command alike. For each command the table gives the median wall time, the
median CPU time (user + system, from the kernel's accounting of that one
process) and the peak resident memory; each peer's ratio to our command is
the median of the per-round ratios. The table and the targets are printed and
written to bench/RESULTS.md.

usage: run.py BUILD_DIR [--rounds N] [--output FILE] [--job TITLE]...

With --job only the jobs of those titles run, and their rows and targets are
printed without rewriting the results file.
"""
import argparse
import datetime
import filecmp
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = os.path.join(HERE, "work")
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# glibc's malloc asking for transparent huge pages: shows how much of a run is
# the kernel filling fresh 4 KiB pages (costly on a virtual machine).
HUGE_PAGES = {"GLIBC_TUNABLES": "glibc.malloc.hugetlb=1"}


class Command:
    def __init__(self, name, argv, ours=False, rounds=None, env=None):
        self.name = name
        self.argv = argv
        self.ours = ours
        self.env = env  # extra environment variables
        self.rounds = rounds  # fewer rounds for a slow peer
        self.wall = []
        self.cpu = []
        self.rss_kb = []

    def shown(self):
        """The command line as run, with the folders shortened."""
        text = " ".join([f"{k}={v}" for k, v in (self.env or {}).items()] + self.argv)
        return text.replace(WORK + "/", "work/").replace(os.path.dirname(HERE) + "/", "")

    def run(self, measure):
        env = dict(os.environ, **self.env) if self.env else None
        result = subprocess.run([measure] + self.argv, capture_output=True, text=True, env=env)
        fields = result.stdout.split()
        if result.returncode != 0 or len(fields) != 4 or fields[3] != "0":
            sys.exit(f"run.py: {self.shown()} failed:\n{result.stdout}{result.stderr}")
        self.wall.append(float(fields[0]))
        self.cpu.append(float(fields[1]))
        self.rss_kb.append(int(fields[2]))


class Job:
    def __init__(self, title, commands, input_path=None):
        self.title = title
        self.commands = commands
        self.input_path = input_path

    def ours(self):
        return [c for c in self.commands if c.ours]

    def run(self, rounds, measure):
        print(f"== {self.title}", flush=True)
        for r in range(rounds):
            order = self.commands if r % 2 == 0 else list(reversed(self.commands))
            for command in order:
                if command.rounds is None or len(command.wall) < command.rounds:
                    command.run(measure)
            print(f"   round {r + 1}/{rounds} done", flush=True)


def paired(a, b, pick=lambda c: c.cpu):
    """Median of per-round ratios a/b over the rounds both ran."""
    n = min(len(pick(a)), len(pick(b)))
    return statistics.median(pick(a)[i] / pick(b)[i] for i in range(n))


def count_numbers(path):
    """How many numbers a script output holds, read a line at a time."""
    # Not the digits of "0xff0000" colours or of names such as matrix3D.
    number = re.compile(rb"(?<![0-9A-Za-z.])-?[0-9][0-9.]*(?:e[+-][0-9]+)?(?![0-9A-Za-z])")
    count = 0
    with open(path, "rb") as f:
        for line in f:
            count += sum(1 for _ in number.finditer(line))
    return count


def count_quadratics(path):
    """How many quadratic segments (command 3 of drawPath) a script draws."""
    commands = re.compile(rb"toIntVector\(\[([0-9,]*)\]\)")
    count = 0
    with open(path, "rb") as f:
        for line in f:
            for match in commands.finditer(line):
                count += match.group(1).split(b",").count(b"3")
    return count


FAITHFUL = "smith svg --faithful --form script (faithful conversion)"
BAS_JOB = "50,000 paths, BAS"
CLIPPING = "5,000 clipped paths, faithful"


def clipping_job(build, out):
    """The faithful conversion of 5,000 clipped paths beside the same paths unclipped."""
    smith = os.path.join(build, "apps", "smith", "smith")
    return Job(CLIPPING, [
        Command("smith svg --faithful, clipped", [
            smith, "svg", "--faithful", "-o", os.path.join(out, "clipped.txt"),
            os.path.join(WORK, "clipped-5k.svg")], ours=True),
        Command("smith svg --faithful, the same paths unclipped", [
            smith, "svg", "--faithful", "-o", os.path.join(out, "unclipped.txt"),
            os.path.join(WORK, "unclipped-5k.svg")])])


def clipping_targets(job):
    lines = []
    for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
        ratio = paired(job.commands[0], job.commands[1], pick)
        lines.append(f"- 5,000 clipped paths / the same unclipped, faithful = {ratio:.2f} by "
                     f"{label} time (target at most 3): {verdict(ratio <= 3)}")
    return lines


def verdict(ok):
    return "met" if ok else "NOT met"
TEXT_JOB = "10,000 characters of Latin and Chinese text, faithful"


def build_jobs(build, out):
    smith = os.path.join(build, "apps", "smith", "smith")
    bench = os.path.join(build, "bench")
    expat = os.path.join(bench, "expat_floor")
    store_only = os.path.join(bench, "store_only")
    fmt = os.path.join(bench, "format_floor")
    ft_floor = os.path.join(bench, "freetype_floor")
    ft_export = os.path.join(HERE, "fonttools_export.py")
    rsvg = shutil.which("rsvg-convert")
    big = os.path.join(WORK, "paths-50k.svg")
    long_d = os.path.join(WORK, "long-d.svg")
    long_d_1m = os.path.join(WORK, "long-d-1m.svg")
    cjk = os.path.join(WORK, "wqy-zenhei-kern.ttf")
    cjk_gpos = os.path.join(WORK, "wqy-zenhei-gpos.ttf")
    gb = os.path.join(WORK, "gb2312-ascii.txt")
    latin = os.path.join(WORK, "latin-318.txt")

    def o(name):
        return os.path.join(out, name)

    # The output floor formats as many numbers as our script holds.
    subprocess.run([smith, "svg", "-o", o("count-big.txt"), big], check=True,
                   stderr=subprocess.DEVNULL)
    subprocess.run([smith, "svg", "-o", o("count-d.txt"), long_d], check=True,
                   stderr=subprocess.DEVNULL)
    numbers_big = count_numbers(o("count-big.txt"))
    numbers_d = count_numbers(o("count-d.txt"))

    svg_peers = [
        Command("Expat floor (64 KiB pieces)", [expat, big]),
        Command(f"output floor ({numbers_big:,} numbers)", [fmt, str(numbers_big), o("f.txt")]),
    ]
    if rsvg:
        svg_peers.append(Command("rsvg-convert -f svg", [rsvg, "-f", "svg", "-o", o("r.svg"), big],
                                 rounds=3))
    jobs = [
        Job("50,000 paths, script", [
            Command("smith svg --form script", [smith, "svg", "--form", "script", "-o",
                                                o("s.txt"), big], ours=True),
            *svg_peers,
            Command(FAITHFUL, [smith, "svg", "--faithful", "--form", "script", "-o",
                               o("faithful.txt"), big]),
            Command("smith svg --form script, malloc on huge pages", [
                smith, "svg", "--form", "script", "-o", o("s2.txt"), big], env=HUGE_PAGES),
            Command("reading into the store alone (no output)", [store_only, big])], big),
        Job(BAS_JOB, [
            Command("smith svg --form bas --gradient-step 0 (gradients as one colour)",
                    [smith, "svg", "--form", "bas", "--gradient-step", "0", "-o", o("b.txt"), big],
                    ours=True),
            Command(FAITHFUL, [smith, "svg", "--faithful", "--form", "script", "-o",
                               o("faithful-b.txt"), big]),
            Command("smith svg --form bas (1,290 gradients in bands)",
                    [smith, "svg", "--form", "bas", "-o", o("b-bands.txt"), big])]),
        Job("50,000 paths, compressed", [
            Command("smith svg --form compressed", [smith, "svg", "--form", "compressed", "-o",
                                                    o("c.txt"), big], ours=True),
            Command("Expat floor (64 KiB pieces)", [expat, big]),
            Command(f"output floor ({numbers_big:,} numbers)",
                    [fmt, str(numbers_big), o("f.txt")])], big),
        Job("50,000 paths, preview", [
            Command("smith preview of the script", [smith, "preview", "-o", o("p.png"),
                                                    o("count-big.txt")], ours=True),
            *([Command("rsvg-convert -f png of the SVG", [rsvg, "-f", "png", "-o", o("r.png"),
                                                          big], rounds=3)] if rsvg else [])]),
        Job("one 4 MiB d attribute", [
            Command("smith svg", [smith, "svg", "-o", o("d.txt"), long_d], ours=True),
            Command("smith svg, 1 MiB d", [smith, "svg", "-o", o("d1.txt"), long_d_1m]),
            Command("Expat floor (64 KiB pieces)", [expat, long_d]),
            Command(f"output floor ({numbers_d:,} numbers)", [fmt, str(numbers_d), o("f.txt")]),
            Command("reading into the store alone (no output)", [store_only, long_d])],
            long_d),
    ]
    for title, font, chars, kerning in [
        ("GB 2312 + ASCII, kerning", cjk, gb, True),
        ("GB 2312 + ASCII, no kerning", cjk, gb, False),
        ("DejaVu Sans x 318 Latin", DEJAVU, latin, False),
    ]:
        flag = ["--kerning"] if kerning else []
        argv = [smith, "font", "--file", font, "--chars-file", chars, "--size", "14", "-o",
                o("font.txt")] + flag
        extra = [Command("smith font --kerning, malloc on huge pages", argv, env=HUGE_PAGES)
                 ] if kerning else []
        jobs.append(Job(title, [
            Command("smith font " + " ".join(flag + ["--size", "14"]), argv, ours=True),
            *extra,
            Command("fontTools exporter", [ft_export, font, chars, o("ft.txt"), "--size", "14"] +
                    flag, rounds=3),
            Command("FreeType glyph loads (floor)", [ft_floor, font, chars, "14"])]))
    # The same pairs from GPOS through HarfBuzz; the fontTools exporter reads
    # kern tables only, so the kern-table run is the peer.
    gpos_argv = [smith, "font", "--file", cjk_gpos, "--chars-file", gb, "--size", "14", "-o",
                 o("font-gpos.txt"), "--kerning"]
    jobs.append(Job("GB 2312 + ASCII, GPOS kerning", [
        Command("smith font --kerning --size 14 (GPOS)", gpos_argv, ours=True),
        Command("smith font --kerning --size 14, the same pairs in a kern table", [
            smith, "font", "--file", cjk, "--chars-file", gb, "--size", "14", "-o",
            o("font-kern.txt"), "--kerning"]),
        Command("smith font --size 14 (GPOS font, no kerning)",
                gpos_argv[:-2] + [o("font-plain.txt")]),
        Command("FreeType glyph loads (floor)", [ft_floor, cjk_gpos, gb, "14"])]))
    jobs.append(clipping_job(build, out))
    # Text set as outlines against the same drawing without it plus one
    # export of the text's characters from the same font.
    text_svg = os.path.join(WORK, "text-10k.svg")
    jobs.append(Job(TEXT_JOB, [
        Command("smith svg --faithful, with its text", [smith, "svg", "--faithful", "-o",
                                                        o("text.txt"), text_svg], ours=True),
        Command("smith svg --faithful, the drawing without its text", [
            smith, "svg", "--faithful", "-o", o("text-none.txt"),
            os.path.join(WORK, "text-10k-none.svg")]),
        Command("smith font of its 2,113 characters", [
            smith, "font", "--installed", "WenQuanYi Zen Hei", "--chars-file",
            os.path.join(WORK, "text-10k-chars.txt"), "--size", "16", "-o", o("text-font.txt")])]))
    # Glyphsmith's start, from the process's start to its first painted
    # window: the application, the installed-font list, the dialog.
    jobs.append(Job(GLYPHSMITH_START, [
        Command("first_window (offscreen)", [os.path.join(bench, "first_window")], ours=True,
                env={"QT_QPA_PLATFORM": "offscreen"})]))
    return jobs


GLYPHSMITH_START = "Glyphsmith, start to first window"
SAMPLE_TARGET_MS = 10


def sample_repaint(build):
    """One repaint of Glyphsmith's sample line (measure, lay out, render) of
    100 Chinese and Latin characters at size 72 with kerning, 200 times: the
    median and fastest wall time and the median CPU time in milliseconds,
    and the bitmap's size."""
    program = os.path.join(build, "bench", "sample_repaint")
    font = os.path.join(WORK, "wqy-zenhei-kern.ttf")
    result = subprocess.run([program, font, "200"], capture_output=True, text=True, check=True)
    median, fastest, cpu, width, height = result.stdout.split()
    return float(median), float(fastest), float(cpu), int(width), int(height)


def kerning_checks(build):
    check = os.path.join(build, "bench", "kerning_check")
    lines = []
    for font, chars in [(os.path.join(WORK, "wqy-zenhei-kern.ttf"),
                         os.path.join(WORK, "gb2312-ascii.txt")),
                        (DEJAVU, os.path.join(WORK, "latin-318.txt"))]:
        result = subprocess.run([check, font, chars, "14"], capture_output=True, text=True)
        lines.append((os.path.basename(font), result.returncode == 0, result.stdout.strip()))
    return lines


def table(jobs):
    rows = ["| job | command | wall s (median) | CPU s (median) | peak MB | CPU ratio to ours |",
            "|---|---|---:|---:|---:|---:|"]
    for job in jobs:
        ours = job.ours()[0]
        for c in job.commands:
            ratio = "1" if c is ours else f"{paired(c, ours):.2f}"
            rows.append(f"| {job.title} | {c.name} | {statistics.median(c.wall):.3f} | "
                        f"{statistics.median(c.cpu):.3f} | {max(c.rss_kb) / 1024:.1f} | {ratio} |")
    return rows


def targets(jobs, checks):
    by_title = {job.title: job for job in jobs}
    lines = []

    for title in ["50,000 paths, script", "50,000 paths, compressed"]:
        job = by_title[title]
        ours, expat, fmt = job.commands[0], job.commands[1], job.commands[2]
        n = min(len(ours.cpu), len(expat.cpu), len(fmt.cpu))
        for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
            ratio = statistics.median(
                pick(ours)[i] / (pick(expat)[i] + pick(fmt)[i]) for i in range(n))
            if title.endswith("script"):
                lines.append(f"- SVG to script, {title}: ours / (Expat floor + output floor) = "
                             f"{ratio:.2f} by {label} time (target at most 1.3): "
                             f"{verdict(ratio <= 1.3)}")
            else:
                lines.append(f"- for comparison, {title}: ours / (Expat floor + output floor) = "
                             f"{ratio:.2f} by {label} time (zlib at level 9 comes on top of "
                             "both floors; no target)")
    job = by_title["50,000 paths, script"]
    ours, expat, fmt = job.commands[0], job.commands[1], job.commands[2]
    store = next(c for c in job.commands if c.name.startswith("reading into the store"))
    store_cpu, ours_cpu = statistics.median(store.cpu), statistics.median(ours.cpu)
    lines.append(f"- where the time goes, 50,000 paths: reading into the store alone "
                 f"{store_cpu:.3f} s CPU against the Expat floor's "
                 f"{statistics.median(expat.cpu):.3f} s; the rest of ours (writing) "
                 f"{ours_cpu - store_cpu:.3f} s against the output floor's "
                 f"{statistics.median(fmt.cpu):.3f} s")
    faithful = next(c for c in job.commands if c.name == FAITHFUL)
    for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
        ratio = paired(faithful, ours, pick)
        lines.append(f"- faithful conversion of the 50,000 paths / the default conversion = "
                     f"{ratio:.2f} by {label} time (target at most 1.5): {verdict(ratio <= 1.5)}")
    lines.append(f"- quadratic segments written for the 50,000 paths: "
                 f"{count_quadratics(faithful.argv[-2]):,} faithful (within 0.1 pixel) against "
                 f"{count_quadratics(ours.argv[-2]):,} by default (four per cubic)")
    job = by_title[BAS_JOB]
    bas, faithful = job.commands[0], job.commands[1]
    for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
        ratio = paired(bas, faithful, pick)
        lines.append(f"- BAS conversion of the 50,000 paths / the faithful conversion = "
                     f"{ratio:.2f} by {label} time (target at most 3): {verdict(ratio <= 3)}")
    peak = max(bas.rss_kb) / max(faithful.rss_kb)
    lines.append(f"- peak memory of the BAS conversion / the faithful conversion = {peak:.2f} "
                 f"(target at most 2): {verdict(peak <= 2)}")
    bands = job.commands[2]
    lines.append(f"- with its gradients in bands (the default), the BAS conversion takes "
                 f"{paired(bands, faithful, lambda c: c.cpu):.2f} times the faithful script's "
                 f"CPU time and {max(bands.rss_kb) / max(faithful.rss_kb):.2f} times its memory "
                 f"(no target: every band is cut from its shape by Clipper)")
    job = by_title["50,000 paths, preview"]
    if len(job.commands) > 1:
        ours, rsvg = job.commands[0], job.commands[1]
        for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
            ratio = paired(ours, rsvg, pick)
            lines.append(f"- preview of the 50,000 paths' script / rsvg-convert -f png of the SVG "
                         f"= {ratio:.2f} by {label} time (target at most 2): "
                         f"{verdict(ratio <= 2)}")
        script = job.commands[0].argv[-1]
        lines.append(f"- peak memory of smith preview: {max(ours.rss_kb) / 1024:.1f} MB for a "
                     f"script of {os.path.getsize(script) / 2**20:.1f} MiB")
    lines += clipping_targets(by_title[CLIPPING])
    job = by_title["one 4 MiB d attribute"]
    four, one = job.commands[0], job.commands[1]
    growth = paired(four, one)
    lines.append(f"- 4 MiB d: {statistics.median(four.cpu):.3f} s CPU; 4 MiB / 1 MiB time = "
                 f"{growth:.2f} (linear is 4; target linear, at most 5): {verdict(growth <= 5)}")
    job = by_title["GB 2312 + ASCII, kerning"]
    ours, huge = job.commands[0], job.commands[1]
    for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
        t = statistics.median(pick(ours))
        lines.append(f"- GB 2312 + ASCII with kerning, the whole smith font run: {t:.3f} s "
                     f"{label} (target at most 0.3 s): {verdict(t <= 0.3)}; with malloc on "
                     f"huge pages {statistics.median(pick(huge)):.3f} s")
    job = by_title["GB 2312 + ASCII, GPOS kerning"]
    ours, plain = job.commands[0], job.commands[2]
    for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
        t = statistics.median(pick(ours))
        lines.append(f"- GB 2312 + ASCII with GPOS kerning, the whole smith font run: {t:.3f} s "
                     f"{label} (target at most 0.3 s): {verdict(t <= 0.3)}; without kerning "
                     f"{statistics.median(pick(plain)):.3f} s")
    same = filecmp.cmp(os.path.join(WORK, "out", "font-gpos.txt"),
                       os.path.join(WORK, "out", "font-kern.txt"), shallow=False)
    lines.append(f"- the GPOS and the kern-table run write the same file: {verdict(same)}")
    for name, ok, text in checks:
        lines.append(f"- kerning of {name} gathered through the kern table and by asking for "
                     f"every pair: {text} ({verdict(ok)})")
        table_time = re.search(r"kern table read: ([0-9.]+) s", text)
        if name.startswith("wqy") and table_time:
            t = float(table_time.group(1))
            lines.append(f"- GB 2312 + ASCII kerning gathering alone: {t:.3f} s "
                         f"(target at most 0.3 s): {verdict(t <= 0.3)}")
    job = by_title[GLYPHSMITH_START]
    start = job.commands[0]
    lines.append(f"- Glyphsmith from its start to its first painted window (offscreen, every "
                 f"installed family listed): {statistics.median(start.wall):.3f} s wall, "
                 f"{statistics.median(start.cpu):.3f} s CPU (no target: no visible stall)")
    shown_floors = set()
    for job in jobs:
        if job.input_path is None:
            continue
        size = os.path.getsize(job.input_path)
        if job.input_path not in shown_floors:
            shown_floors.add(job.input_path)
            expat = next(c for c in job.commands if c.name.startswith("Expat floor"))
            lines.append(f"- for reference, peak memory of the Expat floor on "
                         f"{os.path.basename(job.input_path)}: "
                         f"{max(expat.rss_kb) * 1024 / size:.2f} x the input")
            store = next(c for c in job.commands if c.name.startswith("reading into the store"))
            lines.append(f"- for reference, peak memory of reading into the store alone on "
                         f"{os.path.basename(job.input_path)}: "
                         f"{max(store.rss_kb) * 1024 / size:.2f} x the input")
        for c in job.ours():
            peak = max(c.rss_kb) * 1024
            lines.append(f"- peak memory of {c.name} on {os.path.basename(job.input_path)}: "
                         f"{peak / size:.2f} x the input (target at most 3): "
                         f"{verdict(peak <= 3 * size)}")
    return lines + text_targets(jobs)


def text_targets(jobs):
    """The text row's target: at most twice the drawing without its text plus
    one font export of its characters."""
    job = next((j for j in jobs if j.title == TEXT_JOB), None)
    if not job:
        return []
    ours, none, font = job.commands
    lines = []
    for label, pick in [("CPU", lambda c: c.cpu), ("wall", lambda c: c.wall)]:
        n = min(len(pick(ours)), len(pick(none)), len(pick(font)))
        ratio = statistics.median(pick(ours)[i] / (pick(none)[i] + pick(font)[i])
                                  for i in range(n))
        lines.append(f"- 10,000 characters of text, faithful / (the drawing without its text + "
                     f"one smith font export of its characters) = {ratio:.2f} by {label} time "
                     f"(target at most 2): {'met' if ratio <= 2 else 'NOT met'}")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--output", default=os.path.join(HERE, "RESULTS.md"))
    parser.add_argument("--job", action="append", help="run only the job of this title")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    out = os.path.join(WORK, "out")
    os.makedirs(out, exist_ok=True)
    jobs = build_jobs(build, out)
    measure = os.path.join(build, "bench", "measure")
    if args.job:
        jobs = [job for job in jobs if job.title in args.job]
        for job in jobs:
            job.run(args.rounds, measure)
        clipping = [clipping_targets(job) for job in jobs if job.title == CLIPPING]
        print("\n".join(table(jobs) + [""] + text_targets(jobs) + sum(clipping, [])))
        return
    for job in jobs:
        job.run(args.rounds, measure)
    print("== hot paths (Google Benchmark)", flush=True)
    micro = subprocess.run([os.path.join(build, "bench", "micro_benchmarks"),
                            "--benchmark_min_time=0.2"], capture_output=True, text=True,
                           check=True).stdout.rstrip()
    with open(os.path.join(out, "rounds.json"), "w") as f:
        json.dump({job.title: {c.name: {"wall": c.wall, "cpu": c.cpu, "peak_kb": c.rss_kb}
                               for c in job.commands} for job in jobs}, f, indent=1)
    checks = kerning_checks(build)
    print("== Glyphsmith sample repaint", flush=True)
    median_ms, fastest_ms, cpu_ms, width, height = sample_repaint(build)
    rows = table(jobs)
    rows.append(f"| Glyphsmith sample repaint, 100 characters at size 72 with kerning "
                f"({width} x {height} pixels) | MeasureSample + RenderSample, median of 200 | "
                f"{median_ms / 1000:.4f} | {cpu_ms / 1000:.4f} | | |")
    goals = targets(jobs, checks)
    for label, ms in [("CPU", cpu_ms), ("wall", median_ms)]:
        goals.append(f"- one sample repaint (measure, lay out, render) of 100 Chinese and Latin "
                     f"characters at size 72 with kerning: {ms:.2f} ms {label} median (fastest "
                     f"wall {fastest_ms:.2f} ms; target at most {SAMPLE_TARGET_MS} ms): "
                     f"{'met' if ms <= SAMPLE_TARGET_MS else 'NOT met'}")
    commands = [f"- {job.title} / {c.name}: `{c.shown()}`" for job in jobs for c in job.commands]
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    load = os.getloadavg()
    text = "\n".join([
        "# Benchmark results",
        "",
        f"Written by `make bench` (bench/run.py) on {stamp}: {os.cpu_count()} CPUs, "
        f"{platform.machine()}, load average at the end {load[0]:.1f}. {args.rounds} rounds "
        "(3 for rsvg-convert and the fontTools exporter), the order reversed every other "
        "round; ratios are medians of per-round ratios of CPU time. CPU time is the kernel's "
        "user + system time of that one process, which a busy shared machine disturbs less "
        "than wall time.",
        "",
        *rows,
        "",
        "## Targets",
        "",
        *goals,
        "",
        "## Commands",
        "",
        *commands,
        "",
        "## Hot paths (Google Benchmark, `micro_benchmarks`)",
        "",
        "```",
        micro,
        "```",
        "",
    ])
    print("\n" + text)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
