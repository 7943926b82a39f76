#!/usr/bin/python3
"""viewer_bench.py - kovhelp and less side by side on one help file, each on
an 80x25 pseudo-terminal: time from start to the first page, a search from
the top to the text of the file's last line, the bytes written to the
terminal for a cursor move and for a page move, peak memory, and the CPU
used while waiting 5 seconds for a key.

    viewer_bench.py KOVHELP FILE PATTERN [RUNS]

PATTERN is the text searched for (it should first occur on the last line).
Prints one line per figure, kovhelp's and less's side by side.
"""
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import termios
import time

DEADLINE_S = 60


class Run:
    """One program on a fresh pseudo-terminal, its output collected."""

    def __init__(self, argv, env):
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            os.environ.update(env)
            os.execvp(argv[0], argv)
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.pid, self.fd, self.out = pid, fd, b""

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.fd, 1 << 16)
        except OSError:
            return False
        self.out += chunk
        return bool(chunk)

    def wait_for(self, text, since=0):
        end = time.monotonic() + DEADLINE_S
        while text not in self.out[since:]:
            if time.monotonic() > end:
                raise SystemExit(f"viewer_bench.py: never saw {text!r}")
            self.read(0.5)
        return time.monotonic()

    def quiet(self, quiet_s=0.15):
        """Reads until nothing arrives for quiet_s."""
        while self.read(quiet_s):
            pass

    def send(self, data):
        os.write(self.fd, data)

    def cpu_ticks(self):
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def finish(self, quit_keys):
        self.send(quit_keys)
        end = time.monotonic() + DEADLINE_S
        while time.monotonic() < end:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                os.close(self.fd)
                return usage.ru_maxrss
            self.read(0.05)
        raise SystemExit("viewer_bench.py: the program did not end")


def programs(kovhelp, path, pattern):
    env_k = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    env_l = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LESSHISTFILE": "-"}
    name = os.path.basename(path).encode()
    return {
        "kovhelp": dict(argv=[kovhelp, path], env=env_k, first=b"Line:   1", quit=b"\x1b",
                        search=[b"\x1bs", b"S\x19" + pattern.encode() + b"\r"], go=b"K",
                        down=b"\x1b[B", page=b"\x1b[6~", top=b"\x1b[5;5~", again=b"\x1br"),
        "less": dict(argv=["less", path], env=env_l, first=name, quit=b"q",
                     search=[], go=b"/" + pattern.encode() + b"\r", down=b"j", page=b" ", top=b"g",
                     again=b"n"),
    }


def first_page(p, runs):
    times = []
    for _ in range(runs):
        r = Run(p["argv"], p["env"])
        times.append((r.wait_for(p["first"]) - r.start) * 1000)
        r.quiet()
        r.finish(p["quit"])
    return statistics.median(times), min(times)


def one_session(p, pattern):
    r = Run(p["argv"], p["env"])
    r.wait_for(p["first"])
    r.quiet()
    # Idle: 5 seconds waiting for a key.
    before = r.cpu_ticks()
    time.sleep(5)
    idle_s = (r.cpu_ticks() - before) / os.sysconf("SC_CLK_TCK")
    # A cursor move and a page move: bytes until the terminal is quiet.
    mark = len(r.out)
    r.send(p["down"])
    r.quiet()
    down = len(r.out) - mark
    mark = len(r.out)
    r.send(p["page"])
    r.quiet()
    page = len(r.out) - mark
    # Back to the top, then the search for the last line's text.
    r.send(p["top"])
    r.quiet()
    for step in p["search"]:
        r.send(step)
        r.quiet()
    mark = len(r.out)
    t0 = time.monotonic()
    r.send(p["go"])
    shown = r.wait_for(pattern.encode(), mark)
    times = [(shown - t0) * 1000]
    r.quiet()
    # The same search again from the top, four more times: Repeat (Alt-R)
    # in kovhelp, n in less.
    for _ in range(4):
        r.send(p["top"])
        r.quiet()
        mark = len(r.out)
        t0 = time.monotonic()
        r.send(p["again"])
        shown = r.wait_for(pattern.encode(), mark)
        times.append((shown - t0) * 1000)
        r.quiet()
    peak = r.finish(p["quit"])
    return idle_s, down, page, statistics.median(times), peak


def main():
    kovhelp, path, pattern = sys.argv[1], sys.argv[2], sys.argv[3]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    res = {}
    for name, p in programs(kovhelp, path, pattern).items():
        med, best = first_page(p, runs)
        idle, down, page, search, peak = one_session(p, pattern)
        res[name] = (med, best, search, down, page, peak, idle)
    k, l = res["kovhelp"], res["less"]
    print(f"first page:   kovhelp median {k[0]:.1f} ms (best {k[1]:.1f}),  less median {l[0]:.1f} ms (best {l[1]:.1f})")
    print(f"search:       kovhelp median {k[2]:.1f} ms to show the match,  less median {l[2]:.1f} ms (5 searches)")
    print(f"cursor move:  kovhelp {k[3]} bytes,  less {l[3]} bytes")
    print(f"page move:    kovhelp {k[4]} bytes,  less {l[4]} bytes")
    print(f"peak memory:  kovhelp {k[5]} KiB,  less {l[5]} KiB")
    print(f"idle 5 s CPU: kovhelp {k[6]:.2f} s,  less {l[6]:.2f} s")


if __name__ == "__main__":
    main()
