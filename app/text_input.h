//===- app/text_input.h - The text huffman-trace codes ---------*- C++ -*-===//
///
/// \file
/// TextSource, a text on the command line, in a file or on standard input,
/// read in blocks (never whole), once or twice; and LoadText, which counts
/// its symbols into the weights of a build.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_TEXT_INPUT_H
#define HUFFMAN_APP_TEXT_INPUT_H

#include "text/text_coding.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/// A text to read block by block.
class TextSource {
public:
  /// The text \p text itself (it must outlive the source).
  static TextSource Literal(std::string_view text);
  /// The file at \p path; "-" is standard input.
  static TextSource File(std::string path);

  /// Hands the text to \p sink in blocks of at most 64 KiB until the end or
  /// until sink returns false. With \p again, a later Pass reads the text once
  /// more (standard input is copied to a temporary file on the way). Returns
  /// the error ("cannot read 'PATH': REASON"), or an empty string. O(size).
  std::string Pass(const std::function<bool(std::string_view)>& sink, bool again);

  /// How the source is named in messages: 'PATH', "standard input" or "the
  /// text". O(1).
  [[nodiscard]] std::string Name() const;

private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

  std::string ReadFile(std::FILE* file, const std::function<bool(std::string_view)>& sink, std::FILE* copy) const;

  /// A temporary file that goes away with it (at once where an open file can
  /// be removed, else when it closes).
  class Spool {
  public:
    Spool() = default;
    Spool(Spool&& other) noexcept : file(std::move(other.file)), path(std::exchange(other.path, {})) {}
    Spool& operator=(Spool&& other) noexcept {
      Spool gone(std::move(*this));
      file = std::move(other.file);
      path = std::exchange(other.path, {});
      return *this;
    }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    ~Spool();
    /// Makes the file; an error message, or an empty string. O(1).
    std::string Open();
    [[nodiscard]] std::FILE* get() const { return file.get(); }
    explicit operator bool() const { return file != nullptr; }

  private:
    OwnedFile file;
    std::string path;  // still to remove
  };

  std::string_view literal;
  std::string path;  // empty for a literal
  Spool spool;       // standard input, kept for the next pass
};

/// A counted text: its symbols in ascending order with their counts, and
/// those counts as the weights of a build.
struct LoadedText {
  SymbolUnit unit = SymbolUnit::CodePoint;
  std::vector<SymbolCount> symbols;
  std::vector<int> weights;
  std::vector<std::string> names;  ///< SymbolName of each symbol
  std::uint64_t bytes = 0;
};

/// Reads \p source and counts its symbols. Returns the reason it cannot be
/// coded ("empty text", ill-formed UTF-8 with its offset, more than
/// \p maxSymbols distinct symbols, a count outside the 32-bit range, a read
/// error), or an empty string. O(size), flat memory.
std::string LoadText(TextSource& source, SymbolUnit unit, bool readAgain, std::size_t maxSymbols, LoadedText& text);

#endif  // HUFFMAN_APP_TEXT_INPUT_H
