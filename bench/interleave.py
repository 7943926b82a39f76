#!/usr/bin/env python3
# interleave.py: whole-process times of several commands started in turn, one
# run of each per round, so that a machine whose load drifts during the
# measurement slows every command alike (hyperfine times one command after
# the other). Prints median, 10th percentile and fastest per command, in ms.
# Usage: interleave.py ROUNDS [--json FILE] COMMAND...
#   (each COMMAND one shell-quoted string; --json also writes the medians in
#   seconds, keyed by command, to FILE)
import json
import os
import shlex
import statistics
import sys
import time

rounds = int(sys.argv[1])
commands = sys.argv[2:]
json_file = None
if commands[:1] == ["--json"]:
    json_file, commands = commands[1], commands[2:]
argvs = [shlex.split(c) for c in commands]
times = [[] for _ in argvs]
devnull = os.open(os.devnull, os.O_WRONLY)
actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
for _ in range(rounds):
    for k, argv in enumerate(argvs):
        t = time.perf_counter_ns()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
        os.waitpid(pid, 0)
        times[k].append((time.perf_counter_ns() - t) / 1e6)
medians = {}
for c, t in zip(commands, times):
    t.sort()
    medians[c] = statistics.median(t) / 1000
    print(f"median {statistics.median(t):7.3f} ms   p10 {t[len(t) // 10]:7.3f} ms   "
          f"fastest {t[0]:7.3f} ms   {c}")
if json_file:
    with open(json_file, "w") as f:
        json.dump(medians, f)
