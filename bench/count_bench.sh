#!/usr/bin/env bash
# Counting the symbols of a large UTF-8 file: huffman-trace --file beside
# wc -m on the same file, in one run (a ratio of wall times, and peak memory).
# A benchmark: it prints figures and the goals beside them, and asserts nothing.
#
# Usage: bench/count_bench.sh [BUILD_DIR] [MIB]   (defaults: build/release, 256)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
mib=${2:-256}
trace=$build/app/huffman-trace
[ -x "$trace" ] || { echo "count_bench.sh: build $build first (cmake --workflow --preset release)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/text.txt
# A mixed text: English words, Chinese characters and punctuation, newlines.
python3 - "$file" "$mib" <<'PY'
import random, sys
path, mib = sys.argv[1], int(sys.argv[2])
random.seed(7)
words = ["heap", "tree", "node", "weight", "merge", "sift", "哈夫曼", "最小堆", "结点", "权值", "编码", "，", "。"]
line = " ".join(random.choice(words) for _ in range(4000)).encode() + b"\n"
with open(path, "wb") as out:
    for _ in range(mib * 1024 * 1024 // len(line)):
        out.write(line)
PY
size=$(stat -c %s "$file")
cat "$file" >/dev/null  # into the page cache for both

measure() {  # prints "seconds peak-KiB" of the command
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc) $(cat "$work/rss")"
}
read -r wc_s wc_kib < <(measure env LC_ALL=C.UTF-8 wc -m "$file")
read -r hf_s hf_kib < <(measure "$trace" --encoding utf-8 --file "$file")
mb=$(echo "$size / 1000000" | bc -l)
printf 'file: %d bytes (%d MiB), %s\n' "$size" "$mib" "mixed English and Chinese"
printf 'wc -m:                      %6.3f s  %7.1f MB/s  peak %6d KiB\n' "$wc_s" "$(echo "$mb / $wc_s" | bc -l)" "$wc_kib"
printf 'huffman-trace --file:       %6.3f s  %7.1f MB/s  peak %6d KiB\n' "$hf_s" "$(echo "$mb / $hf_s" | bc -l)" "$hf_kib"
printf 'time ratio (huffman-trace / wc -m): %.3f\n' "$(echo "$hf_s / $wc_s" | bc -l)"
echo 'goals: a time ratio of at most 0.25, and peak memory under 32 MiB whatever the size'
