#!/usr/bin/python3
"""first_page.py - start to the first page, interleaved: each round starts
every program once, in turn, on a fresh 80x25 pseudo-terminal, so that a
change of machine load hits all of them alike. Prints for each program the
median and best wall time until its first page is on the terminal, and the
median CPU time of the whole process (start, first page, quit at once).

    first_page.py FILE ROUNDS KOVHELP [KOVHELP...]

Every KOVHELP binary is timed on FILE beside `less FILE`.
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from viewer_bench import DEADLINE_S, Run, programs  # noqa: E402


def one(p):
    r = Run(p["argv"], p["env"])
    wall = (r.wait_for(p["first"]) - r.start) * 1000
    r.quiet(0.05)
    r.send(p["quit"])
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        pid, _, usage = os.wait4(r.pid, os.WNOHANG)
        if pid:
            os.close(r.fd)
            return wall, (usage.ru_utime + usage.ru_stime) * 1000
        r.read(0.02)
    raise SystemExit("first_page.py: the program did not end")


def main():
    path, rounds, binaries = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    progs = []
    for b in binaries:
        progs.append((b, programs(b, path, "x")["kovhelp"]))
    progs.append(("less", programs(binaries[0], path, "x")["less"]))
    walls = {name: [] for name, _ in progs}
    cpus = {name: [] for name, _ in progs}
    for _ in range(rounds):
        for name, p in progs:
            wall, cpu = one(p)
            walls[name].append(wall)
            cpus[name].append(cpu)
    for name, _ in progs:
        print(f"{name}: first page median {statistics.median(walls[name]):.1f} ms "
              f"(best {min(walls[name]):.1f}), CPU median {statistics.median(cpus[name]):.1f} ms")


if __name__ == "__main__":
    main()
