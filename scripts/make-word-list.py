#!/usr/bin/env python3
"""Makes resources/wordlists/zh-common-words.bin, the common Chinese word list.

Source: the word-frequency dictionary of jieba (Debian package python3-jieba,
MIT licence), /usr/lib/python3/dist-packages/jieba/dict.txt, whose lines read
"word frequency part-of-speech".

Kept: words of 2 to 12 characters, every one a Han ideograph in U+3400-U+4DBF
or U+4E00-U+9FFF (the only words the sound-alike checks ever look up).
  core: frequency >= CORE_MIN (plain lines)
  full: frequency >= FULL_MIN; the words below CORE_MIN are written with a
        leading "~"
Lines are UTF-8, sorted by code point within each group, joined by line feeds,
and compressed as one raw DEFLATE stream (zlib, window bits -15, level 9).

Usage: scripts/make-word-list.py [--dict PATH] [--out PATH] [--check]
The output is deterministic for a given dictionary. With --check nothing is
written: the exit status says whether --out already holds that output (0), differs
(1), or the dictionary is missing (77).
"""
import argparse
import re
import sys
import zlib
from pathlib import Path

CORE_MIN = 200
FULL_MIN = 50
HAN_WORD = re.compile(r"^[\u3400-\u4dbf\u4e00-\u9fff]{2,12}$")
ROOT = Path(__file__).resolve().parent.parent
DEFAULT_DICT = Path("/usr/lib/python3/dist-packages/jieba/dict.txt")
DEFAULT_OUT = ROOT / "resources" / "wordlists" / "zh-common-words.bin"


def read_frequencies(path):
    frequencies = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2 or not HAN_WORD.match(parts[0]):
                continue
            try:
                count = int(parts[1])
            except ValueError:
                continue
            frequencies[parts[0]] = max(count, frequencies.get(parts[0], 0))
    return frequencies


def make_list(frequencies):
    core = sorted(w for w, n in frequencies.items() if n >= CORE_MIN)
    rare = sorted(w for w, n in frequencies.items() if FULL_MIN <= n < CORE_MIN)
    return core, rare


def compress(core, rare):
    text = "\n".join(core + ["~" + w for w in rare]) + "\n"
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(text.encode("utf-8")) + packer.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dict", type=Path, default=DEFAULT_DICT)
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true", help="compare with --out instead of writing it")
    args = parser.parse_args()
    if not args.dict.is_file():
        print(f"make-word-list: {args.dict} not found (install python3-jieba)", file=sys.stderr)
        sys.exit(77)
    core, rare = make_list(read_frequencies(args.dict))
    data = compress(core, rare)
    if args.check:
        current = args.out.read_bytes() if args.out.is_file() else b""
        if current != data:
            print(f"make-word-list: {args.out} is not what the script makes; rerun it", file=sys.stderr)
            sys.exit(1)
        print(f"{args.out}: up to date (core {len(core)}, full {len(core) + len(rare)})")
        return
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_bytes(data)
    print(f"{args.out}: core {len(core)} words, full {len(core) + len(rare)} words, {len(data)} bytes")


if __name__ == "__main__":
    main()
