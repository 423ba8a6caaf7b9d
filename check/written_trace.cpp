//===- check/written_trace.cpp - A trace as a learner wrote it ------------===//
///
/// \file
/// The reading of a written trace: lines split and trimmed, labels of either
/// encoding recognised, weights read as the command line reads them.
///
//===----------------------------------------------------------------------===//
#include "check/written_trace.h"

#include "check/gbk_text.h"
#include "strings/utf8.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

/// What may stand between weights besides blanks: the comma, and in UTF-8 and
/// in GBK the full-width comma, the enumeration comma and the ideographic
/// space, as the page's weights field takes them.
constexpr std::string_view Separators[] = {",",
                                           "\xEF\xBC\x8C",  // ，
                                           "\xE3\x80\x81",  // 、
                                           "\xE3\x80\x80",  // U+3000
                                           "\xA3\xAC",
                                           "\xA1\xA2",
                                           "\xA1\xA1"};

/// The length of the separator or blank \p text starts with, or 0.
std::size_t SeparatorLength(std::string_view text) {
  if (!text.empty() && Blanks.find(text[0]) != std::string_view::npos) {
    return 1;
  }
  for (const std::string_view separator : Separators) {
    if (text.substr(0, separator.size()) == separator) {
      return separator.size();
    }
  }
  return 0;
}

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

/// The length of the label of the writer's own that \p text opens with,
/// read character by character in \p encoding: the text up to its first
/// colon, ASCII or full-width, and the colon; 0 when it has no colon after
/// its first character; none when a byte before it is no character of the
/// encoding. O(size).
std::optional<std::size_t> OwnLabelLength(std::string_view text, LabelEncoding encoding) {
  const std::string_view fullWidth = FullWidthColon(encoding);
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    const std::size_t colon = rest[0] == ':' ? 1 : rest.substr(0, fullWidth.size()) == fullWidth ? fullWidth.size() : 0;
    if (colon > 0 && at > 0) {  // a colon first ends no label
      return at + colon;
    }
    const std::size_t length = encoding == LabelEncoding::Utf8 ? Utf8SequenceLength(rest) : GbkCharacterLength(rest);
    if (length == 0) {
      return std::nullopt;
    }
    at += length;
  }
  return 0;
}

/// Takes a label of the writer's own ("after removal:", "第 1 步："), the
/// text up to the first colon, ASCII or full-width, off the front of
/// \p text, unless it opens as a number does (a digit or a sign); whether
/// there was one. The label is read in UTF-8, or in GBK where it is not
/// UTF-8, so that a colon counts only where a character starts.
bool TakeOwnLabel(std::string_view& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9')) {
    return false;
  }
  const std::size_t length =
      OwnLabelLength(text, LabelEncoding::Utf8).value_or(OwnLabelLength(text, LabelEncoding::Gbk).value_or(0));
  text.remove_prefix(length);
  return length > 0;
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

/// Reads the weights of \p text, separated by blanks or separators, into
/// \p weights; false, with the word and the kind of fault in \p error, at
/// the first word that is not one.
bool ReadWeights(std::string_view text, std::vector<int>& weights, TraceReadError& error) {
  while (!text.empty()) {
    if (const std::size_t separator = SeparatorLength(text); separator > 0) {
      text.remove_prefix(separator);
      continue;
    }
    std::size_t length = 0;
    while (length < text.size() && SeparatorLength(text.substr(length)) == 0) {
      ++length;
    }
    const std::string_view word = text.substr(0, length);
    text.remove_prefix(word.size());
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, fault] = std::from_chars(word.data(), end, value);
    if (fault != std::errc() || ptr != end) {
      error.word = std::string(word);
      error.outOfRange = fault == std::errc::result_out_of_range && ptr == end;
      return false;
    }
    weights.push_back(value);
  }
  return true;
}

/// The words of \p text between blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t begin = text.find_first_not_of(Blanks);
    if (begin == std::string_view::npos) {
      break;
    }
    text.remove_prefix(begin);
    words.push_back(text.substr(0, text.find_first_of(Blanks)));
    text.remove_prefix(words.back().size());
  }
  return words;
}

bool AllOf(std::string_view word, std::string_view digits) {
  return !word.empty() && word.find_first_not_of(digits) == std::string_view::npos;
}

}  // namespace

bool IsTrailerLine(std::string_view text, bool codeLines) {
  const std::vector<std::string_view> words = Words(text);
  constexpr std::string_view Decimal = "0123456789";
  constexpr std::string_view Bits = "01";
  if (words.size() == 2) {
    return words[0] == "WPL" && AllOf(words[1], "-0123456789");
  }
  if (!words.empty() && (words[0] == "Huffman:" || words[0] == "fixed-length:" || words[0] == "ratio:")) {
    return true;
  }
  // --codes: WEIGHT CODE LENGTH CANONICAL, which reads as weights too.
  if (words.size() == 4) {
    return codeLines && AllOf(words[0], "-0123456789") && AllOf(words[1], Bits) && AllOf(words[2], Decimal) &&
           AllOf(words[3], Bits);
  }
  // A text's table: NAME COUNT CODE BITS LENGTH CANONICAL.
  return words.size() == 6 && AllOf(words[1], Decimal) && AllOf(words[2], Bits) && AllOf(words[3], Decimal) &&
         AllOf(words[4], Decimal) && AllOf(words[5], Bits);
}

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
  bool programOutput = false;  // a line of the program's output after the listing has been read
  while (!text.empty()) {
    // CR, LF and CR LF each end a line.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view raw = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') {
      ++next;
    }
    text.remove_prefix(next);
    ++number;
    std::string_view rest = Trim(raw);
    if (rest.empty()) {
      continue;
    }
    WrittenLine line;
    line.number = number;
    line.text = std::string(rest);
    line.label = TakeLabel(rest, line.encoding);
    line.labelLength = line.text.size() - rest.size();
    if (line.label == WrittenLabel::None && TakeOwnLabel(rest)) {
      line.ownLabel = true;
    }
    if (TraceReadError error{number, "", false}; !ReadWeights(rest, line.weights, error)) {
      programOutput =
          programOutput || (line.label == WrittenLabel::None && !line.ownLabel && IsTrailerLine(line.text, false));
      if (!programOutput) {
        return error;
      }
      line.weights.clear();
      line.programOutput = true;
    }
    if (line.ownLabel && line.weights.empty()) {
      continue;  // a label of the writer's own over the emptied heap: a blank line
    }
    trace.lines.push_back(std::move(line));
  }
  trace.lastLine = number;
  return trace;
}
