//===- steps/json_text.h - JSON written piece by piece ---------*- C++ -*-===//
///
/// \file
/// JsonText, which writes a JSON document to a stream value by value, laid
/// out byte for byte as nlohmann/json's dump(indent) lays out the whole
/// document, without building it first.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_JSON_TEXT_H
#define HUFFMAN_STEPS_JSON_TEXT_H

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

/// Writes one JSON document to a stream as its values come: open an object or
/// an array, give each member's key then its value, close it. Indented by
/// \p indent spaces a level, each member and item on a line of its own and a
/// space after each colon; on one line, with nothing between the tokens, when
/// the indent is negative. Strings are escaped as nlohmann/json escapes them.
/// Nothing is kept but the open brackets, so a document of any size is
/// written in constant memory.
class JsonText {
public:
  /// A writer to \p stream, \p spaces a level. O(1).
  JsonText(std::ostream& stream, int spaces);

  /// Opens an object ('{') or an array ('['), as the next value. O(1).
  void Open(char bracket);
  /// Closes the innermost open object or array. O(1).
  void Close();
  /// Writes the key of the open object's next member. O(size).
  void Key(std::string_view key);

  /// Writes a number, string, null, true or false as the next value: O(1), or
  /// O(size) for a string (UTF-8, which must be well-formed).
  void Number(std::int64_t value);
  void Number(std::uint64_t value);
  void Number(int value) { Number(static_cast<std::int64_t>(value)); }
  void String(std::string_view text);
  void Null();
  void True();
  void False();

private:
  void BeforeValue();
  void LineBreak(int levelsIn);
  void Escaped(std::string_view text);

  struct Level {
    char close = '}';
    bool empty = true;
  };
  /// The deepest nesting a document may have.
  static constexpr int MaxDepth = 8;

  std::ostream& out;
  int indent;
  std::array<Level, MaxDepth> levels{};
  int depth = 0;
  bool afterKey = false;  // a key was written and waits for its value
};

#endif  // HUFFMAN_STEPS_JSON_TEXT_H
