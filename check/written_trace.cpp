//===- check/written_trace.cpp - A trace as a learner wrote it ------------===//
///
/// \file
/// The reading of a written trace: lines split and trimmed, labels of either
/// encoding recognised, weights read as the command line reads them.
///
//===----------------------------------------------------------------------===//
#include "check/written_trace.h"

#include "heap/text_output.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

constexpr std::string_view Blanks = " \t\r";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

/// The full-width colon that ends a label in \p encoding.
constexpr std::string_view FullWidthColon(LabelEncoding encoding) {
  return encoding == LabelEncoding::Gbk ? std::string_view("\xA3\xBA") : std::string_view("\xEF\xBC\x9A");
}

/// \p text without the blanks at its ends.
std::string_view Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(Blanks);
  if (begin == std::string_view::npos) {
    return {};
  }
  return text.substr(begin, text.find_last_not_of(Blanks) - begin + 1);
}

/// Takes a label, with either colon, off the front of \p text; the label's
/// kind and encoding, or None when \p text does not open with one.
WrittenLabel TakeLabel(std::string_view& text, LabelEncoding& encoding) {
  for (const LabelEncoding candidate : {LabelEncoding::Gbk, LabelEncoding::Utf8}) {
    const std::string_view colon = FullWidthColon(candidate);
    for (const auto& [label, kind] : {std::pair{RemovalLabel(candidate), WrittenLabel::Removal},
                                      std::pair{InsertionLabel(candidate), WrittenLabel::Insertion}}) {
      const std::string_view stem = label.substr(0, label.size() - colon.size());
      if (text.substr(0, stem.size()) != stem) {
        continue;
      }
      const std::string_view rest = text.substr(stem.size());
      for (const std::string_view ending : {colon, std::string_view(":")}) {
        if (rest.substr(0, ending.size()) == ending) {
          text = rest.substr(ending.size());
          encoding = candidate;
          return kind;
        }
      }
    }
  }
  return WrittenLabel::None;
}

/// Reads the weights of \p text, separated by blanks, into \p weights; the
/// error for the first word that is not one, or an empty string.
std::string ReadWeights(std::string_view text, std::vector<int>& weights) {
  while (!text.empty()) {
    const std::size_t begin = text.find_first_not_of(Blanks);
    if (begin == std::string_view::npos) {
      break;
    }
    text.remove_prefix(begin);
    const std::string_view word = text.substr(0, text.find_first_of(Blanks));
    text.remove_prefix(word.size());
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    if (error == std::errc::result_out_of_range && ptr == end) {
      return Quoted(word) + " is outside the 32-bit range";
    }
    if (error != std::errc() || ptr != end) {
      return Quoted(word) + " is not a decimal integer";
    }
    weights.push_back(value);
  }
  return "";
}

}  // namespace

bool WrittenTrace::Plain() const {
  return std::all_of(lines.begin(), lines.end(),
                     [](const WrittenLine& line) { return line.label == WrittenLabel::None; });
}

std::variant<WrittenTrace, TraceReadError> ReadWrittenTrace(std::string_view text) {
  if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
    text.remove_prefix(ByteOrderMark.size());
  }
  WrittenTrace trace;
  int number = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++number;
    std::string_view rest = Trim(raw);
    if (rest.empty()) {
      continue;
    }
    WrittenLine line;
    line.number = number;
    line.text = std::string(rest);
    line.label = TakeLabel(rest, line.encoding);
    if (std::string error = ReadWeights(rest, line.weights); !error.empty()) {
      return TraceReadError{number, std::move(error)};
    }
    trace.lines.push_back(std::move(line));
  }
  trace.lastLine = number;
  return trace;
}
