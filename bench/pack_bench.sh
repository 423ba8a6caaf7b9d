#!/usr/bin/env bash
# Packing against huff0 (zstd's Huffman coder) and zlib's Huffman-only
# deflate, on one thread and on every core: huffpack -c -T1 and -T0, packing
# and unpacking, beside bench/huff0_huffman (libzstd-dev's static library)
# and bench/zlib_huffman (zlib1g-dev), both built with the release preset,
# on four inputs: a text about half Chinese by bytes, a mostly English one, a
# Chinese text of 3,000 characters (codes of up to 17 bits), and binary
# records. For each input it prints the sizes against huff0's, zlib's and the
# order-0 entropy of the bytes; bench/pack_speed's figures in memory (MB/s,
# the median of each round's ratios to huff0 and to zlib); the same for whole
# processes, each reading the file and writing to /dev/null, in rounds of
# huffpack, huff0, zlib one right after the other (the first round warms
# up), on 1 thread and on all; --decode of the input's bit line (--encode's
# last line, --bytes for the records) beside inflate; and peak memory of
# packing and unpacking a file four times as big, on 1 thread and on all.
# A benchmark: it prints figures and the goals beside them, and asserts
# nothing.
#
# Usage: bench/pack_bench.sh [BUILD_DIR] [MIB] [RUNS]   (defaults: build/release, 64, 7)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
mib=${2:-64}
runs=${3:-7}
for program in app/huffpack app/huffman-trace bench/huff0_huffman bench/zlib_huffman bench/pack_speed; do
  [ -x "$build/$program" ] || {
    echo "pack_bench.sh: build $build first (cmake --workflow --preset release; libzstd-dev, zlib1g-dev)" >&2
    exit 2
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build" "$work" "$mib" "$runs" <<'PY'
import collections, math, os, random, statistics, struct, subprocess, sys, time

build, work, mib, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
huffpack, trace = os.path.join(build, "app/huffpack"), os.path.join(build, "app/huffman-trace")
huff0, zlib = os.path.join(build, "bench/huff0_huffman"), os.path.join(build, "bench/zlib_huffman")
pack_speed = os.path.join(build, "bench/pack_speed")
size = mib * 1024 * 1024

def lines_of(path, lines):
    """SIZE bytes of LINES in turn, cut at a line's end (as count_bench.sh makes its texts)."""
    written, index = 0, 0
    with open(path, "wb") as out:
        while written < size:
            line = lines[index % len(lines)]
            if len(line) > size - written:
                line = line[: line.rfind(b" ", 0, size - written)] + b"\n"
            out.write(line)
            written += len(line)
            index += 1

def words(path, vocabulary, weights):
    rng = random.Random(7)
    lines_of(path, [" ".join(rng.choices(vocabulary, weights, k=4000)).encode() + b"\n" for _ in range(8)])

def chinese(path):
    """3,000 characters by Zipf's law, runs of one to four, a quarter English words, Chinese punctuation."""
    rng = random.Random(11)
    characters = [chr(0x4E00 + i * 7 % 20000) for i in range(3000)]
    ranks = [1.0 / (r + 1) for r in range(3000)]
    english = "the of and to in a is that for it as was with be by on not he this are or his from at".split()
    lines = []
    for _ in range(64):
        parts = []
        for _ in range(3000):
            parts.append("".join(rng.choices(characters, ranks, k=rng.randint(1, 4))) if rng.random() < 0.75
                         else rng.choice(english))
            parts.append(rng.choice(["，", "。", " ", " ", "、"]))
        lines.append(("".join(parts) + "\n").encode())
    lines_of(path, lines)

def records(path):
    """Records of 72 bytes: a counter, a time, four samples, four floats, a name, flags, zeros."""
    rng = random.Random(7)
    names = [n.encode().ljust(16, b"\0") for n in ("sensor-a", "sensor-b", "pump", "valve-17", "inlet", "outlet")]
    stamp, blocks = 1_700_000_000_000, []
    for b in range(32):
        chunk = []
        for i in range(4096):
            stamp += rng.randint(1, 2000)
            samples = [max(-32768, min(32767, int(rng.gauss(0, 300)))) for _ in range(4)]
            values = [rng.gauss(20, 5) for _ in range(4)]
            flags = bytes(rng.choice((0, 0, 0, 1, 2, 4, 128)) for _ in range(8))
            chunk.append(struct.pack("<IQ4h4f", b * 4096 + i, stamp, *samples, *values) + rng.choice(names) + flags
                         + bytes(12))
        blocks.append(b"".join(chunk))
    whole = b"".join(blocks)
    with open(path, "wb") as out:
        for _ in range(max(1, size // len(whole))):
            out.write(whole)

english = ("the of and to in a is that for it as was with be by on not he this are or his from at which but "
           "have an they you were her she there one all we their can has been if more when will would who so no "
           "Huffman heap, tree. weights (merge) sift-down; node: \"code\"").split()
mixed = ["heap", "tree", "node", "weight", "merge", "sift", "哈夫曼", "最小堆", "结点", "权值", "编码", "，", "。"]
inputs = [
    ("half Chinese", lambda p: words(p, mixed, [1] * len(mixed)), []),
    ("mostly English", lambda p: words(p, english + ["哈夫曼树", "编码"], [10] * len(english) + [3, 3]), []),
    ("Chinese, 3,000 characters", chinese, []),
    ("binary records", records, ["--bytes"]),
]

def run(command, stdin=None):
    """Wall seconds and peak KiB of one run, its output to /dev/null."""
    rss = os.path.join(work, "rss")
    with open(stdin or os.devnull, "rb") as source:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss] + command, stdin=source,
                       stdout=subprocess.DEVNULL, check=True)
        seconds = time.perf_counter() - start
    with open(rss) as peak:
        return seconds, int(peak.read().split()[-1])

def rounds(commands):
    """Each of COMMANDS ((command, stdin) pairs) run in turn, RUNS rounds after one that warms up: the
    seconds of each, round by round."""
    times = [[] for _ in commands]
    for r in range(runs + 1):
        for i, (command, stdin) in enumerate(commands):
            seconds, _ = run(command, stdin)
            if r > 0:
                times[i].append(seconds)
    return times

def speed(ours, theirs):
    """The median of the rounds' ratios of THEIRS's time to OURS's: ours's speed against theirs."""
    return statistics.median(b / a for a, b in zip(ours, theirs))

def entropy_bytes(path):
    counts = collections.Counter()
    with open(path, "rb") as data:
        while chunk := data.read(1 << 24):
            counts.update(chunk)
    total = sum(counts.values())
    return -sum(c * math.log2(c / total) for c in counts.values()) / 8

print(f"{mib} MiB per input, {runs} rounds, medians; {os.cpu_count()} processors, load average "
      f"{os.getloadavg()[0]:.1f} at the start")
for name, make, unit in inputs:
    path = os.path.join(work, "input")
    packed, h0, deflated, bits = (os.path.join(work, n) for n in ("input.hp", "input.h0", "input.z", "bits"))
    make(path)
    length = os.path.getsize(path)
    mb = length / 1e6
    for command, out in (([huffpack, "-c", "-T0", path], packed), ([huff0, "pack"], h0), ([zlib, "deflate"], deflated)):
        with open(path, "rb") as source, open(out, "wb") as sink:
            subprocess.run(command, stdin=source, stdout=sink, check=True)
    ours, theirs, zlibs = (os.path.getsize(p) for p in (packed, h0, deflated))
    entropy = entropy_bytes(path)
    print(f"\n{name}: {length} bytes; packed {ours} bytes: {ours / theirs:.4f} of huff0's, {ours / zlibs:.4f} of "
          f"zlib's, {ours / entropy:.4f} of the order-0 entropy")
    print("  in memory: " + subprocess.run([pack_speed, "--rounds", str(runs), "--threads", "0", path],
                                            stdout=subprocess.PIPE, text=True, check=True).stdout.split("\n", 1)[1]
          .rstrip().replace("\n", "\n  in memory: "))
    for what, ours_command, huff0_run, zlib_run in (
            ("pack  ", [huffpack, "-c"], ([huff0, "pack"], path), ([zlib, "deflate"], path)),
            ("unpack", [huffpack, "-dc"], ([huff0, "unpack"], h0), ([zlib, "inflate"], deflated))):
        source = path if what == "pack  " else packed
        one, every, h, z = rounds([(ours_command + ["-T1", source], None), (ours_command + ["-T0", source], None),
                                   huff0_run, zlib_run])
        print(f"  processes: {what} 1 thread {mb / statistics.median(one):6.0f} MB/s, every core "
              f"{mb / statistics.median(every):6.0f} MB/s ({speed(every, one):.2f}x); huff0 "
              f"{mb / statistics.median(h):6.0f} MB/s, zlib {mb / statistics.median(z):5.0f} MB/s; 1 thread / huff0 "
              f"{speed(one, h):.3f}, / zlib {speed(one, z):.2f}; every core / huff0 {speed(every, h):.3f}")
    # The bit line, one character a bit, beside inflate of the same input.
    with open(bits, "wb") as out:
        encoded = subprocess.run([trace] + unit + ["--file", path, "--encode"], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, check=True).stdout
        out.write(encoded[encoded.rstrip(b"\n").rfind(b"\n") + 1:])
    d, i = rounds([([trace] + unit + ["--file", path, "--decode", "@" + bits], None), ([zlib, "inflate"], deflated)])
    print(f"  --decode of {os.path.getsize(bits)} bits: {statistics.median(d):.3f} s, inflate "
          f"{statistics.median(i):.3f} s: {speed(i, d):.3f} of its time (the median of the rounds' ratios)")
    # Memory stays flat: four times the input.
    big = os.path.join(work, "big")
    with open(big, "wb") as out, open(path, "rb") as data:
        whole = data.read()
        for _ in range(4):
            out.write(whole)
    with open(big, "rb") as source, open(packed, "wb") as sink:
        subprocess.run([huffpack, "-c", big], stdin=source, stdout=sink, check=True)
    peaks = []
    for threads in ("-T1", "-T0"):
        peaks.append((run([huffpack, "-c", threads, big])[1], run([huffpack, "-dc", threads, packed])[1]))
    print(f"  {4 * length} bytes: peak {peaks[0][0]} KiB packing, {peaks[0][1]} KiB unpacking on one thread; "
          f"{peaks[1][0]} and {peaks[1][1]} KiB on every core")
    for leftover in (big, path, packed, h0, deflated, bits):
        os.remove(leftover)
print("\ngoals: on one thread packing and unpacking at least 1.0x huff0's speed (half Chinese, mostly English,"
      "\nbinary); on every core at least 6x one thread's; --decode within inflate's time on every input")
PY
