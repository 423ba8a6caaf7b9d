#!/usr/bin/env bash
# Start-up cost of the two programs against minimal programs that write the
# same bytes, as instruction-count ratios (valgrind's callgrind: repeatable,
# unlike times), and, when hyperfine is installed, the wall-clock ratio of
# huffman to a C program that writes its bytes with one write(); and, from
# paired runs, the wall-clock ratio of huffman to its cout reference and the
# page faults of each.
#
# The reference programs are generated from the programs' own output and built
# with the same linkage (static when the programs are static):
#   ref-huffman  writes every weight with std::cout << weight << ' ' and
#                flushes after every heap line, as huffman does (18 flushes);
#   ref-trace    does the same for huffman-trace --encoding gbk over the 100
#                weights 0..99;
#   c-write      is a C program that writes huffman's bytes with one write().
#
# Usage: bench/startup.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
huffman=$build/app/huffman
trace=$build/app/huffman-trace
for tool in valgrind g++ gcc od awk; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is needed" >&2; exit 2; }
done
[ -x "$huffman" ] && [ -x "$trace" ] || { echo "startup.sh: build $build first (cmake --workflow --preset release)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
link=()
if file -L "$huffman" 2>/dev/null | grep -q 'statically linked'; then link=(-static); fi

removal=$'GetMinNode()\xBA\xF3\xB5\xC3\xB5\xBD\xB5\xC4\xB6\xD1\xA3\xBA'
insertion=$'\xB2\xE5\xC8\xEB\xB8\xB8\xBD\xDA\xB5\xE3\xD6\xAE\xBA\xF3\xB5\xC4\xB6\xD1\xA3\xBA'

# Writes a C++ program to stdout that prints the bytes of file $1 through
# std::cout: labels as strings, weights with <<, a flush after every line
# that ends with a newline.
generate_cpp() {
  local ends_with_newline=0
  [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 0a ] && ends_with_newline=1
  cat <<'CPP'
#include <iostream>
static const char R[] = "GetMinNode()\xBA\xF3\xB5\xC3\xB5\xBD\xB5\xC4\xB6\xD1\xA3\xBA";
static const char I[] = "\xB2\xE5\xC8\xEB\xB8\xB8\xBD\xDA\xB5\xE3\xD6\xAE\xBA\xF3\xB5\xC4\xB6\xD1\xA3\xBA";
int main() {
CPP
  R="$removal" I="$insertion" awk -v nl="$ends_with_newline" '
    { lines[NR] = $0 }
    END {
      for (n = 1; n <= NR; n++) {
        line = lines[n]
        if (index(line, ENVIRON["R"]) == 1) { print "  std::cout << R;"; line = substr(line, length(ENVIRON["R"]) + 1) }
        else if (index(line, ENVIRON["I"]) == 1) { print "  std::cout << I;"; line = substr(line, length(ENVIRON["I"]) + 1) }
        count = split(line, weights, " ")
        for (w = 1; w <= count; w++) print "  std::cout << " weights[w] " << \x27 \x27;"
        if (n < NR || nl) print "  std::cout << \x27\\n\x27 << std::flush;"
      }
    }' "$1"
  echo "  return 0;"
  echo "}"
}

generate_c_write() {
  echo '#include <unistd.h>'
  echo 'static const unsigned char text[] = {'
  od -An -v -tx1 "$1" | sed -E 's/ ([0-9a-f]{2})/0x\1,/g'
  echo '};'
  echo 'int main(void) { return write(1, text, sizeof text) == (long)sizeof text ? 0 : 1; }'
}

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

weights=$(seq 0 99)
"$huffman" >"$work/huffman.out"
# shellcheck disable=SC2086 # the weights are separate arguments
"$trace" --encoding gbk $weights >"$work/trace.out"
generate_cpp "$work/huffman.out" >"$work/ref-huffman.cpp"
generate_cpp "$work/trace.out" >"$work/ref-trace.cpp"
generate_c_write "$work/huffman.out" >"$work/c-write.c"
g++ -O2 -std=c++17 "${link[@]}" "$work/ref-huffman.cpp" -o "$work/ref-huffman"
g++ -O2 -std=c++17 "${link[@]}" "$work/ref-trace.cpp" -o "$work/ref-trace"
gcc -O2 "${link[@]}" "$work/c-write.c" -o "$work/c-write"
# The references must write exactly what the programs write.
"$work/ref-huffman" | cmp - "$work/huffman.out"
"$work/ref-trace" | cmp - "$work/trace.out"
"$work/c-write" | cmp - "$work/huffman.out"

echo "linkage: ${link[*]:-dynamic}"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
h=$(instructions "$huffman")
rh=$(instructions "$work/ref-huffman")
# shellcheck disable=SC2086
t=$(instructions "$trace" --encoding gbk $weights)
rt=$(instructions "$work/ref-trace")
c=$(instructions "$work/c-write")
printf '%-44s %10s instructions\n' "huffman" "$h" "reference (cout << weight, 18 flushes)" "$rh" \
  "huffman-trace --encoding gbk, 100 weights" "$t" "reference (cout << weight)" "$rt" "C, one write()" "$c"
echo "huffman / reference:       $(ratio "$h" "$rh")"
echo "huffman-trace / reference: $(ratio "$t" "$rt")"

# Paired wall-clock runs: huffman and its cout reference one right after the
# other, the ratio of each pair, and the median of those ratios; and the page
# faults each run takes (minor faults: pages its start-up touches).
cat >"$work/pairs.c" <<'C'
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
static double run(const char *path, long *faults) {
  struct timespec a, b;
  struct rusage usage;
  int status;
  clock_gettime(CLOCK_MONOTONIC, &a);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(path, path, (char *)0);
    _exit(127);
  }
  wait4(pid, &status, 0, &usage);
  clock_gettime(CLOCK_MONOTONIC, &b);
  *faults = usage.ru_minflt + usage.ru_majflt;
  return (b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9;
}
static int by_value(const void *x, const void *y) {
  double a = *(const double *)x, b = *(const double *)y;
  return (a > b) - (a < b);
}
int main(int argc, char **argv) {
  int n = atoi(argv[3]);
  double *ratios = malloc(sizeof(double) * n), *ta = malloc(sizeof(double) * n), *tb = malloc(sizeof(double) * n);
  long fa = 0, fb = 0;
  for (int i = 0; i < 200; i++) { run(argv[1], &fa); run(argv[2], &fb); }  /* warm up */
  for (int i = 0; i < n; i++) {
    ta[i] = run(argv[1], &fa);
    tb[i] = run(argv[2], &fb);
    ratios[i] = ta[i] / tb[i];
  }
  qsort(ratios, n, sizeof(double), by_value);
  qsort(ta, n, sizeof(double), by_value);
  qsort(tb, n, sizeof(double), by_value);
  printf("%.0f %.0f %.3f %ld %ld\n", ta[n / 2] * 1e6, tb[n / 2] * 1e6, ratios[n / 2], fa, fb);
  return 0;
}
C
gcc -O2 "$work/pairs.c" -o "$work/pairs"
read -r pa pb pr fa fb < <("$work/pairs" "$huffman" "$work/ref-huffman" "${RUNS:-3000}")
echo "wall clock, paired runs (median of ${RUNS:-3000}): huffman $pa us, reference (cout) $pb us, ratio $pr"
echo "page faults of a run: huffman $fa, reference (cout) $fb"

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 200 --runs "${RUNS:-3000}" --export-json "$work/times.json" \
    "$huffman" "$work/c-write" >/dev/null 2>&1
  medians=($(grep '"median"' "$work/times.json" | sed -E 's/.*: *([0-9.eE+-]+).*/\1/'))
  echo "wall clock, median of ${RUNS:-3000} runs: huffman $(awk -v s="${medians[0]}" 'BEGIN { printf "%.0f", s * 1e6 }') us," \
    "C one write() $(awk -v s="${medians[1]}" 'BEGIN { printf "%.0f", s * 1e6 }') us, ratio $(ratio "${medians[0]}" "${medians[1]}")"
else
  echo "wall clock: install hyperfine to measure it"
fi
