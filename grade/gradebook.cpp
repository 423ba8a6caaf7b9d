//===- grade/gradebook.cpp - Graded results, for a gradebook --------------===//
///
/// \file
/// The CSV rows and their header in both languages (the rules worded as the
/// page's practice words them), and the JSON array, written by nlohmann/json.
///
//===----------------------------------------------------------------------===//
#include "grade/gradebook.h"

#include "grade/answer_key.h"
#include "strings/write.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Views of string literals, which live as long as the program, so the table can be constexpr.
struct RuleWords {
  std::string_view rule;
  std::string_view english;
  std::string_view chinese;
};

/// Each rule's words, as the page's practice says them.
constexpr std::array<RuleWords, 15> RuleHeaders = {{
    {"onlyChild", "going down, a node moves only to a child", "下沉时节点只能移到孩子"},
    {"lighterChild", "only the lighter child is compared", "只有较轻的孩子参与比较"},
    {"left", "of two equal children the left is taken", "两个孩子相等时取左孩子"},
    {"rises", "a lighter child rises", "较轻的孩子上移"},
    {"heavierChild", "a heavier child stops the descent", "较重的孩子使下沉停止"},
    {"stop", "a child of equal weight stops the descent", "相等的孩子使下沉停止"},
    {"onlyParent", "going up, a node moves only to its parent", "上浮时节点只能移到父节点"},
    {"heavierParent", "a heavier parent moves down", "较重的父节点下移"},
    {"pass", "a parent of equal weight is passed on the way up", "上浮时越过相等的父节点"},
    {"lighterParent", "a lighter parent stops the climb", "较轻的父节点使上浮停止"},
    {"lightest", "the heap takes out its lightest node", "堆取出最轻的节点"},
    {"heapTie", "equal weights go by the heap’s order", "权值相等时按堆的顺序"},
    {"taken", "a node taken out waits to be joined", "已取出的节点等待合并"},
    {"edges", "a code reads the edges down to its leaf: 0 left, 1 right", "编码沿边走到叶子：左 0 右 1"},
    {"bitSide", "a bit leads to a child: 0 left, 1 right", "每一位通向一个孩子：0 左 1 右"},
}};

std::string_view RuleHeader(std::string_view rule, bool chinese) {
  for (const RuleWords& words : RuleHeaders) {
    if (words.rule == rule) {
      return chinese ? words.chinese : words.english;
    }
  }
  // A rule without a row in the table is headed by its own name, so its column still appears.
  return rule;
}

/// The rules of the gradebook's columns: RuleNames() without "shown", which
/// has a column of its own.
std::vector<std::string_view> RuleColumns() {
  // Keeps the order of RuleNames(). The header, the CSV rows and the JSON objects all take their
  // rules from here, which keeps counts under the right heading.
  std::vector<std::string_view> rules;
  for (const std::string_view rule : RuleNames()) {
    if (rule != "shown") {
      rules.push_back(rule);
    }
  }
  return rules;
}

/// Seconds with at most one decimal: "271.3", "12".
std::string Seconds(double seconds) {
  // Rounding to whole tenths first lets a carry reach the seconds: 59.96 becomes 600 tenths and
  // prints as "60", 271.26 becomes 2713 and prints as "271.3". The time must not be negative, or
  // the last digit would come out wrong; Grading::Duration sets none when the end is before the
  // start.
  const long long tenths = std::llround(seconds * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  return text;
}

// Writes the fields as they are, so a caller must pass free text through CsvField first.
void WriteRow(std::ostream& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      out.put(',');
    }
    WriteText(out, fields[i]);
  }
  WriteText(out, "\r\n");
}

}  // namespace

std::string CsvField(std::string_view field) {
  std::string text;
  // A lone "-" is left alone, which keeps the file name for standard input as it is.
  if (field.size() > 1 && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) {
    text += '\'';
  }
  text += field;
  // Looks at the text with its apostrophe already added, so the apostrophe ends up inside the
  // quotes: =1,2 is written as "'=1,2".
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    // The quote itself was added just above, so this adds its double: a"b becomes "a""b".
    if (c == '"') {
      quoted += '"';
    }
  }
  return quoted + '"';
}

// The language changes only the header; kind names and the yes or no of the consistent column are
// the same in both.
void WriteGradebookCsv(std::ostream& out, const std::vector<GradebookRow>& rows, bool chinese) {
  const std::vector<std::string_view> rules = RuleColumns();
  std::vector<std::string> header;
  if (chinese) {
    header = {"姓名", "练习", "权值或种子", "题数", "错误", "提示", "演示"};
  } else {
    header = {"name", "kind", "weights or seed", "questions", "mistakes", "hints", "shown"};
  }
  for (const std::string_view rule : rules) {
    // The rules' words need quoting too: the English header for "edges" has a comma in it and
    // would otherwise split into two columns.
    header.push_back(CsvField(RuleHeader(rule, chinese)));
  }
  header.emplace_back(chinese ? "用时（秒）" : "seconds");
  header.emplace_back(chinese ? "一致" : "consistent");
  header.emplace_back(chinese ? "文件" : "file");
  WriteRow(out, header);
  for (const GradebookRow& row : rows) {
    const GradedResult& graded = row.graded;
    // These seven values must stay in the order of the seven names that open the header, as
    // nothing but position ties them together.
    std::vector<std::string> fields = {
        CsvField(graded.name),           std::string(KindName(graded.kind)),
        CsvField(graded.exercise),       std::to_string(graded.questions),
        std::to_string(graded.mistakes), std::to_string(graded.hints),
        std::to_string(graded.shown),
    };
    for (const std::string_view rule : rules) {
      const auto found = graded.rules.find(std::string(rule));
      // A rule with no entry is written as 0 rather than skipped, since a missing field would
      // shift the rest of the row to the left.
      fields.push_back(std::to_string(found == graded.rules.end() ? 0 : found->second));
    }
    // Without a usable start and end the field is left empty, so that an unknown time is not read
    // as zero seconds.
    fields.push_back(graded.seconds ? Seconds(*graded.seconds) : "");
    fields.emplace_back(graded.Consistent() ? "yes" : "no");
    fields.push_back(CsvField(row.file));
    WriteRow(out, fields);
  }
}

void WriteGradebookJson(std::ostream& out, const std::vector<GradebookRow>& rows, bool chinese) {
  // The ordered type keeps keys in the order they are inserted, where the plain json type would
  // sort them. Starting from array() makes an empty gradebook print as [] and not as null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const GradebookRow& row : rows) {
    const GradedResult& graded = row.graded;
    nlohmann::ordered_json rules = nlohmann::ordered_json::object();
    for (const std::string_view rule : RuleColumns()) {
      const auto found = graded.rules.find(std::string(rule));
      rules[std::string(rule)] = found == graded.rules.end() ? 0 : found->second;
    }
    nlohmann::ordered_json differences = nlohmann::ordered_json::array();
    for (const Difference& difference : graded.differences) {
      // The only text here that depends on the language; the keys and rule names are the same in
      // both.
      differences.push_back(DifferenceMessage(difference, chinese));
    }
    // Unlike the CSV, names and files go in without CsvField, as the dump does its own escaping.
    // Seconds keep their full precision, and are null when there is no time.
    nlohmann::ordered_json item = {
        {"file", row.file},
        {"name", graded.name},
        {"kind", KindName(graded.kind)},
        {"exercise", graded.exercise},
        {"weights", graded.weights},
        {"questions", graded.questions},
        {"mistakes", graded.mistakes},
        {"hints", graded.hints},
        {"shown", graded.shown},
        {"rules", std::move(rules)},
        {"seconds", graded.seconds ? nlohmann::ordered_json(*graded.seconds) : nlohmann::ordered_json()},
        {"consistent", graded.Consistent()},
        {"differences", std::move(differences)},
    };
    list.push_back(std::move(item));
  }
  // Names and files are the learners' and the teacher's: a byte that is not
  // UTF-8 is written as U+FFFD rather than stopping the dump.
  WriteText(out, list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  out.put('\n');
}
