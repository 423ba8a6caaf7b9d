//===- app/check_output.cpp - huffman-trace --check -----------------------===//
///
/// \file
/// Reads the written trace in blocks up to its limit, hands it with the
/// record of the build to the check, and writes the verdict as a line in the
/// labels' encoding or as one JSON object.
///
//===----------------------------------------------------------------------===//
#include "app/check_output.h"

#include "app/text_input.h"
#include "check/gbk_text.h"
#include "check/trace_check.h"
#include "steps/step_record.h"
#include "strings/quoted.h"
#include "strings/utf8.h"
#include "strings/write.h"

#include <cstring>
#include <variant>

namespace {

/// Reads the whole written trace into \p text; the error, or an empty string.
std::string ReadTrace(const TraceOptions& options, std::string& text, std::string& name, bool zh) {
  if (options.checkText) {
    name = zh ? "轨迹" : "the trace";
    text = std::string(*options.checkText);
    return text.size() > MaxWrittenTrace ? (zh ? "轨迹超过 1 MiB" : "the trace is longer than 1 MiB") : "";
  }
  const std::string path(*options.checkFile);
  name = path == "-" ? (zh ? "标准输入" : "standard input") : Quoted(path);
  TextSource source = TextSource::File(path);
  bool tooLong = false;
  std::string error = source.Pass(
      [&](std::string_view block) {
        tooLong = text.size() + block.size() > MaxWrittenTrace;
        if (!tooLong) {
          text.append(block);
        }
        return !tooLong;
      },
      false);
  if (error.empty() && tooLong) {
    error = zh ? name + "中的轨迹超过 1 MiB" : "the trace in " + name + " is longer than 1 MiB";
  }
  if (std::string chinese = zh ? ChineseInputError(source.Failure(), path) : ""; !chinese.empty()) {
    error = std::move(chinese);
  }
  return error;
}

/// \p text as a JSON string: quotes, backslashes and controls escaped, and
/// each byte that is not well-formed UTF-8 written as U+FFFD. O(size).
std::string JsonString(std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    const auto byte = static_cast<unsigned char>(text[i]);
    if (length == 0) {
      json += "\xEF\xBF\xBD";
    } else if (byte == '"' || byte == '\\') {
      json += '\\';
      json += static_cast<char>(byte);
    } else if (byte < 0x20) {
      json += "\\u00";
      json += Hex[byte >> 4U];
      json += Hex[byte & 0xFU];
    } else {
      json.append(text, i, length);
    }
    i += length == 0 ? 1 : length;
  }
  return json + "\"";
}

/// The check's verdict as one JSON object on one line (see docs/checking.md).
std::string CheckJson(const TraceCheck& check, const std::string& message) {
  const auto boolean = [](bool value) { return value ? "true" : "false"; };
  std::string json = "{\"verdict\": " + JsonString(VerdictName(check.verdict));
  if (check.verdict == CheckVerdict::Right) {
    json += ", \"heapLines\": " + std::to_string(check.heapLines) + ", \"listing\": " + boolean(check.listing) +
            ", \"trailer\": " + boolean(check.trailer);
  } else {
    json += ", \"line\": " + std::to_string(check.line) + ", \"traceLine\": " + std::to_string(check.traceLine) +
            ", \"written\": " + JsonString(check.written) + ", \"expected\": " + JsonString(check.expected) +
            ", \"rules\": [";
    for (std::size_t i = 0; i < check.reason.rules.size(); ++i) {
      json += (i == 0 ? "" : ", ") + JsonString(RuleKey(check.reason.rules[i]));
    }
    json += "], \"maxHeap\": " + std::string(boolean(check.maxHeap));
  }
  return json + ", \"message\": " + JsonString(message) + "}";
}

}  // namespace

std::string ChineseInputError(const InputFailure& failure, const std::string& path) {
  const char* verb = nullptr;
  if (failure.step == InputFailure::Step::Open) {
    verb = "无法打开";
  } else if (failure.step == InputFailure::Step::Read) {
    verb = "无法读取";
  } else {
    return "";
  }
  // A quoted path stands a space apart from the words before it.
  return verb + (path == "-" ? std::string("标准输入") : " " + Quoted(path)) + "：" + std::strerror(failure.error);
}

CheckOutcome WriteTraceCheck(std::ostream& out, const TraceOptions& options, const std::vector<int>& weights,
                             LabelEncoding encoding) {
  const bool zh = options.chinese;
  const CheckLanguage language = zh ? CheckLanguage::Chinese : CheckLanguage::English;
  std::string text;
  std::string name;
  if (std::string error = ReadTrace(options, text, name, zh); !error.empty()) {
    return {std::move(error), false};
  }
  const std::variant<WrittenTrace, TraceReadError> written = ReadWrittenTrace(text);
  if (const auto* error = std::get_if<TraceReadError>(&written)) {
    const std::string line = std::to_string(error->line);
    const std::string word = Quoted(error->word);
    if (zh) {
      return {name + "第 " + line + " 行：" + word + (error->outOfRange ? " 超出 32 位整数的范围" : " 不是十进制整数"),
              false};
    }
    return {"line " + line + " of " + name + ": " + word +
                (error->outOfRange ? " is outside the 32-bit range" : " is not a decimal integer"),
            false};
  }
  const TraceCheck check = CheckWrittenTrace(RecordBuild(weights), std::get<WrittenTrace>(written), language);
  const std::string report = CheckReport(check, language);
  if (options.modeJson) {
    WriteText(out, CheckJson(check, report));  // JSON is UTF-8 whatever the console's encoding
  } else {
    WriteText(out, encoding == LabelEncoding::Gbk ? Utf8ToGbk(report) : report);
  }
  out.put('\n');
  return {"", check.verdict == CheckVerdict::Right};
}
