//===- app/progress_line.h - One updating line of progress ------*- C++ -*-===//
///
/// \file
/// ProgressLine: "huffpack: 'NAME': 42% 123.4 MB/s 0:03 left", written over
/// itself on standard error as the blocks go by, once the work has taken a
/// second (at once when forced), and wiped when the work ends.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_PROGRESS_LINE_H
#define HUFFMAN_APP_PROGRESS_LINE_H

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

class ProgressLine {
public:
  /// Seconds from a fixed point, growing steadily.
  using Clock = std::function<double()>;
  /// The steady clock of the system. O(1).
  static double SteadySeconds();

  /// A line for the work on \p file (quoted, or "standard input") of \p bytes
  /// (0 when unknown), on \p stream, timed by \p time; \p force shows it from
  /// the first update, else only once a second has passed since it was made.
  /// O(1).
  ProgressLine(std::ostream& stream, std::string file, std::uint64_t bytes, bool force, Clock time = SteadySeconds);

  /// Shows that \p done bytes are done, when it is time to: at most ten times
  /// a second. O(1).
  void Update(std::uint64_t done);
  /// Wipes the line, if it was shown, leaving the cursor where it began. O(1).
  void Clear();

private:
  std::ostream& err;
  std::string name;
  std::uint64_t total;
  bool forced;
  Clock clock;
  double start;
  double shownAt = -1;    // when it was last written; negative before
  std::size_t shown = 0;  // the length of the line written last
};

#endif  // HUFFMAN_APP_PROGRESS_LINE_H
