//===- steps/json_text.cpp - JSON written piece by piece ------------------===//
///
/// \file
/// The layout of nlohmann/json's dump, written by hand for the frame, and the
/// library's own escaping for each string. Only a string's value passes
/// through the library: a value holding an array or an object allocates as it
/// is destroyed, which a lack of memory would turn into an abort.
///
//===----------------------------------------------------------------------===//
#include "steps/json_text.h"

#include "strings/write.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

JsonText::JsonText(std::ostream& stream, int spaces) : out(stream), indent(spaces) {}

void JsonText::LineBreak(int levelsIn) {
  if (indent < 0) {
    return;
  }
  out.put('\n');
  for (int i = indent * levelsIn; i > 0; --i) {
    out.put(' ');
  }
}

void JsonText::BeforeValue() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (depth == 0) {
    return;  // the document itself
  }
  Level& level = levels[static_cast<std::size_t>(depth - 1)];
  if (!level.empty) {
    out.put(',');
  }
  level.empty = false;
  LineBreak(depth);
}

void JsonText::Open(char bracket) {
  BeforeValue();
  if (depth == MaxDepth) {
    std::abort();  // a document of this system nests five deep at most
  }
  levels[static_cast<std::size_t>(depth)] = {bracket == '[' ? ']' : '}', true};
  ++depth;
  out.put(bracket);
}

void JsonText::Close() {
  --depth;
  const Level& level = levels[static_cast<std::size_t>(depth)];
  if (!level.empty) {
    LineBreak(depth);
  }
  out.put(level.close);
}

void JsonText::Key(std::string_view key) {
  Level& level = levels[static_cast<std::size_t>(depth - 1)];
  if (!level.empty) {
    out.put(',');
  }
  level.empty = false;
  LineBreak(depth);
  Escaped(key);
  out.put(':');
  if (indent >= 0) {
    out.put(' ');
  }
  afterKey = true;
}

void JsonText::Number(std::int64_t value) {
  BeforeValue();
  WriteDecimal(out, value);
}

void JsonText::Number(std::uint64_t value) {
  BeforeValue();
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  out.write(text, end - text);
}

void JsonText::Escaped(std::string_view text) { WriteText(out, nlohmann::json(text).dump()); }

void JsonText::String(std::string_view text) {
  BeforeValue();
  Escaped(text);
}

void JsonText::Null() {
  BeforeValue();
  WriteText(out, "null");
}

void JsonText::True() {
  BeforeValue();
  WriteText(out, "true");
}

void JsonText::False() {
  BeforeValue();
  WriteText(out, "false");
}
