//===- app/text_input.cpp - The text huffman-trace codes ------------------===//
///
/// \file
/// Block-wise reading of files and standard input, and the checks that turn a
/// text's symbol counts into weights.
///
//===----------------------------------------------------------------------===//
#include "app/text_input.h"

#include "heap/text_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

namespace {

constexpr std::size_t BlockSize = std::size_t{64} * 1024;

}  // namespace

TextSource::Spool::~Spool() {
  file.reset();
  if (!path.empty()) {
    std::remove(path.c_str());
  }
}

std::string TextSource::Spool::Open() {
  // std::tmpfile is no use on Windows, where it writes to the root of a drive.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  std::random_device random;
  for (int attempt = 0; attempt < 8 && !error; ++attempt) {
    const std::string name =
        (folder / ("huffman-trace-" + std::to_string(random()) + std::to_string(random()))).string();
    if (std::filesystem::exists(name, error)) {
      continue;
    }
    file.reset(std::fopen(name.c_str(), "w+b"));
    if (file) {
      path = std::remove(name.c_str()) == 0 ? "" : name;  // POSIX lets it go now; Windows when it closes
      return "";
    }
  }
  return "cannot keep a copy of standard input: " + std::string(std::strerror(errno));
}

TextSource TextSource::Literal(std::string_view text) {
  TextSource source;
  source.literal = text;
  return source;
}

TextSource TextSource::File(std::string path) {
  TextSource source;
  source.path = std::move(path);
  return source;
}

std::string TextSource::Name() const {
  if (path.empty()) {
    return "the text";
  }
  return path == "-" ? "standard input" : Quoted(path);
}

std::string TextSource::ReadFile(std::FILE* file, const std::function<bool(std::string_view)>& sink,
                                 std::FILE* copy) const {
  std::unique_ptr<char[]> block(new char[BlockSize]);
  for (;;) {
    const std::size_t got = std::fread(block.get(), 1, BlockSize, file);
    if (got > 0) {
      if (copy != nullptr && std::fwrite(block.get(), 1, got, copy) != got) {
        return "cannot keep a copy of standard input: " + std::string(std::strerror(errno));
      }
      if (!sink(std::string_view(block.get(), got))) {
        return "";
      }
    }
    if (got < BlockSize) {
      if (std::ferror(file) != 0) {
        return "cannot read " + Name() + ": " + std::strerror(errno);
      }
      return "";
    }
  }
}

std::string TextSource::Pass(const std::function<bool(std::string_view)>& sink, bool again) {
  if (path.empty()) {
    sink(literal);
    return "";
  }
  if (spool) {
    std::rewind(spool.get());
    return ReadFile(spool.get(), sink, nullptr);
  }
  if (path == "-") {
    if (again) {
      if (std::string error = spool.Open(); !error.empty()) {
        return error;
      }
    }
    std::clearerr(stdin);
    return ReadFile(stdin, sink, spool.get());
  }
  errno = 0;
  const OwnedFile file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return "cannot open " + Name() + ": " + std::strerror(errno);
  }
  return ReadFile(file.get(), sink, nullptr);
}

std::string LoadText(TextSource& source, SymbolUnit unit, bool readAgain, std::size_t maxSymbols, LoadedText& text) {
  SymbolCounter counter(unit);
  bool wellFormed = true;
  std::string readError = source.Pass(
      [&](std::string_view block) {
        wellFormed = counter.Add(block);
        return wellFormed;
      },
      readAgain);
  if (!readError.empty()) {
    return readError;
  }
  if (!wellFormed || !counter.Finish()) {
    return source.Name() + " is not valid UTF-8 at byte " + std::to_string(counter.ErrorOffset()) +
           " (--bytes counts bytes instead)";
  }
  text.unit = unit;
  text.bytes = counter.Bytes();
  text.symbols = counter.Counts();
  if (text.symbols.empty()) {
    return "empty text";
  }
  if (text.symbols.size() > maxSymbols) {
    return source.Name() + " has " + std::to_string(text.symbols.size()) + " distinct symbols; at most " +
           std::to_string(maxSymbols) + " can be coded (the heap's capacity)";
  }
  for (const SymbolCount& symbol : text.symbols) {
    text.names.push_back(SymbolName(symbol.symbol, unit));
    if (symbol.count > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      return "symbol " + text.names.back() + " occurs " + std::to_string(symbol.count) +
             " times, outside the 32-bit range";
    }
    text.weights.push_back(static_cast<int>(symbol.count));
  }
  return "";
}
