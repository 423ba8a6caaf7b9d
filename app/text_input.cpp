//===- app/text_input.cpp - The text huffman-trace codes ------------------===//
///
/// \file
/// Block-wise reading of files and standard input, the checks that turn a
/// text's symbol counts into weights, and the check of a second reading
/// against the first.
///
//===----------------------------------------------------------------------===//
#include "app/text_input.h"

#include "strings/quoted.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t BlockSize = std::size_t{64} * 1024;

bool SameCounts(const std::vector<SymbolCount>& a, const std::vector<SymbolCount>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SymbolCount& x, const SymbolCount& y) {
    return x.symbol == y.symbol && x.count == y.count;
  });
}

/// "cannot VERB NAME: REASON", REASON the C library's words for \p error.
std::string Cannot(const char* verb, const std::string& name, int error) {
  return std::string("cannot ") + verb + " " + name + ": " + std::strerror(error);
}

/// Opens \p path as OpenInput does; false with the C library's error in
/// \p error when it cannot.
bool OpenFile(const std::string& path, OwnedFile& opened, std::FILE*& in, int& error) {
  if (path == "-") {
    std::clearerr(stdin);
    in = stdin;
    return true;
  }
  errno = 0;
  opened.reset(std::fopen(path.c_str(), "rb"));
  if (!opened) {
    error = errno;
    return false;
  }
  in = opened.get();
  return true;
}

}  // namespace

TextSource TextSource::Literal(std::string_view text) {
  TextSource source;
  source.literal = text;
  return source;
}

TextSource TextSource::Blocks(std::vector<std::string_view> blocks) {
  TextSource source;
  source.blocks = std::move(blocks);
  return source;
}

TextSource TextSource::File(std::string path) {
  TextSource source;
  source.path = std::move(path);
  return source;
}

std::string OpenInput(const std::string& path, const std::string& name, OwnedFile& opened, std::FILE*& in) {
  int error = 0;
  return OpenFile(path, opened, in, error) ? "" : Cannot("open", name, error);
}

std::string TextSource::Name(bool chinese) const {
  if (path.empty()) {
    return chinese ? "文本" : "the text";
  }
  if (path == "-") {
    return chinese ? "标准输入" : "standard input";
  }
  return Quoted(path);
}

std::string TextProblemMessage(const TextProblem& problem, const std::string& name, bool chinese) {
  const std::string figure = std::to_string(problem.figure);
  switch (problem.kind) {
  case TextProblem::Kind::None:
    break;
  case TextProblem::Kind::NotUtf8:
    return chinese ? name + "在第 " + figure + " 字节处不是有效的 UTF-8（--bytes 改为按字节计数）"
                   : name + " is not valid UTF-8 at byte " + figure + " (--bytes counts bytes instead)";
  case TextProblem::Kind::TooManyDistinct:
    return chinese ? name + "有超过 " + figure + " 个不同的符号；只能检查至多 " + figure + " 个符号的轨迹（堆的容量）"
                   : name + " has more than " + figure + " distinct symbols; a trace of at most " + figure +
                         " can be checked (the heap's capacity)";
  case TextProblem::Kind::SymbolTooOften:
    return chinese ? "符号 " + problem.symbol + " 出现超过 " + figure + " 次，超出 32 位整数的范围"
                   : "symbol " + problem.symbol + " occurs more than " + figure + " times, outside the 32-bit range";
  case TextProblem::Kind::TooManySymbols:
    return chinese ? name + "含有超过 " + figure + " 个符号，超出 32 位整数的范围"
                   : name + " holds more than " + figure + " symbols, outside the 32-bit range";
  case TextProblem::Kind::Empty:
    return chinese ? "文本为空" : "empty text";
  }
  return "";
}

std::string TextSource::Fail(InputFailure::Step step, int error) {
  failure = {step, error};
  return Cannot(step == InputFailure::Step::Open ? "open" : "read", Name(), error);
}

std::string TextSource::ReadFile(std::FILE* file, const std::function<bool(std::string_view)>& sink, std::FILE* copy) {
  std::unique_ptr<char[]> block(new char[BlockSize]);
  for (;;) {
    const std::size_t got = std::fread(block.get(), 1, BlockSize, file);
    if (got > 0) {
      if (copy != nullptr && std::fwrite(block.get(), 1, got, copy) != got) {
        return Cannot("copy", Name(), errno);
      }
      if (!sink(std::string_view(block.get(), got))) {
        return "";
      }
    }
    if (got < BlockSize) {
      if (std::ferror(file) != 0) {
        return Fail(InputFailure::Step::Read, errno);
      }
      // The copy's last block reaches the file now, or its failure shows.
      if (copy != nullptr && std::fflush(copy) != 0) {
        return Cannot("copy", Name(), errno);
      }
      return "";
    }
  }
}

std::string TextSource::Pass(const std::function<bool(std::string_view)>& sink, bool again) {
  failure = {};
  if (path.empty() && !blocks.empty()) {
    for (const std::string_view block : blocks) {
      if (!sink(block)) {
        break;
      }
    }
    return "";
  }
  if (path.empty()) {
    sink(literal);
    return "";
  }
  if (kept) {
    std::rewind(kept.get());
    return ReadFile(kept.get(), sink, nullptr);
  }
  OwnedFile opened;
  std::FILE* in = nullptr;
  if (int error = 0; !OpenFile(path, opened, in, error)) {
    return Fail(InputFailure::Step::Open, error);
  }
  if (!again) {
    return ReadFile(in, sink, nullptr);
  }
  if (opened && IsRegularFile(in)) {
    kept = std::move(opened);
    return ReadFile(kept.get(), sink, nullptr);
  }
  // Standard input may not start at the file's start, and a pipe, a FIFO or
  // a device gives its bytes once: they are read once and kept.
  std::string reason;
  OwnedFile copy = CreateTemporaryFile(reason);
  if (!copy) {
    return "cannot keep a copy of " + Name() + " " + reason;
  }
  std::string error = ReadFile(in, sink, copy.get());
  kept = std::move(copy);
  return error;
}

std::string LoadText(TextSource& source, SymbolUnit unit, bool readAgain, std::size_t maxSymbols, LoadedText& text,
                     std::uint64_t maxCount) {
  maxCount = std::min(maxCount, MaxSymbolCount);
  text.problem = {};
  SymbolCounter counter(unit);
  bool wellFormed = true;
  bool tooMany = false;
  std::uint64_t symbols = 0;
  std::string readError = source.Pass(
      [&](std::string_view block) {
        text.head.append(block.substr(0, TextHeadBytes - std::min(TextHeadBytes, text.head.size())));
        wellFormed = counter.Add(block);
        symbols = wellFormed ? counter.Symbols() : symbols;
        // A limit on distinct symbols is checked block by block, so that a text
        // with too many is refused without being read to its end.
        tooMany = maxSymbols < MaxDistinctSymbols && counter.Counts().size() > maxSymbols;
        return wellFormed && symbols <= maxCount && !tooMany;  // no count can pass the limit before the total does
      },
      readAgain);
  if (!readError.empty()) {
    return readError;
  }
  using Kind = TextProblem::Kind;
  TextProblem& problem = text.problem;
  text.unit = unit;
  text.bytes = counter.Bytes();
  text.symbols = counter.Counts();
  // A text read to its end must not end inside a sequence either; one that
  // reading stopped early is refused for what stopped it.
  const bool stoppedEarly = tooMany || symbols > maxCount;
  if (!wellFormed || (!stoppedEarly && !counter.Finish())) {
    problem = {Kind::NotUtf8, counter.ErrorOffset(), ""};
  } else if (tooMany) {
    problem = {Kind::TooManyDistinct, maxSymbols, ""};
  } else if (symbols > maxCount) {
    // Reading stopped here: the text holds more, so the counts are lower bounds.
    const auto over = std::find_if(text.symbols.begin(), text.symbols.end(),
                                   [maxCount](const SymbolCount& symbol) { return symbol.count > maxCount; });
    problem = over == text.symbols.end() ? TextProblem{Kind::TooManySymbols, maxCount, ""}
                                         : TextProblem{Kind::SymbolTooOften, maxCount, SymbolName(over->symbol, unit)};
  } else if (text.symbols.empty()) {
    problem = {Kind::Empty, 0, ""};
  }
  if (problem.kind != Kind::None) {
    return TextProblemMessage(problem, source.Name(), false);
  }
  for (const SymbolCount& symbol : text.symbols) {
    text.names.push_back(SymbolName(symbol.symbol, unit));
    text.weights.push_back(static_cast<int>(symbol.count));  // at most maxCount, so an int
  }
  return "";
}

std::string ReadAgain(TextSource& source, const LoadedText& text, const std::vector<std::string>& codes,
                      const std::function<bool(std::string_view block, std::string_view bits)>& sink) {
  TextEncoder encoder(text.unit, text.symbols, codes);
  std::string bits;
  bool same = true;
  std::string error = source.Pass(
      [&](std::string_view block) {
        bits.clear();
        const bool known = encoder.Add(block, bits);  // false at what the first reading did not see
        same = encoder.Bytes() <= text.bytes && sink(block, bits) && known;
        return same;
      },
      false);
  if (!error.empty()) {
    return error;
  }
  if (!same || !encoder.Finish() || encoder.Bytes() != text.bytes || !SameCounts(encoder.Counts(), text.symbols)) {
    return source.Name() + " changed while it was read";
  }
  return "";
}

std::string ReadAgain(TextSource& source, const LoadedText& text, const std::function<bool(std::string_view)>& sink) {
  const std::vector<std::string> noCodes(text.symbols.size());  // every symbol counted, no bits written
  return ReadAgain(source, text, noCodes, [&sink](std::string_view block, std::string_view) { return sink(block); });
}
