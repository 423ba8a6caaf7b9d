#!/usr/bin/env bash
# Packing against zlib's Huffman-only deflate: huffman-trace --compress and
# --decompress beside bench/zlib_huffman deflate and inflate (built from
# zlib1g-dev with the release preset), on a text about half Chinese by bytes
# and a mostly ASCII one. Prints the packed sizes against zlib's and against
# the order-0 entropy of the bytes; the median wall time of each command over
# RUNS paired runs (zlib, then huffman-trace, one right after the other), the
# median of the pairs' ratios, with the output going to /dev/null and through
# a pipe; peak memory, also of a file four times as big. Then --decode of the
# text's bit line (--encode's last line, from a file) beside inflate of the
# same text.
# A benchmark: it prints figures and the goals beside them, and asserts nothing.
#
# Usage: bench/pack_bench.sh [BUILD_DIR] [MIB] [RUNS]   (defaults: build/release, 64, 7)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
mib=${2:-64}
runs=${3:-7}
trace=$build/app/huffman-trace
zlib=$build/bench/zlib_huffman
for program in "$trace" "$zlib"; do
  [ -x "$program" ] || { echo "pack_bench.sh: build $build first (cmake --workflow --preset release; zlib1g-dev)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$trace" "$zlib" "$work" "$mib" "$runs" <<'PY'
import collections, math, os, random, statistics, subprocess, sys, time

trace, zlib, work, mib, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])

def make(path, words, weights, size):
    """SIZE bytes of lines of words chosen at random, cut at a line's end (as count_bench.sh makes them)."""
    rng = random.Random(7)
    lines = [" ".join(rng.choices(words, weights, k=4000)).encode() + b"\n" for _ in range(8)]
    written, index = 0, 0
    with open(path, "wb") as out:
        while written < size:
            line = lines[index % 8]
            if len(line) > size - written:
                line = line[: line.rfind(b" ", 0, size - written)] + b"\n"
            out.write(line)
            written += len(line)
            index += 1

english = ("the of and to in a is that for it as was with be by on not he this are or his from at which but "
           "have an they you were her she there one all we their can has been if more when will would who so no "
           "Huffman heap, tree. weights (merge) sift-down; node: \"code\"").split()
mixed = ["heap", "tree", "node", "weight", "merge", "sift", "哈夫曼", "最小堆", "结点", "权值", "编码", "，", "。"]
texts = [("half Chinese", mixed, [1] * len(mixed)), ("mostly ASCII", english + ["哈夫曼树", "编码"], [10] * len(english) + [3, 3])]

def run(command, stdin, pipe):
    """Wall seconds and peak KiB of one run, stdout to /dev/null or through a pipe read here."""
    rss = os.path.join(work, "rss")
    with open(stdin, "rb") as source:
        start = time.perf_counter()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss] + command, stdin=source,
                                 stdout=subprocess.PIPE if pipe else subprocess.DEVNULL)
        if pipe:
            while child.stdout.read(1 << 20):
                pass
        child.wait()
        seconds = time.perf_counter() - start
    with open(rss) as peak:
        return seconds, int(peak.read().split()[-1])

def entropy_bytes(path):
    counts = collections.Counter()
    with open(path, "rb") as text:
        while block := text.read(1 << 24):
            counts.update(block)
    total = sum(counts.values())
    return -sum(c * math.log2(c / total) for c in counts.values()) / 8

def paired(label, ours, theirs, stdin_ours, stdin_theirs, pipe):
    a, b, peak = [], [], 0
    for _ in range(runs + 1):  # the first pair warms up
        t_theirs, _ = run(theirs, stdin_theirs, pipe)
        t_ours, p = run(ours, stdin_ours, pipe)
        a.append(t_ours)
        b.append(t_theirs)
        peak = max(peak, p)
    a, b = a[1:], b[1:]
    ratio = statistics.median(x / y for x, y in zip(a, b))
    where = "pipe" if pipe else "/dev/null"
    print(f"  {label:34} {where:9} {statistics.median(a):7.3f} s against {statistics.median(b):7.3f} s: "
          f"ratio {ratio:.3f}, peak {peak} KiB")

print(f"{mib} MiB per text, {runs} paired runs, medians")
for name, words, weights in texts:
    path = os.path.join(work, "text.txt")
    packed, deflated, bits = (os.path.join(work, n) for n in ("text.hp", "text.z", "bits"))
    make(path, words, weights, mib * 1024 * 1024)
    size = os.path.getsize(path)
    with open(packed, "wb") as out:
        subprocess.run([trace, "--compress", "--file", path], stdout=out, check=True)
    with open(path, "rb") as source, open(deflated, "wb") as out:
        subprocess.run([zlib, "deflate"], stdin=source, stdout=out, check=True)
    ours, theirs, h0 = os.path.getsize(packed), os.path.getsize(deflated), entropy_bytes(path)
    print(f"\n{name}: {size} bytes")
    print(f"  packed {ours} bytes, zlib Huffman-only {theirs} bytes: {ours / theirs:.4f} of zlib's; "
          f"order-0 entropy {h0:.0f} bytes: {ours / h0:.4f} of it (zlib {theirs / h0:.4f})")
    for pipe in (False, True):
        paired("--compress vs deflate", [trace, "--compress", "--file", "-"], [zlib, "deflate"], path, path, pipe)
        paired("--decompress vs inflate", [trace, "--decompress", "--file", "-"], [zlib, "inflate"], packed,
               deflated, pipe)
    with open(bits, "wb") as out:
        encoded = subprocess.run([trace, "--file", path, "--encode"], stdout=subprocess.PIPE, check=True).stdout
        out.write(encoded[encoded.rstrip(b"\n").rfind(b"\n") + 1:])
    print(f"  the bit line: {os.path.getsize(bits)} bits")
    paired("--file --decode @BITS vs inflate", [trace, "--file", path, "--decode", "@" + bits], [zlib, "inflate"],
           "/dev/null", deflated, False)
    # Memory stays flat: the same text four times over.
    big = os.path.join(work, "big.txt")
    with open(big, "wb") as out, open(path, "rb") as text:
        whole = text.read()
        for _ in range(4):
            out.write(whole)
    _, peak_pack = run([trace, "--compress", "--file", big], "/dev/null", False)
    with open(packed, "wb") as out:
        subprocess.run([trace, "--compress", "--file", big], stdout=out, check=True)
    _, peak_unpack = run([trace, "--decompress", "--file", packed], "/dev/null", False)
    print(f"  {4 * size} bytes: peak {peak_pack} KiB packing, {peak_unpack} KiB unpacking")
    os.remove(big)
print("\ngoals (half Chinese): at most 1.005x zlib's size; --compress at most 0.2x deflate's time, --decompress at"
      "\nmost 0.5x inflate's, --decode at most 1.0x inflate's; peak memory under 64 MiB for any size")
PY
