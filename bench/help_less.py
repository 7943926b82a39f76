#!/usr/bin/python3
"""help_less.py - runs `less -F +G FILE` on a pseudo-terminal of 80x25, waits
until it shows the end of the file, quits it, and prints the time from start
to the end shown, its CPU time (including quitting) and its peak memory.

    help_less.py FILE [RUNS]

Prints: less_ms median M fastest F cpu_ms median C peak_kib K (over RUNS
runs, default 20).
"""
import os
import pty
import select
import struct
import sys
import termios
import fcntl
import time


def one_run(path):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.environ["LESSHISTFILE"] = "-"
        os.execvp("less", ["less", "-F", "+G", path])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.monotonic()
    seen = b""
    shown = None
    deadline = start + 30
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        seen = (seen + chunk)[-4096:]
        if b"(END)" in seen:
            shown = time.monotonic()
            break
    os.write(fd, b"q")
    _, status, usage = os.wait4(pid, 0)
    os.close(fd)
    if shown is None:
        raise SystemExit("help_less.py: less never showed the end")
    return (shown - start) * 1000.0, (usage.ru_utime + usage.ru_stime) * 1000.0, usage.ru_maxrss


def main():
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    times, cpus, peaks = [], [], []
    for _ in range(runs):
        ms, cpu, peak = one_run(path)
        times.append(ms)
        cpus.append(cpu)
        peaks.append(peak)
    times.sort()
    cpus.sort()
    print(f"less_ms median {times[len(times) // 2]:.2f} fastest {times[0]:.2f} "
          f"cpu_ms median {cpus[len(cpus) // 2]:.2f} peak_kib {max(peaks)}")


if __name__ == "__main__":
    main()
