//===- app/huffpack_cli.cpp - The huffpack command line -------------------===//
///
/// \file
/// The run of huffpack: the options read, the files found (folders gone
/// through with -r), and for each file the refusals first (a name the mode
/// does not take, an output that exists, a terminal, the input that is the
/// output), then the chosen mode's run into a file beside the output, or to
/// standard output, or to nothing, and the output moved into place only when
/// it is whole; every failure one line naming the file.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_cli.h"

#include "app/huffpack_mode.h"
#include "app/huffpack_options.h"
#include "app/output_file.h"
#include "app/platform.h"
#include "app/progress_line.h"
#include "app/text_input.h"
#include "strings/quoted.h"
#include "strings/write.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#ifndef HUFFMAN_VERSION
#define HUFFMAN_VERSION "unknown"
#endif

namespace {

constexpr std::string_view Program = "huffpack";

/// Writes "huffpack: MESSAGE" as one line to \p err.
void Complain(std::ostream& err, std::string_view message) {
  WriteText(err, Program);
  WriteText(err, ": ");
  WriteText(err, message);
  err.put('\n');
  err.flush();
}

/// The run over all the files: the options, the streams, the worst status.
class Run {
public:
  Run(const HuffpackOptions& given, std::ostream& output, std::ostream& errors, const HuffpackConsole& terminals)
      : options(given), mode(HuffpackModeOf(given.action)), out(output), err(errors), console(terminals) {}

  /// Runs every file given, going into folders with -r; the exit status.
  int All() {
    std::vector<std::string> files(options.files.begin(), options.files.end());
    if (files.empty()) {
      files.emplace_back("-");
    }
    for (const std::string& file : files) {
      Operand(file);
    }
    if (mode.finish != nullptr) {
      mode.finish(out, totals);
    }
    if (!out.flush()) {
      Fail(HuffpackRefused, "cannot write to standard output");
    }
    return status;
  }

private:
  void Fail(HuffpackStatus worst, std::string_view message) {
    Complain(err, message);
    status = std::max<int>(status, worst);
    totals.sound = false;
  }

  /// A file or folder given on the command line.
  void Operand(const std::string& path) {
    std::error_code failure;
    if (path == "-" || !std::filesystem::is_directory(path, failure)) {
      return File(path);
    }
    if (!options.recursive) {
      return Fail(HuffpackRefused, Quoted(path) + ": is a folder; not gone into ('-r' goes into folders)");
    }
    std::vector<std::string> found;
    std::filesystem::recursive_directory_iterator walk(path, failure);
    for (const auto end = std::filesystem::recursive_directory_iterator(); !failure && walk != end;
         walk.increment(failure)) {
      if (walk->is_regular_file(failure) && mode.takes(walk->path().string())) {
        found.push_back(walk->path().string());
      }
    }
    if (failure) {
      Fail(HuffpackBadInput, "cannot read " + Quoted(path) + ": " + failure.message());
    }
    std::sort(found.begin(), found.end());  // the same order on every system
    for (const std::string& file : found) {
      File(file);
    }
  }

  /// Where a file's output goes: nowhere, standard output, or a file.
  struct Target {
    bool toStdout = false;
    std::string path;      // empty for none
    bool replace = false;  // whether a file that has the name is replaced
  };

  /// The output of the file at \p path, or a refusal.
  bool TargetOf(const std::string& path, const std::string& name, Target& target) {
    if (!mode.writes) {
      return true;
    }
    if (options.output) {
      target.path = std::string(*options.output);
    } else if (options.toStdout || path == "-") {
      target.toStdout = true;
    } else {
      std::string refusal;
      const std::optional<std::string> beside = mode.outputOf(path, refusal);
      if (!beside) {
        Fail(HuffpackRefused, name + ": " + refusal);
        return false;
      }
      target.path = *beside;
    }
    if (target.toStdout && mode.writesPacked && console.out) {
      Fail(HuffpackRefused, "packed data is not written to a terminal; redirect standard output or give '-o'");
      return false;
    }
    return true;
  }

  /// Refuses an output file that exists, unless -f replaces it or the user
  /// says so on a terminal, and one that is the input itself.
  bool MayWrite(const std::string& path, const std::string& name, Target& target) {
    std::error_code failure;
    if (target.path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(target.path, failure))) {
      return true;
    }
    if (path != "-" && SameFile(path, target.path)) {
      Fail(HuffpackRefused, name + ": input file is output file");
      return false;
    }
    target.replace = options.force || (path != "-" && AskedToReplace(target.path));
    if (!target.replace) {
      Fail(HuffpackRefused, Quoted(target.path) + ": exists already; not replaced ('-f' replaces it)");
      return false;
    }
    return true;
  }

  /// On a terminal, whether the user answers yes to replacing the file at
  /// \p path; false at once where standard input or error is no terminal.
  bool AskedToReplace(const std::string& path) {
    if (!console.in || !console.err) {
      return false;
    }
    WriteText(err, std::string(Program) + ": " + Quoted(path) + " exists already; replace it? (y or n) ");
    err.flush();
    char answer[16] = {};
    return std::fgets(answer, sizeof answer, stdin) != nullptr && (answer[0] == 'y' || answer[0] == 'Y');
  }

  void File(const std::string& path) {
    const std::string name = path == "-" ? "standard input" : Quoted(path);
    if (mode.readsPacked && path == "-" && console.in) {
      return Fail(HuffpackRefused, "packed data is not read from a terminal; redirect standard input or name a file");
    }
    Target target;
    if (!TargetOf(path, name, target) || !MayWrite(path, name, target)) {
      return;
    }
    OwnedFile opened;
    std::FILE* in = nullptr;
    if (std::string error = OpenInput(path, name, opened, in); !error.empty()) {
      return Fail(HuffpackBadInput, error);
    }
    if (target.toStdout && ReadsStandardOutput(in)) {
      return Fail(HuffpackRefused, name + ": input file is output file");
    }
    std::unique_ptr<OutputFile> file;
    if (!target.path.empty()) {
      std::string error;
      if (file = OutputFile::Create(target.path, error); !file) {
        return Fail(HuffpackRefused, error);
      }
    }
    NullBuffer nothing;
    std::ostream none(&nothing);
    std::ostream& sink = file ? file->Stream() : target.toStdout ? out : none;
    if (target.toStdout) {
      WidenOutputPipe();
    }
    const std::uint64_t size = FileSize(in);
    Through(path, name, opened, in, size, sink, file.get(), target);
  }

  /// The size of the regular file \p in reads; 0 for anything else.
  static std::uint64_t FileSize(std::FILE* in) {
    if (!IsRegularFile(in) || std::fseek(in, 0, SEEK_END) != 0) {
      return 0;
    }
    const long end = std::ftell(in);
    std::rewind(in);
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }

  /// Runs the mode over the open file \p in (which \p opened owns, unless it
  /// is standard input) into \p sink, then puts the output in place and
  /// removes the source when asked, once it is closed.
  void Through(const std::string& path, const std::string& name, OwnedFile& opened, std::FILE* in, std::uint64_t size,
               std::ostream& sink, OutputFile* file, const Target& target) {
    const bool shown = options.verbosity != Verbosity::Quiet && options.progress.value_or(console.err);
    ProgressLine progress(err, name, size, options.progress.value_or(false));
    const BlockReport report = [&progress](std::uint64_t done) { progress.Update(done); };
    const HuffpackRun run{options, in, name, path, size, sink, out, shown ? report : BlockReport(), totals};
    const HuffpackOutcome outcome = mode.run(run);
    progress.Clear();
    ++totals.files;
    totals.read += size != 0 ? size : outcome.stream.read;  // a damaged file counts whole
    totals.written += outcome.stream.written;
    totals.blocks += outcome.stream.blocks;
    if (!outcome.stream.error.empty()) {
      return Fail(HuffpackBadInput, outcome.stream.error);
    }
    if (target.toStdout && !sink.flush()) {
      return Fail(HuffpackRefused, "cannot write to standard output");
    }
    if (file != nullptr) {
      if (std::string error = file->Commit(path == "-" || !IsRegularFile(in) ? nullptr : in, target.replace);
          !error.empty()) {
        return Fail(HuffpackRefused, error);
      }
    }
    std::string written = target.path.empty() ? "" : ", " + Quoted(target.path);
    if (options.removeSource && path != "-" && !target.path.empty()) {
      opened.reset();  // Windows removes no file that is open
      if (std::string error = RemoveSource(path, name, target.path); !error.empty()) {
        return Fail(HuffpackRefused, error);
      }
      written += ", " + name + " removed";
    }
    if (options.verbosity == Verbosity::Verbose) {
      Complain(err, name + ": " + outcome.note + written);
    }
  }

  /// Removes the source at \p path once its output at \p output reads back
  /// whole: a packed output is tested first. The error, or an empty string.
  [[nodiscard]] std::string RemoveSource(const std::string& path, const std::string& name,
                                         const std::string& output) const {
    if (mode.writesPacked) {
      OwnedFile opened;
      std::FILE* in = nullptr;
      const std::string outputName = Quoted(output);
      if (std::string error = OpenInput(output, outputName, opened, in); !error.empty()) {
        return error + "; " + name + " kept";
      }
      NullBuffer nothing;
      std::ostream none(&nothing);
      if (std::string error = UnpackOpenFile(in, outputName, none).error; !error.empty()) {
        return error + "; " + name + " kept";
      }
    }
    std::error_code failure;
    if (!std::filesystem::remove(path, failure)) {
      return "cannot remove " + name + ": " + failure.message();
    }
    return "";
  }

  const HuffpackOptions& options;
  const HuffpackMode& mode;
  std::ostream& out;
  std::ostream& err;
  HuffpackConsole console;
  HuffpackTotals totals;
  int status = HuffpackDone;
};

}  // namespace

int RunHuffpack(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                const HuffpackConsole& console) {
  try {
    std::variant<HuffpackOptions, UsageError> parsed = ParseHuffpackOptions(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
      Complain(err, error->message + " (see 'huffpack --help')");
      return HuffpackBadInput;
    }
    auto& options = std::get<HuffpackOptions>(parsed);
    if (options.help || options.version) {
      WriteText(out, options.help ? HuffpackUsage() : "huffpack " HUFFMAN_VERSION "\n");
      if (!out.flush()) {
        Complain(err, "cannot write to standard output");
        return HuffpackRefused;
      }
      return HuffpackDone;
    }
    if (options.threads == 0) {
      options.threads = std::max(1U, std::thread::hardware_concurrency());
    }
    return Run(options, out, err, console).All();
  } catch (const std::bad_alloc&) {
    Complain(err, "out of memory");
    return HuffpackBadInput;
  }
}
