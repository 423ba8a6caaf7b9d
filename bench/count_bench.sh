#!/usr/bin/env bash
# Counting the symbols of large UTF-8 files: huffman-trace --file (code points,
# and --bytes) beside wc -m on the same file, in one run, on two texts: mostly
# ASCII, and about half Chinese by bytes. Each command runs RUNS times, each
# run of huffman-trace right after one of wc -m; printed are the medians of the
# wall times, MB/s, the median of the paired time ratios, and peak memory. Also
# --encode (its bits line to /dev/null): the rate at which it writes bits, over
# the time it takes beyond counting.
# A benchmark: it prints figures and the goals beside them, and asserts nothing.
#
# Usage: bench/count_bench.sh [BUILD_DIR] [MIB] [RUNS]   (defaults: build/release, 256, 5)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
mib=${2:-256}
runs=${3:-5}
trace=$build/app/huffman-trace
[ -x "$trace" ] || { echo "count_bench.sh: build $build first (cmake --workflow --preset release)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$trace" "$work" "$mib" "$runs" <<'PY'
import os, random, statistics, subprocess, sys, time

trace, work, mib, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

def make(path, words, weights):
    """MIB MiB of lines of words chosen at random, cut at a line's end."""
    rng = random.Random(7)
    lines = [" ".join(rng.choices(words, weights, k=4000)).encode() + b"\n" for _ in range(8)]
    size, written, index = mib * 1024 * 1024, 0, 0
    with open(path, "wb") as out:
        while written < size:
            line = lines[index % 8]
            if len(line) > size - written:  # the last line, cut after a word
                line = line[: line.rfind(b" ", 0, size - written)] + b"\n"
            out.write(line)
            written += len(line)
            index += 1
    with open(path, "rb") as again:  # into the page cache for every command
        while again.read(1 << 20):
            pass

english = ("the of and to in a is that for it as was with be by on not he this are or his from at which but "
           "have an they you were her she there one all we their can has been if more when will would who so no "
           "Huffman heap, tree. weights (merge) sift-down; node: \"code\"").split()
mixed = ["heap", "tree", "node", "weight", "merge", "sift", "哈夫曼", "最小堆", "结点", "权值", "编码", "，", "。"]
texts = [("mostly ASCII", english + ["哈夫曼树", "编码"], [10] * len(english) + [3, 3]),
         ("half Chinese", mixed, [1] * len(mixed))]

def run(command):
    """Wall seconds and peak KiB of one run (peak from /usr/bin/time, which the
    command is forked from: a fork of this script would count its memory)."""
    rss = os.path.join(work, "rss")
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss] + command, stdout=subprocess.DEVNULL, check=True,
                   env=dict(os.environ, LC_ALL="C.UTF-8"))
    seconds = time.perf_counter() - start
    with open(rss) as peak:
        return seconds, int(peak.read().split()[-1])

def last_line_size(command):
    """The bytes of the last line the command writes, read as it goes."""
    child = subprocess.Popen(command, stdout=subprocess.PIPE)
    since, ended = 0, 0  # bytes after the last newline; the line that newline ends
    while chunk := child.stdout.read(1 << 20):
        last = chunk.rfind(b"\n")
        if last < 0:
            since += len(chunk)
            continue
        before = chunk.rfind(b"\n", 0, last)
        ended = since + last if before < 0 else last - before - 1
        since = len(chunk) - last - 1
    child.wait()
    return ended

print(f"{mib} MiB per text, {runs} runs of each command, medians")
for name, words, weights in texts:
    path = os.path.join(work, "text.txt")
    make(path, words, weights)
    size = os.path.getsize(path)
    with open(path, "rb") as text:
        ascii_share = 1 - sum(1 for byte in text.read(1 << 20) if byte >= 0x80) / (1 << 20)
    commands = {
        "wc -m": ["wc", "-m", path],
        "huffman-trace --file": [trace, "--encoding", "utf-8", "--file", path],
        "huffman-trace --file --bytes": [trace, "--encoding", "utf-8", "--bytes", "--file", path],
        "huffman-trace --file --encode": [trace, "--encoding", "utf-8", "--encode", "--file", path],
        "huffman-trace --file --bytes --encode": [trace, "--encoding", "utf-8", "--bytes", "--encode", "--file", path],
    }
    times = {label: [] for label in commands}
    peaks = {label: 0 for label in commands}
    for _ in range(runs):
        for label, command in commands.items():  # one after another, wc -m first
            seconds, peak = run(command)
            times[label].append(seconds)
            peaks[label] = max(peaks[label], peak)
    bits = {}
    for label in ("huffman-trace --file --encode", "huffman-trace --file --bytes --encode"):
        bits[label] = last_line_size(commands[label])
    print(f"\n{name}: {size} bytes, {ascii_share:.0%} of them ASCII")
    print(f"  {'command':38} {'seconds':>8} {'MB/s':>8} {'/ wc -m':>8} {'peak KiB':>9}")
    wc = times["wc -m"]
    for label in commands:
        median = statistics.median(times[label])
        ratio = statistics.median(a / b for a, b in zip(times[label], wc))
        print(f"  {label:38} {median:8.3f} {size / median / 1e6:8.0f} {ratio:8.3f} {peaks[label]:9d}")
    for label, counting in (("huffman-trace --file --encode", "huffman-trace --file"),
                            ("huffman-trace --file --bytes --encode", "huffman-trace --file --bytes")):
        extra = statistics.median(e - c for e, c in zip(times[label], times[counting]))
        read = size / statistics.median(times[counting]) / 1e6
        print(f"  {label}: {bits[label]} bits in {extra:.3f} s beyond counting: "
              f"{bits[label] / extra / 1e6:.0f} MB/s of bits, against {read:.0f} MB/s counting reads")
print("\ngoals: at most 0.1x wc -m on the mostly ASCII text and 0.15x on the half Chinese one, with code points"
      "\nand with --bytes; peak memory under 32 MiB; --encode writes bits at least as fast as counting reads")
PY
