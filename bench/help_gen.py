#!/usr/bin/python3
"""help_gen.py - writes a seeded synthetic help file for the help-file benchmarks.

    help_gen.py OUT [LINES] [KEYWORDS] [SEED]

Defaults: 32000 lines, 10000 keywords, seed 42: about 2.5 MB. Most lines carry
markup (colour commands, CO/CK, keywords into the same file, into other files
and command keywords); every line is a topic line that the keywords can target;
a few tabs and form feeds. No DOS, DELAY or SOUND commands: nothing runs or
waits while it loads.
"""
import random
import sys

WORDS = ("the help viewer shows files with markup commands keywords colours "
         "search dialog history index page scroll cursor mouse button window "
         "frame status line column target topic printer screen font blink "
         "tone delay command interpreter directory environment variable").split()
COLOURS = ("BLACK BLUE GREEN CYAN RED MAGENTA BROWN LIGHTGRAY DARKGRAY LIGHTBLUE "
           "LIGHTGREEN LIGHTCYAN LIGHTRED LIGHTMAGENTA YELLOW WHITE").split()


def words(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def keyword(rng, lines):
    target = f"TOPIC-{rng.randrange(lines)}"
    kind = rng.random()
    if kind < 0.8:
        return f"`KEYWORD({words(rng, 2)},{target});"
    if kind < 0.95:
        return f"`KEYWORD({words(rng, 1)},[OTHER{rng.randrange(20)}.HLP]{target});"
    return f"`KEYWORD({words(rng, 1)},{{echo {words(rng, 2)}}});"


def main():
    out = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 32000
    keywords = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 42)
    with_keyword = set(rng.sample(range(lines), keywords))
    with open(out, "wb") as f:
        for i in range(lines):
            parts = [f"TOPIC-{i} "]
            r = rng.random()
            if r < 0.45:
                parts.append(f"`COLOR({rng.choice(COLOURS)},{rng.choice(COLOURS)});")
            elif r < 0.75:
                parts.append(f"`CO({rng.randrange(16)},{rng.randrange(8)});")
            elif r < 0.85:
                parts.append(f"`CK({rng.randrange(16)},?);")
            parts.append(words(rng, rng.randrange(3, 8)))
            if i in with_keyword:
                parts.append(" " + keyword(rng, lines) + " ")
                parts.append(words(rng, rng.randrange(1, 4)))
            if rng.random() < 0.3:
                parts.append("`COLOR();")
            if rng.random() < 0.05:
                parts.insert(0, "\t")
            line = "".join(parts)
            if i % 1600 == 1599:
                line = "\f" + line
            f.write(line.encode("ascii") + b"\r\n")


if __name__ == "__main__":
    main()
