//===- grade/practice_result.cpp - A practice's result, as read -----------===//
///
/// \file
/// The reading of a result's JSON text, field by field, with nlohmann/json
/// (no exceptions: each value's type is looked at before it is taken), and
/// the UTC times it carries.
///
//===----------------------------------------------------------------------===//
#include "grade/practice_result.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <utility>

namespace {

using nlohmann::json;

// The one table for both directions: ReadKind looks a kind up by its name and KindName a name by
// its kind, so a new kind needs its row here to be read and to be named.
constexpr std::array<std::pair<PracticeKind, std::string_view>, 4> KindNames = {{
    {PracticeKind::Sift, "sift"},
    {PracticeKind::Merge, "merge"},
    {PracticeKind::Codes, "codes"},
    {PracticeKind::Decode, "decode"},
}};

/// Reads the members of one JSON object, and keeps the first fault: the
/// member missing or of the wrong type, named by its path in the result.
class Reader {
public:
  // The reader keeps references, not copies: the JSON object and the fault string must outlive it.
  // Nested readers are given the same fault string with a longer path, so a fault deep in the
  // result reaches ReadResult as, for example, "'answers[2].question.step' is not a whole number".
  Reader(const json& read, std::string path, std::string& firstFault)
      : object(read), where(std::move(path)), fault(firstFault) {}

  // A pointer into the object, or null. A required member that is absent records a fault; one that
  // is present but null is still returned, and the caller's type check decides about it. With
  // required false, null counts as absent and neither records a fault.
  [[nodiscard]] const json* Member(const char* key, bool required = true) const {
    const auto found = object.find(key);
    if (found == object.end() || (!required && found->is_null())) {
      if (required) {
        Fail(key, "is missing");
      }
      return nullptr;
    }
    return &*found;
  }

  /// An integer from \p low to \p high.
  bool Integer(const char* key, std::int64_t low, std::int64_t high, std::int64_t& value) const {
    const json* member = Member(key);
    if (member == nullptr) {
      return false;
    }
    return IntegerOf(*member, key, low, high, value);
  }

  // The bounds are ints, so a value that passes Integer fits and the narrowing cast loses nothing.
  bool Int(const char* key, int low, int high, int& value) const {
    std::int64_t read = 0;
    if (!Integer(key, low, high, read)) {
      return false;
    }
    value = static_cast<int>(read);
    return true;
  }

  // Takes the value itself rather than its key, so that array elements and the counts under
  // "rules" go through the same checks; the key serves only the message. A number written with a
  // point or an exponent, such as 3.0, is held as floating point and refused even when it is
  // whole.
  bool IntegerOf(const json& member, const std::string& key, std::int64_t low, std::int64_t high,
                 std::int64_t& value) const {
    if (!member.is_number_integer()) {
      return Fail(key, "is not a whole number");
    }
    // nlohmann/json keeps a number without a sign as unsigned, one with a
    // minus as signed: each is compared in its own type.
    if (member.is_number_unsigned()) {
      const auto read = member.get<std::uint64_t>();
      // The lower bound is compared only when positive. An unsigned value is never below a bound
      // of 0 or less, and a negative bound cast to 64 unsigned bits would be huge: -1 becomes
      // 18446744073709551615, and ordinary values would be refused as too small. Comparing before
      // the cast to signed also keeps 9223372036854775808 from turning negative and slipping under
      // the upper bound.
      if (read > static_cast<std::uint64_t>(high) || (low > 0 && read < static_cast<std::uint64_t>(low))) {
        return Fail(key, "is out of range");
      }
      value = static_cast<std::int64_t>(read);
      return true;
    }
    const auto read = member.get<std::int64_t>();
    if (read < low || read > high) {
      return Fail(key, "is out of range");
    }
    value = read;
    return true;
  }

  bool Number(const char* key, double& value) const {
    const json* member = Member(key);
    if (member == nullptr) {
      return false;
    }
    if (!member->is_number()) {
      return Fail(key, "is not a number");
    }
    value = member->get<double>();
    return true;
  }

  bool String(const char* key, std::string& value) const {
    const json* member = Member(key);
    return member != nullptr && StringOf(*member, key, value);
  }

  bool StringOf(const json& member, const std::string& key, std::string& value) const {
    if (!member.is_string()) {
      return Fail(key, "is not a string");
    }
    value = member.get<std::string>();
    return true;
  }

  /// A string, or null (then \p value stays empty).
  bool StringOrNull(const char* key, std::optional<std::string>& value) const {
    const json* member = Member(key);
    if (member == nullptr) {
      return false;
    }
    if (member->is_null()) {
      return true;
    }
    std::string text;
    if (!StringOf(*member, key, text)) {
      return false;
    }
    value = std::move(text);
    return true;
  }

  bool Boolean(const char* key, bool& value) const {
    const json* member = Member(key);
    if (member == nullptr) {
      return false;
    }
    if (!member->is_boolean()) {
      return Fail(key, "is not true or false");
    }
    value = member->get<bool>();
    return true;
  }

  /// An array of integers from \p low to \p high.
  bool Integers(const char* key, std::int64_t low, std::int64_t high, std::vector<int>& values) const {
    const json* member = Member(key);
    if (member == nullptr) {
      return false;
    }
    if (!member->is_array()) {
      return Fail(key, "is not an array");
    }
    for (std::size_t i = 0; i < member->size(); ++i) {
      std::int64_t value = 0;
      // The index goes into the key, so the fault names the element: "'weights[2]' is out of
      // range".
      if (!IntegerOf((*member)[i], std::string(key) + "[" + std::to_string(i) + "]", low, high, value)) {
        return false;
      }
      values.push_back(static_cast<int>(value));
    }
    return true;
  }

  // Returns false in every case, so that a check can record its fault and leave in one statement.
  // A later fault does not replace the first.
  bool Fail(const std::string& key, const char* what) const {
    if (fault.empty()) {
      fault = "'" + where + key + "' " + what;
    }
    return false;
  }

  [[nodiscard]] const std::string& Where() const { return where; }

private:
  const json& object;
  std::string where;
  std::string& fault;
};

bool ReadKind(const Reader& reader, PracticeKind& kind) {
  std::string name;
  if (!reader.String("kind", name)) {
    return false;
  }
  // The name must match exactly, capitals included.
  for (const auto& [value, text] : KindNames) {
    if (name == text) {
      kind = value;
      return true;
    }
  }
  return reader.Fail("kind", "is not sift, merge, codes or decode");
}

/// Reads what question \p member (an object) asked: its number always, and
/// the members of its kind that it has.
bool ReadQuestion(const json& member, const std::string& where, std::string& fault, AskedQuestion& question) {
  if (!member.is_object()) {
    fault = "'" + where + "' is not an object";
    return false;
  }
  const Reader reader(member, where + ".", fault);
  if (!reader.Int("number", 1, std::numeric_limits<int>::max(), question.number)) {
    return false;
  }
  // The members of the other kinds are absent: each is read where it is.
  const auto has = [&](const char* key) { return member.contains(key) && !member[key].is_null(); };
  const int most = std::numeric_limits<int>::max();
  bool ok = true;
  // Each line passes when its member is absent, and once one fails the rest are skipped. Whether
  // the members present suit the practice's kind is not checked here.
  ok = ok && (!has("step") || reader.Int("step", 0, most, question.step));
  ok = ok && (!has("stepKind") || reader.String("stepKind", question.stepKind));
  ok = ok && (!has("direction") || reader.String("direction", question.direction));
  // A node may be given by its id or by the page's words for it, which
  // say it to the learner and are not read.
  const auto named = [&](const char* key) { return has(key) && member[key].is_string(); };
  ok = ok && (!has("slot") || reader.Int("slot", 0, most, question.slot));
  // With "node": 5 the id becomes 5; with a string the field stays -1 and no fault is recorded;
  // any other type goes to Int and is refused. "at" below works the same way.
  ok = ok && (!has("node") || named("node") || reader.Int("node", 0, most, question.node));
  ok = ok && (!has("leaf") || reader.Int("leaf", 0, most, question.leaf));
  ok = ok && (!has("bit") || reader.Int("bit", 0, most, question.bit));
  ok = ok && (!has("of") || reader.Int("of", 1, most, question.of));
  ok = ok && (!has("value") || reader.String("value", question.value));
  ok = ok && (!has("at") || named("at") || reader.Int("at", 0, most, question.at));
  // Read through a plain bool because the field is optional: an empty one means the question did
  // not say, which differs from false.
  if (ok && has("first")) {
    bool first = false;
    ok = reader.Boolean("first", first);
    question.first = first;
  }
  return ok;
}

bool ReadAnswers(const Reader& reader, std::string& fault, std::vector<ResultAnswer>& answers) {
  const json* list = reader.Member("answers");
  if (list == nullptr) {
    return false;
  }
  if (!list->is_array()) {
    return reader.Fail("answers", "is not an array");
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string where = "answers[" + std::to_string(i) + "]";
    const json& item = (*list)[i];
    if (!item.is_object()) {
      return reader.Fail(where, "is not an object");
    }
    // A reader for this one answer, sharing the fault string, so its members are named with the
    // answer's index from 0.
    const Reader fields(item, where + ".", fault);
    ResultAnswer answer;
    const json* question = fields.Member("question");
    if (question == nullptr || !ReadQuestion(*question, where + ".question", fault, answer.question)) {
      return false;
    }
    // "answered" and "rule" may be null but must be present. The verdict is taken as any string;
    // its wording is not checked while reading.
    bool ok = fields.StringOrNull("answered", answer.answered) && fields.String("right", answer.right) &&
              fields.String("verdict", answer.verdict) && fields.StringOrNull("rule", answer.rule) &&
              fields.Boolean("hint", answer.hint) && fields.Number("time", answer.time);
    if (!ok) {
      return false;
    }
    answers.push_back(std::move(answer));
  }
  return true;
}

// A missing or null "text" is a success that leaves the optional empty; once the member is there,
// its unit, head and symbols are all required.
bool ReadText(const Reader& reader, std::string& fault, std::optional<ResultText>& text) {
  const json* member = reader.Member("text", false);
  if (member == nullptr) {
    return true;
  }
  if (!member->is_object()) {
    return reader.Fail("text", "is not an object");
  }
  const Reader fields(*member, "text.", fault);
  ResultText read;
  // The head's positions are only kept from being negative; they are not compared with the number
  // of symbols here.
  if (!fields.String("unit", read.unit) || !fields.Integers("head", 0, std::numeric_limits<int>::max(), read.head)) {
    return false;
  }
  const json* symbols = fields.Member("symbols");
  if (symbols == nullptr) {
    return false;
  }
  if (!symbols->is_array()) {
    return fields.Fail("symbols", "is not an array");
  }
  for (std::size_t i = 0; i < symbols->size(); ++i) {
    std::string name;
    if (!fields.StringOf((*symbols)[i], "symbols[" + std::to_string(i) + "]", name)) {
      return false;
    }
    read.symbols.push_back(std::move(name));
  }
  // Set only after every part was read, so a failure never leaves a half-filled text.
  text = std::move(read);
  return true;
}

bool ReadRules(const Reader& reader, std::map<std::string, int>& rules) {
  const json* member = reader.Member("rules");
  if (member == nullptr) {
    return false;
  }
  if (!member->is_object()) {
    return reader.Fail("rules", "is not an object");
  }
  // Any rule name is accepted and kept as written; only its count is checked.
  for (const auto& [key, value] : member->items()) {
    std::int64_t count = 0;
    if (!reader.IntegerOf(value, "rules." + key, 0, std::numeric_limits<int>::max(), count)) {
      return false;
    }
    rules[key] = static_cast<int>(count);
  }
  return true;
}

/// Days from 1970-01-01 to the date \p y-\p m-\p d of the proleptic
/// Gregorian calendar (Howard Hinnant's days_from_civil). O(1).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the year's end, where it shifts no other month.
  y -= m <= 2 ? 1 : 0;
  // Division rounds toward zero, so 399 is taken off a negative year to round down: year -1 gives
  // era -1 and year 399 of that era, not a negative year of era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // The days before the month, from March: 0 for March, 155 / 5 = 31 for April, 308 / 5 = 61 for
  // May.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date has year
  // 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::string_view KindName(PracticeKind kind) {
  for (const auto& [value, text] : KindNames) {
    if (value == kind) {
      return text;
    }
  }
  return "";
}

std::string RefusalMessage(const ResultRefusal& refusal, bool chinese) {
  switch (refusal.kind) {
  case ResultRefusal::Kind::NotJson:
    return chinese ? "不是练习结果：不是 JSON" : "not a practice result: it is not JSON";
  case ResultRefusal::Kind::NewerFormat:
    return chinese ? "结果的格式 " + std::to_string(refusal.figure) + " 比本程序能读的（" +
                         std::to_string(ResultFormat) + "）新"
                   : "a result of format " + std::to_string(refusal.figure) + ", newer than this program reads (" +
                         std::to_string(ResultFormat) + ")";
  case ResultRefusal::Kind::NotResult:
    break;
  }
  return (chinese ? "不是练习结果：" : "not a practice result: ") + refusal.detail;
}

std::variant<PracticeResult, ResultRefusal> ReadResult(std::string_view text) {
  // With exceptions turned off, a syntax error gives a discarded value, which must be tested
  // before anything else is asked of the document.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    return ResultRefusal{ResultRefusal::Kind::NotJson, "", 0};
  }
  if (!document.is_object() || !document.contains("format")) {
    return ResultRefusal{ResultRefusal::Kind::NotResult, "no \"format\"", 0};
  }
  std::string fault;
  const Reader reader(document, "", fault);
  PracticeResult result;
  std::int64_t format = 0;
  // The format is settled before the other fields, so a result of a later format is refused as
  // newer and not for a field that format may have changed.
  if (!reader.Integer("format", 1, std::numeric_limits<std::int64_t>::max(), format)) {
    return ResultRefusal{ResultRefusal::Kind::NotResult, fault, 0};
  }
  if (format > ResultFormat) {
    return ResultRefusal{ResultRefusal::Kind::NewerFormat, "", format};
  }
  result.format = static_cast<int>(format);
  const int most = std::numeric_limits<int>::max();
  // The chain stops at the first failure, so the order here decides which fault is reported.
  bool ok = reader.String("program", result.program) && reader.String("name", result.name) &&
            ReadKind(reader, result.kind) &&
            reader.Integers("weights", std::numeric_limits<int>::min(), most, result.weights) &&
            ReadText(reader, fault, result.text) && reader.String("started", result.started) &&
            reader.String("finished", result.finished) && ReadAnswers(reader, fault, result.answers) &&
            reader.Int("questions", 0, most, result.questions) && reader.Int("mistakes", 0, most, result.mistakes) &&
            reader.Int("hints", 0, most, result.hints) && reader.Int("shown", 0, most, result.shown) &&
            ReadRules(reader, result.rules);
  if (ok && reader.Member("seed", false) != nullptr) {
    std::int64_t seed = 0;
    ok = reader.Integer("seed", 0, std::numeric_limits<std::uint32_t>::max(), seed);
    result.seed = static_cast<std::uint32_t>(seed);
    // "n" is required only for a seed without a text; with one it is not read and stays 0. This
    // relies on the text having been read above.
    ok = ok && (result.text || reader.Int("n", 0, most, result.n));
  }
  if (!ok) {
    return ResultRefusal{ResultRefusal::Kind::NotResult, fault, 0};
  }
  return result;
}

std::optional<std::int64_t> UtcMilliseconds(std::string_view time) {
  // YYYY-MM-DDTHH:MM:SS, then .f (1 to 9 digits) or nothing, then Z.
  const auto digits = [&](std::size_t at, std::size_t count, std::int64_t& value) {
    if (at + count > time.size()) {
      return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (time[i] < '0' || time[i] > '9') {
        return false;
      }
      value = value * 10 + (time[i] - '0');
    }
    return true;
  };
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;
  // The length is tested first, because the fixed positions and the last character are read
  // without further checks.
  const bool laidOut = time.size() >= 20 && time[4] == '-' && time[7] == '-' && time[10] == 'T' && time[13] == ':' &&
                       time[16] == ':' && time.back() == 'Z';
  if (!laidOut || !digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, hour) ||
      !digits(14, 2, minute) || !digits(17, 2, second)) {
    return std::nullopt;
  }
  std::int64_t millis = 0;
  if (time.size() > 20) {
    const std::size_t fraction = time.size() - 21;  // the digits after the point
    std::int64_t value = 0;
    if (time[19] != '.' || fraction < 1 || fraction > 9 || !digits(20, fraction, value)) {
      return std::nullopt;
    }
    // Brings the fraction to three digits: ".5" is read as 5 and becomes 500, while ".123456" is
    // cut to 123 without rounding.
    for (std::size_t i = fraction; i < 3; ++i) {
      value *= 10;
    }
    for (std::size_t i = 3; i < fraction; ++i) {
      value /= 10;
    }
    millis = value;
  }
  static constexpr std::array<int, 12> MonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  const bool february29 = leap && month == 2 && day == 29;
  // The month's range comes first, since it is the index into MonthDays. The table gives February
  // 28 days, and february29 lets the leap day through: in 2000, but not in 1900. A second of 60 is
  // refused.
  if (month < 1 || month > 12 || day < 1 || (day > MonthDays[static_cast<std::size_t>(month - 1)] && !february29) ||
      hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // For 1970-01-02T00:01:02.5Z, days is 1: (24 * 60 + 1) * 60000 + 2000 + 500 = 86462500.
  return ((days * 24 + hour) * 60 + minute) * 60000 + second * 1000 + millis;
}
