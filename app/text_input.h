//===- app/text_input.h - The text huffman-trace codes ---------*- C++ -*-===//
///
/// \file
/// TextSource, a text on the command line, in a file or on standard input,
/// read in blocks (never whole), once or twice; LoadText, which counts its
/// symbols into the weights of a build; and ReadAgain, the second reading
/// that checks the text is still what was counted.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_TEXT_INPUT_H
#define HUFFMAN_APP_TEXT_INPUT_H

#include "app/platform.h"
#include "text/text_coding.h"
#include "text/text_encoder.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

/// Opens the file at \p path for reading, "-" being standard input (its
/// error state cleared): \p in is the file to read, owned by \p opened
/// unless it is standard input. Returns "cannot open NAME: REASON", NAME
/// being \p name, or an empty string. O(1).
std::string OpenInput(const std::string& path, const std::string& name, OwnedFile& opened, std::FILE*& in);

/// Why a file could not be opened or read, with the C library's error number
/// (errno) then: what a caller needs to word the error its own way.
struct InputFailure {
  enum class Step { None, Open, Read };
  Step step = Step::None;  ///< None: no such failure
  int error = 0;
};

/// A text to read block by block.
class TextSource {
public:
  /// The text \p text itself (it must outlive the source).
  static TextSource Literal(std::string_view text);
  /// The file at \p path; "-" is standard input.
  static TextSource File(std::string path);
  /// The text that \p blocks make one after another, handed over in exactly
  /// those blocks (they must outlive the source); for tests of readers that
  /// go block by block.
  static TextSource Blocks(std::vector<std::string_view> blocks);

  /// Hands the text to \p sink in blocks of at most 64 KiB until the end or
  /// until sink returns false. With \p again, the text is kept for the next
  /// Pass, which reads it from its start without opening the path again: a
  /// regular file stays open; anything else (standard input, a pipe, a FIFO,
  /// a device) is read only once and copied into a temporary file on the
  /// way. Returns the error ("cannot read 'PATH': REASON"), or an empty
  /// string. O(size).
  std::string Pass(const std::function<bool(std::string_view)>& sink, bool again);

  /// How the source is named in messages: 'PATH', "standard input" or "the
  /// text"; with \p chinese, 'PATH', 标准输入 or 文本. O(1).
  [[nodiscard]] std::string Name(bool chinese = false) const;

  /// The failure behind the error of the last Pass: the step that failed to
  /// open or read the text, or Step::None when there was none (no error, or
  /// one of another kind, such as a failed copy). O(1).
  [[nodiscard]] InputFailure Failure() const { return failure; }

private:
  std::string ReadFile(std::FILE* file, const std::function<bool(std::string_view)>& sink, std::FILE* copy);
  /// Records \p step (Open or Read) and \p error as the failure and returns
  /// its message, "cannot open NAME: REASON" or "cannot read NAME: REASON".
  std::string Fail(InputFailure::Step step, int error);

  std::string_view literal;
  std::vector<std::string_view> blocks;  // a literal's blocks, when it is given in several
  std::string path;                      // empty for a literal
  OwnedFile kept;                        // what the next pass reads: the regular file, or the copy
  InputFailure failure;                  // the last Pass's
};

/// What LoadText found wrong with a text's symbols, with the figure that
/// words it, so that a caller can word it in either language
/// (TextProblemMessage).
struct TextProblem {
  enum class Kind {
    None,
    NotUtf8,          ///< figure: the offset of the first ill-formed byte
    TooManyDistinct,  ///< figure: the most distinct symbols allowed
    SymbolTooOften,   ///< figure: the most times a symbol may occur; symbol: its name
    TooManySymbols,   ///< figure: the most symbols the text may hold
    Empty,
  };
  Kind kind = Kind::None;
  std::uint64_t figure = 0;
  std::string symbol;
};

/// \p problem in English, or in Chinese with \p chinese, of the text named
/// \p name in that language ('PATH', standard input or the text: see
/// TextSource::Name); an empty string for Kind::None. O(1).
std::string TextProblemMessage(const TextProblem& problem, const std::string& name, bool chinese);

/// A counted text: its symbols in ascending order with their counts, and
/// those counts as the weights of a build.
struct LoadedText {
  SymbolUnit unit = SymbolUnit::CodePoint;
  std::vector<SymbolCount> symbols;
  std::vector<int> weights;
  std::vector<std::string> names;  ///< SymbolName of each symbol
  std::uint64_t bytes = 0;
  std::string head;     ///< the text's first bytes, at most TextHeadBytes of them
  TextProblem problem;  ///< why LoadText refused the text, when it did for its symbols
};

/// The bytes of a text's start that LoadText keeps (LoadedText::head): room
/// for the first 1000 symbols, which the page's record shows (a code point
/// takes at most 4 bytes).
constexpr std::size_t TextHeadBytes = 4000;

/// The most times a symbol may occur, and the most symbols a text may hold:
/// the weight of the tree's root is their sum, a 32-bit int.
constexpr std::uint64_t MaxSymbolCount = std::numeric_limits<int>::max();

/// More distinct symbols than a text can hold: every byte, or every code
/// point. A limit of this or more is no limit.
constexpr std::size_t MaxDistinctSymbols = std::size_t{MaxCodePoint} + 1;

/// Reads \p source and counts its symbols, keeping its first TextHeadBytes
/// bytes (and the whole of it for a second reading with \p readAgain). Stops reading as soon as the text holds more
/// than \p maxCount symbols (at most MaxSymbolCount; tests lower it), so that an endless input ends, and, when
/// \p maxSymbols is below MaxDistinctSymbols, after the first block that takes it past \p maxSymbols distinct
/// symbols (checked block by block, which costs a look over the counts each time: only --check limits them).
/// Returns the reason it cannot be coded ("empty text", ill-formed UTF-8 with its offset, more than \p maxSymbols
/// distinct symbols, a symbol or a text over \p maxCount, a read error), or an empty string; a reason of the
/// symbols is kept in text.problem as well. O(size), flat memory.
std::string LoadText(TextSource& source, SymbolUnit unit, bool readAgain, std::size_t maxSymbols, LoadedText& text,
                     std::uint64_t maxCount = MaxSymbolCount);

/// Reads \p source, which LoadText counted into \p text with readAgain, a
/// second time through a TextEncoder with \p codes (codes[i] for
/// text.symbols[i]), which decodes each block once to encode it and to count
/// its symbols; hands each block with its bits to \p sink, which returns false
/// to stop. Returns a read error; "NAME changed while it was read" when sink
/// stopped, or when the second reading's bytes, symbol counts or
/// well-formedness differ from the first (reading stops after a block with a
/// symbol that has no code or an ill-formed sequence, and before sink gets a
/// block that takes it past the first reading's bytes); or an empty string.
/// O(size + bits).
std::string ReadAgain(TextSource& source, const LoadedText& text, const std::vector<std::string>& codes,
                      const std::function<bool(std::string_view block, std::string_view bits)>& sink);

/// ReadAgain without bits: the same check, with each block handed to \p sink.
/// O(size).
std::string ReadAgain(TextSource& source, const LoadedText& text, const std::function<bool(std::string_view)>& sink);

#endif  // HUFFMAN_APP_TEXT_INPUT_H
