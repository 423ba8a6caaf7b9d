//===- tests/grade_test.cpp - Practice results and their grading ----------===//
///
/// \file
/// The questions of each kind of practice worked out again from weights,
/// against builds worked out by hand from the heap's rules; each rule of a
/// wrong answer; a seed's weights and word as the pages draw them; results
/// read and refused; honest results graded as they stand and edited ones
/// marked and recounted; the gradebook's CSV; and huffman-trace --grade as
/// a whole, files refused and graded, its usage errors.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"
#include "grade/answer_key.h"
#include "grade/gradebook.h"
#include "grade/grading.h"
#include "grade/practice_result.h"
#include "seeded/seeded_weights.h"
#include "steps/step_record.h"
#include "trace_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using nlohmann::json;

/// The questions of \p kind for \p weights, worked out again.
std::vector<KeyQuestion> KeyOf(const std::vector<int>& weights, PracticeKind kind, const std::vector<int>& word = {}) {
  // The word matters to the Decode kind, which asks about its symbols bit by bit; the callers of
  // the other kinds leave it empty.
  return AnswerKey(RecordBuild(weights), kind, word);
}

// The fields of a KeyQuestion that a sift's question fixes: the step it belongs to, the way the
// node moves, the slot and node asked about, and the right answer, either "stays" or the slot
// moved to.
struct SiftExpected {
  int step;
  bool down;
  int slot;
  int node;
  std::string right;
};

TEST(AnswerKey, SiftsFollowTheHeapsTieRules) {
  // 0 0 0 1, worked out by hand: the load's sift at slot 1 stays over the
  // heavier 1; at the root, of two equal children the left is compared and
  // the equal child stops the descent; the removals' sifts, and the climbs
  // that pass an equal parent. A heap of one node or a root compares nothing.
  const std::vector<SiftExpected> expected = {
      {0, true, 1, 1, "stays"},   {0, true, 0, 0, "stays"}, {1, true, 0, 3, "slot 1"},  {2, true, 0, 2, "stays"},
      {3, false, 2, 4, "slot 0"}, {4, true, 0, 2, "stays"}, {6, false, 1, 5, "slot 0"},
  };
  // Nodes 0 to 3 are the leaves, 4 and 5 the first two sums; step 0 is the load, then two removals
  // and an insertion for each merge. In step 1 node 3 (weight 1) goes to the root over two 0s and
  // sinks to slot 1. In step 3 the sum 4 (weight 0) enters at slot 2 and passes node 2, also 0.
  // Step 5 has no row, as it leaves one node in the heap.
  const std::vector<KeyQuestion> key = KeyOf({0, 0, 0, 1}, PracticeKind::Sift);
  // An assertion, since the loop indexes the expected rows by the key's size.
  ASSERT_EQ(key.size(), expected.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    SCOPED_TRACE("question " + std::to_string(i + 1));
    EXPECT_EQ(key[i].step, expected[i].step);
    EXPECT_EQ(key[i].down, expected[i].down);
    EXPECT_EQ(key[i].slot, expected[i].slot);
    EXPECT_EQ(key[i].node, expected[i].node);
    EXPECT_EQ(key[i].right, expected[i].right);
  }
}

TEST(AnswerKey, MergesCodesAndDecodingReadTheTree) {
  // huffman-trace --json 5 2 9 1 1 4: the node each removal takes, each
  // leaf's code.
  const std::vector<int> weights = {5, 2, 9, 1, 1, 4};
  std::vector<std::string> taken;
  std::vector<int> firsts;
  for (const KeyQuestion& question : KeyOf(weights, PracticeKind::Merge)) {
    taken.push_back(question.right);
    firsts.push_back(question.first ? 1 : 0);
  }
  // Each pair makes the next node from #6 on: #3 and #4 (1 + 1) make #6, which with #1 (2 + 2)
  // makes #7, which with #5 (4 + 4) makes #8. Then #0 and #8 (5 + 8) make #9, and #2 and #9 make
  // the root.
  EXPECT_EQ(taken, (std::vector<std::string>{"#3", "#4", "#6", "#1", "#7", "#5", "#0", "#8", "#2", "#9"}));
  EXPECT_EQ(firsts, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  std::vector<std::string> codes;
  for (const KeyQuestion& question : KeyOf(weights, PracticeKind::Codes)) {
    // The codes come in input order. Leaf 3 has 11000: from the root right to #9, right to #8,
    // left to #7, left to #6 and left to #3.
    codes.push_back(question.right);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"10", "1101", "0", "11000", "11001", "111"}));
  // abracadabra's counts, a b c d r: its first five symbols a b r a c are
  // 0 111 10 0 1101, each bit a child of the node it is read at.
  std::vector<std::string> walk;
  for (const KeyQuestion& question : KeyOf({5, 2, 1, 1, 2}, PracticeKind::Decode, {0, 1, 4, 0, 2})) {
    // Each entry joins the node read at, the bit and the child reached: "81#7" is node 8, bit 1,
    // to #7. Node 8 is the root, so an entry that starts with 8 starts a new symbol.
    walk.push_back(std::to_string(question.at) + question.value + question.right);
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"80#0", "81#7", "71#6", "61#1", "81#7", "70#4", "80#0", "81#7", "71#6",
                                            "60#5", "51#2"}));
}

// One answer tried on one question of a sift. The step and the slot pick the question, given is
// what the learner chose, and offered says whether the page could have let them choose it; an
// answer can be wrong and still be offered.
struct RuleCase {
  std::vector<int> weights;
  int step;
  int slot;
  std::string given;
  std::string rule;  ///< empty: the answer is right
  bool offered = true;
};

// The insertion of step 3 in the mixed list shows two rules in one climb. The sum 2 enters at slot
// 4 under a 5, so staying there breaks heavierParent; at slot 1 it meets a parent of 2, so staying
// breaks pass. In step 9 the sum 8 stays at slot 2 under a 5, and moving up breaks lighterParent.
TEST(AnswerKey, EachRuleOfAWrongSift) {
  const std::vector<int> ties = {0, 0, 0, 1};
  const std::vector<int> mixed = {5, 2, 9, 1, 1, 4};
  const std::vector<RuleCase> cases = {
      {ties, 0, 0, "slot 1", "stop"},       // the equal child stops the descent
      {ties, 0, 0, "slot 2", "left"},       // of two equal children the left is compared
      {ties, 0, 0, "slot 3", "onlyChild"},  // a grandchild
      {ties, 0, 0, "slot 0", ""},           // its own slot: it stays
      {ties, 0, 0, "stays", ""},
      {ties, 0, 1, "slot 3", "heavierChild"},  // the only child is heavier
      {ties, 1, 0, "stays", "rises"},          // the lighter child rises
      {ties, 1, 0, "slot 2", "left"},
      {ties, 1, 0, "slot 9", "onlyChild", false},  // no slot of the heap
      {ties, 1, 0, "slot 01", "onlyChild", false},
      {ties, 1, 0, "#1", "onlyChild", false},
      {ties, 3, 2, "stays", "pass"},  // the parent of equal weight is passed
      {ties, 3, 2, "slot 1", "onlyParent"},
      {mixed, 0, 0, "slot 2", "lighterChild"},  // the heavier of two children
      {mixed, 3, 4, "stays", "heavierParent"},
      {mixed, 3, 1, "stays", "pass"},
      {mixed, 9, 2, "slot 0", "lighterParent"},
  };
  for (const RuleCase& test : cases) {
    SCOPED_TRACE(std::to_string(test.weights.size()) + " weights, step " + std::to_string(test.step) + ", slot " +
                 std::to_string(test.slot) + ": " + test.given);
    const BuildRecord record = RecordBuild(test.weights);
    const std::vector<KeyQuestion> key = AnswerKey(record, PracticeKind::Sift, {});
    const KeyQuestion* question = nullptr;
    for (const KeyQuestion& candidate : key) {
      // The first match is kept because a load can ask about one slot twice, once for the sift
      // that starts there and again when a node sinking from above reaches it.
      if (candidate.step == test.step && candidate.slot == test.slot && question == nullptr) {
        question = &candidate;
      }
    }
    ASSERT_NE(question, nullptr);
    const AnswerGrade grade = GradeAnswer(record, *question, test.given);
    // A right answer has no rule, so an empty expected rule also stands for the verdict.
    EXPECT_EQ(grade.right, test.rule.empty());
    EXPECT_EQ(grade.rule, test.rule);
    EXPECT_EQ(grade.offered, test.offered);
  }
}

// The Merge questions come in the order of the removals, the Codes questions in the order of the
// leaves, so merges[1] is the second removal and codes[3] the code of leaf 3.
TEST(AnswerKey, EachRuleOfAWrongRootCodeAndBit) {
  const std::vector<int> weights = {5, 2, 9, 1, 1, 4};
  const BuildRecord record = RecordBuild(weights);
  const std::vector<KeyQuestion> merges = AnswerKey(record, PracticeKind::Merge, {});
  // The second removal: #3 is held, #4 (1) the heap's root, #1 (2) heavier;
  // the first: #4 weighs as #3 does, and the heap's order takes #3.
  EXPECT_EQ(GradeAnswer(record, merges[1], "#3").rule, "taken");
  EXPECT_EQ(GradeAnswer(record, merges[1], "#1").rule, "lightest");
  EXPECT_EQ(GradeAnswer(record, merges[0], "#4").rule, "heapTie");
  EXPECT_TRUE(GradeAnswer(record, merges[0], "#3").right);
  EXPECT_FALSE(GradeAnswer(record, merges[0], "#6").offered);  // not yet made
  // A node has to be named with its "#", so the bare number of the right node is not an answer the
  // page offers.
  EXPECT_FALSE(GradeAnswer(record, merges[0], "3").offered);
  const std::vector<KeyQuestion> codes = AnswerKey(record, PracticeKind::Codes, {});
  // Spaces inside and around a code are ignored, so this reads as 11000. One bit fewer stops at
  // node 6, above the leaf, and breaks edges; spaces alone are no answer.
  EXPECT_TRUE(GradeAnswer(record, codes[3], " 110 00 ").right);
  EXPECT_EQ(GradeAnswer(record, codes[3], "1100").rule, "edges");
  EXPECT_FALSE(GradeAnswer(record, codes[3], "  ").offered);
  const BuildRecord text = RecordBuild({5, 2, 1, 1, 2});
  const std::vector<KeyQuestion> bits = AnswerKey(text, PracticeKind::Decode, {0});
  // The word is the one symbol 0, whose code is the single bit 0, read at the root. Its children
  // are #0 and #7, so #7 is a wrong answer that is offered, while #4 lies deeper and is not
  // offered.
  ASSERT_EQ(bits.size(), 1U);
  EXPECT_EQ(GradeAnswer(text, bits[0], "#7").rule, "bitSide");
  EXPECT_TRUE(GradeAnswer(text, bits[0], "#7").offered);
  EXPECT_FALSE(GradeAnswer(text, bits[0], "#4").offered);
}

// The expected lists are fixed numbers, not worked out here, so a change to the drawing on either
// side shows up. The seeds include 0 and the largest 32-bit value, and 4000000000 is past the
// signed range, so the arithmetic must be unsigned.
TEST(Seeds, DrawWhatThePagesDraw) {
  // The pages' seeded.js, run under node for these seeds.
  EXPECT_EQ(SeededWeights(0, 9), (std::vector<int>{6, 1, 5, 3, 10, 11, 13, 13, 10}));
  EXPECT_EQ(SeededWeights(12345, 9), (std::vector<int>{20, 7, 10, 17, 11, 7, 2, 16, 20}));
  EXPECT_EQ(SeededWeights(4294967295U, 7), (std::vector<int>{18, 4, 15, 19, 17, 11, 14}));
  EXPECT_EQ(SeededWeights(4000000000U, 31),
            (std::vector<int>{14, 12, 14, 18, 4, 13, 2,  12, 16, 18, 15, 11, 15, 10, 17, 13,
                              1,  3,  17, 13, 5, 16, 20, 16, 7,  16, 11, 16, 1,  12, 8}));
  // The head spells abracadabra as indexes into the symbols. With no seed the word is its first
  // five symbols; with a seed the word is drawn, and each seed must give its own fixed word.
  const ResultText text{"codePoint", {"a", "b", "c", "d", "r"}, {0, 1, 4, 0, 2, 0, 3, 0, 1, 4, 0}};
  EXPECT_EQ(DecodeWord(text, std::nullopt), (std::vector<int>{0, 1, 4, 0, 2}));
  EXPECT_EQ(DecodeWord(text, 7U), (std::vector<int>{0, 0, 4, 3, 2}));
  EXPECT_EQ(DecodeWord(text, 99U), (std::vector<int>{1, 4, 2, 3, 0}));
}

/// A result a page would write of an honest practice of \p kind on
/// \p weights: every question answered right at once.
json HonestResult(const std::vector<int>& weights, PracticeKind kind) {
  // Builds the log from the answer key itself, so grading it must find nothing to mark. It writes
  // the question fields of Sift, Merge and Codes; a Decode question needs others (bit, of, value,
  // at), so the decoding test writes its own.
  json answers = json::array();
  int number = 0;
  for (const KeyQuestion& question : KeyOf(weights, kind)) {
    json asked = {{"number", ++number}};
    if (kind == PracticeKind::Sift) {
      const char* kinds[] = {"load", "removal", "insertion"};
      asked["step"] = question.step;
      // The names are picked by the enum's value, so they must stand in its order: load, removal,
      // insertion.
      asked["stepKind"] = kinds[static_cast<int>(question.stepKind)];
      asked["direction"] = question.down ? "down" : "up";
      asked["slot"] = question.slot;
      asked["node"] = question.node;
    } else if (kind == PracticeKind::Merge) {
      asked["step"] = question.step;
      asked["stepKind"] = "removal";
      asked["first"] = question.first;
    } else {
      asked["leaf"] = question.leaf;
    }
    // Each answer comes a second after the one before it, because a time that goes back is marked
    // as a difference.
    answers.push_back({{"question", asked},
                       {"answered", question.right},
                       {"right", question.right},
                       {"verdict", "right"},
                       {"rule", nullptr},
                       {"hint", false},
                       {"time", 1000 * number}});
  }
  // The loop leaves number at the count of questions, which is stated here and checked by the
  // grading. Start and finish lie ten minutes apart, the 600 seconds the tests expect.
  return {{"format", 1},
          {"program", "huffman-trace 1.0.0"},
          {"name", "Wang Fang"},
          {"kind", std::string(KindName(kind))},
          {"weights", weights},
          {"started", "2027-01-02T09:00:00.000Z"},
          {"finished", "2027-01-02T09:10:00.000Z"},
          {"answers", answers},
          {"questions", number},
          {"mistakes", 0},
          {"hints", 0},
          {"shown", 0},
          {"rules", json::object()}};
}

PracticeResult Read(const json& document) {
  // The document goes through its text form, so each test also passes the reader that a file
  // would. A refusal is reported as a failure and an empty result returned, so the test goes on
  // instead of throwing on the wrong alternative.
  auto read = ReadResult(document.dump());
  if (const auto* refusal = std::get_if<ResultRefusal>(&read)) {
    ADD_FAILURE() << RefusalMessage(*refusal, false);
    return {};
  }
  return std::get<PracticeResult>(read);
}

/// What differs, in English.
std::vector<std::string> Said(const GradedResult& graded) {
  // Keeps the order in which the grading found the differences; the tests compare whole lists, so
  // that order is part of what they hold.
  std::vector<std::string> said;
  for (const Difference& difference : graded.differences) {
    said.push_back(DifferenceMessage(difference, false));
  }
  return said;
}

TEST(Grading, AnHonestResultStandsAsItIs) {
  for (const PracticeKind kind : {PracticeKind::Sift, PracticeKind::Merge, PracticeKind::Codes}) {
    SCOPED_TRACE(std::string(KindName(kind)));
    const GradedResult graded = Grade(Read(HonestResult({5, 2, 9, 1, 1, 4}, kind)));
    EXPECT_EQ(Said(graded), std::vector<std::string>{});
    EXPECT_EQ(graded.mistakes, 0);
    EXPECT_EQ(graded.questions, static_cast<int>(KeyOf({5, 2, 9, 1, 1, 4}, kind).size()));
    ASSERT_TRUE(graded.seconds.has_value());
    EXPECT_EQ(*graded.seconds, 600);
  }
}

/// A wrong try and a "Show me", as the page logs them, before the right
/// answer to question 3 of a merge practice, and the figures that go with.
json WithMistakes() {
  json result = HonestResult({5, 2, 9, 1, 1, 4}, PracticeKind::Merge);
  json wrong = result["answers"][2];
  // When question 3 is asked, the lightest weight in the heap is 2, so taking #2 (weight 9) breaks
  // lightest.
  wrong["answered"] = "#2";
  wrong["verdict"] = "wrong";
  wrong["rule"] = "lightest";
  wrong["hint"] = true;
  json shown = result["answers"][3];
  // A shown answer has no answer of the learner's, so the field is null.
  shown["answered"] = nullptr;
  shown["verdict"] = "shown";
  // Question 4 is replaced before the insertion below moves it. Afterwards the log has eleven
  // entries for ten questions: index 2 is the wrong try at question 3, index 3 its right answer,
  // index 4 the shown question 4. The edits in the next test count on these places.
  result["answers"][3] = shown;
  result["answers"].insert(result["answers"].begin() + 2, wrong);
  // The wrong try and the shown answer each count as a mistake, and each has its own entry in the
  // rules.
  result["mistakes"] = 2;
  result["hints"] = 1;
  result["shown"] = 1;
  result["rules"] = {{"lightest", 1}, {"shown", 1}};
  return result;
}

// One change to the result of WithMistakes and the full list of messages it must bring, in order.
struct Edit {
  std::string what;
  std::function<void(json&)> edit;
  std::vector<std::string> said;
};

TEST(Grading, AnEditedResultIsMarkedAndRecounted) {
  {
    const GradedResult graded = Grade(Read(WithMistakes()));
    EXPECT_EQ(Said(graded), std::vector<std::string>{});
    EXPECT_EQ(graded.mistakes, 2);
    EXPECT_EQ(graded.hints, 1);
    EXPECT_EQ(graded.shown, 1);
    EXPECT_EQ(graded.rules.at("lightest"), 1);
  }
  // One edit can bring several differences, since the log is played again from its start. With
  // "#6" as answer 3, question 3 is already settled, so answer 4 comes for a question that is not
  // waiting, and only the shown answer is left as a mistake. A question left open counts as a
  // mistake too: taking out the last answer makes 2 into 3.
  const std::vector<Edit> edits = {
      {"a mistake taken off the count", [](json& r) { r["mistakes"] = 1; }, {"mistakes: counted 2, stated 1"}},
      {"the wrong try called right",
       [](json& r) { r["answers"][2]["verdict"] = "right"; },
       {"answer 3: the verdict is wrong, not right"}},
      {"the wrong try's answer made the right one",
       [](json& r) { r["answers"][2]["answered"] = "#6"; },
       {"answer 3: the verdict is right, not wrong", "answer 3: the rule is null, not lightest",
        "answer 4: question 3 was not waiting", "mistakes: counted 1, stated 2",
        "rules.lightest: counted 0, stated 1"}},
      {"another rule",
       [](json& r) { r["answers"][2]["rule"] = "heapTie"; },
       {"answer 3: the rule is lightest, not heapTie"}},
      {"a right answer stated wrongly",
       [](json& r) { r["answers"][0]["right"] = "#4"; },
       {"answer 1: the right answer is '#3', not '#4'"}},
      {"the wrong try taken out",
       [](json& r) { r["answers"].erase(2); },
       {"mistakes: counted 1, stated 2", "hints: counted 0, stated 1", "rules.lightest: counted 0, stated 1"}},
      {"the last answers taken out",
       [](json& r) { r["answers"].erase(r["answers"].size() - 1); },
       {"1 questions never answered right or shown, the first question 10", "mistakes: counted 3, stated 2"}},
      {"the shown answer given",
       [](json& r) { r["answers"][4]["answered"] = "#1"; },
       {"answer 5: the verdict is right, not shown", "mistakes: counted 1, stated 2", "shown: counted 0, stated 1",
        "rules.shown: counted 0, stated 1"}},
      {"a question moved",
       [](json& r) { r["answers"][0]["question"]["step"] = 2; },
       {"answer 1: question 1 did not ask this (step)"}},
      {"a question never asked",
       [](json& r) { r["answers"][0]["question"]["number"] = 11; },
       {"answer 1: question 11 was never asked", "answer 2: question 2 was not waiting",
        "1 questions never answered right or shown, the first question 1", "mistakes: counted 3, stated 2"}},
      {"an answer the page does not offer",
       [](json& r) { r["answers"][2]["answered"] = "#77"; },
       {"answer 3: '#77' is not an answer the page offers"}},
      {"a time gone back",
       [](json& r) { r["answers"][5]["time"] = 1; },
       {"answer 6: its time is before the answer's before it"}},
      {"the end before the start",
       [](json& r) { r["finished"] = "2027-01-02T08:59:59Z"; },
       {"the start and end are not two times in order"}},
      {"more questions stated", [](json& r) { r["questions"] = 12; }, {"questions: counted 10, stated 12"}},
  };
  for (const Edit& test : edits) {
    SCOPED_TRACE(test.what);
    // Every case edits a new copy, so no edit carries over to the next.
    json edited = WithMistakes();
    test.edit(edited);
    const GradedResult graded = Grade(Read(edited));
    EXPECT_FALSE(graded.Consistent());
    EXPECT_EQ(Said(graded), test.said);
  }
}

TEST(Grading, TheSeedsWeightsAreTheOnesGraded) {
  // The key is made from the weights the seed draws, so the result agrees with itself until its
  // weights are changed.
  json result = HonestResult(SeededWeights(12345, 9), PracticeKind::Merge);
  result["seed"] = 12345;
  result["n"] = 9;
  EXPECT_TRUE(Grade(Read(result)).Consistent());
  EXPECT_EQ(Grade(Read(result)).exercise, "seed=12345&n=9");
  // Easier weights for the same seed: graded as the seed's, whose answers
  // these are not.
  result["weights"] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const GradedResult graded = Grade(Read(result));
  ASSERT_FALSE(graded.Consistent());
  // Only the first message is held, the one about the weights; what follows it is left open.
  EXPECT_EQ(Said(graded).front(), "the weights are not those of seed 12345");
  EXPECT_EQ(graded.weights, SeededWeights(12345, 9));
  // The bounds are on n itself: 40 is refused as a seed's count although the weights given are
  // still nine.
  result["n"] = 40;
  EXPECT_EQ(Said(Grade(Read(result))).front(), "a seed's n of 40 is not 2 to 31");
}

TEST(Grading, ADecodingNeedsItsText) {
  // Codes is used only to fill in the common fields; the kind is then changed and the answers
  // emptied, as HonestResult has no fields for a decoding question.
  json result = HonestResult({5, 2, 1, 1, 2}, PracticeKind::Codes);
  result["kind"] = "decode";
  result["answers"] = json::array();
  result["questions"] = 0;
  EXPECT_EQ(Said(Grade(Read(result))).front(), "a decoding practice needs a text");
  // Four symbols for five weights. Each symbol needs its own weight, so this is marked before any
  // answer is looked at.
  result["text"] = {{"unit", "codePoint"}, {"symbols", {"a", "b", "c", "d"}}, {"head", {0, 1}}};
  EXPECT_EQ(Said(Grade(Read(result))).front(), "the text's symbols do not match its weights");
  // The first symbol, a, is one bit: one question, answered right.
  result["text"] = {{"unit", "codePoint"}, {"symbols", {"a", "b", "c", "d", "r"}}, {"head", {0}}};
  // The node read at may be given in the page's words.
  result["answers"] = {{{"question", {{"number", 1}, {"bit", 0}, {"of", 1}, {"value", "0"}, {"at", "the root, 11"}}},
                        {"answered", "#0"},
                        {"right", "#0"},
                        {"verdict", "right"},
                        {"rule", nullptr},
                        {"hint", false},
                        {"time", 10}}};
  result["questions"] = 1;
  const GradedResult graded = Grade(Read(result));
  EXPECT_EQ(Said(graded), std::vector<std::string>{});
  EXPECT_EQ(graded.exercise, "text a");
  // The code of symbol 0 has one bit, so a question that says it is one of two was not the one
  // asked.
  result["answers"][0]["question"]["of"] = 2;
  EXPECT_EQ(Said(Grade(Read(result))), std::vector<std::string>{"answer 1: question 1 did not ask this (of)"});
  // Put back to 1 first, so that the next edit is the only difference. The bit is read at the
  // root, node 8, so the number 7 does not match, while the page's words for the root were
  // accepted above.
  result["answers"][0]["question"]["of"] = 1;
  result["answers"][0]["question"]["at"] = 7;
  EXPECT_EQ(Said(Grade(Read(result))), std::vector<std::string>{"answer 1: question 1 did not ask this (at)"});
}

TEST(ResultReading, RefusesWhatIsNoResult) {
  const json honest = HonestResult({1, 2, 3}, PracticeKind::Merge);
  // Gives "read" for a text that is accepted and the English message for one that is refused, so
  // both outcomes are checked by one comparison.
  const auto refused = [](const std::string& text) {
    auto read = ReadResult(text);
    const auto* refusal = std::get_if<ResultRefusal>(&read);
    return refusal == nullptr ? std::string("read") : RefusalMessage(*refusal, false);
  };
  // Applies one edit to a copy of the honest result, which leaves the rest well formed, so the
  // message can only come from that edit.
  const auto edited = [&](const std::function<void(json&)>& edit) {
    json copy = honest;
    edit(copy);
    return copy.dump();
  };
  EXPECT_EQ(refused(honest.dump()), "read");
  EXPECT_EQ(refused("{\"format\": 1, "), "not a practice result: it is not JSON");
  EXPECT_EQ(refused("[1, 2]"), "not a practice result: no \"format\"");
  EXPECT_EQ(refused(edited([](json& r) { r["format"] = 2; })),
            "a result of format 2, newer than this program reads (1)");
  EXPECT_EQ(refused(edited([](json& r) { r["format"] = "1"; })),
            "not a practice result: 'format' is not a whole number");
  EXPECT_EQ(refused(edited([](json& r) { r.erase("answers"); })), "not a practice result: 'answers' is missing");
  EXPECT_EQ(refused(edited([](json& r) { r["kind"] = "guess"; })),
            "not a practice result: 'kind' is not sift, merge, codes or decode");
  EXPECT_EQ(refused(edited([](json& r) { r["weights"][1] = 1.5; })),
            "not a practice result: 'weights[1]' is not a whole number");
  // This is 2 to the 32nd, a whole number but too large for a 32-bit weight, so it is told apart
  // from the 1.5 above.
  EXPECT_EQ(refused(edited([](json& r) { r["weights"][1] = 4294967296LL; })),
            "not a practice result: 'weights[1]' is out of range");
  EXPECT_EQ(refused(edited([](json& r) { r["answers"][0]["verdict"] = 1; })),
            "not a practice result: 'answers[0].verdict' is not a string");
  EXPECT_EQ(refused(edited([](json& r) { r["answers"][1]["question"].erase("number"); })),
            "not a practice result: 'answers[1].question.number' is missing");
  // Questions are numbered from 1, so 0 is out of range just as a negative number is.
  EXPECT_EQ(refused(edited([](json& r) { r["answers"][1]["question"]["number"] = 0; })),
            "not a practice result: 'answers[1].question.number' is out of range");
  EXPECT_EQ(refused(edited([](json& r) { r["answers"][1]["question"]["number"] = -2; })),
            "not a practice result: 'answers[1].question.number' is out of range");
  EXPECT_EQ(refused(edited([](json& r) { r["seed"] = -1; })), "not a practice result: 'seed' is out of range");
  // A seed alone does not fix the weights, as the count drawn is needed too, so n is required once
  // a seed is given.
  EXPECT_EQ(refused(edited([](json& r) { r["seed"] = 5; })), "not a practice result: 'n' is missing");
  EXPECT_EQ(refused(edited([](json& r) {
              r["rules"] = {{"left", -1}};
            })),
            "not a practice result: 'rules.left' is out of range");
}

// Milliseconds since 1970, or nothing for a time that is not accepted. 2027-01-02 is day 20820, or
// 1798848000 seconds; 09:04:31 adds 32671, and .250 makes the last three digits. Digits past the
// millisecond are cut off, so .123456 gives 123. Refused are a day the month does not have, a
// month 13, an hour 24, a space for the T, a missing Z and a point with no digits.
TEST(ResultReading, UtcTimes) {
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> times = {
      {"1970-01-01T00:00:00Z", 0},
      {"1970-01-01T00:00:00.5Z", 500},
      {"2027-01-02T09:04:31.250Z", 1798880671250},
      {"2000-02-29T00:00:00.123456Z", 951782400123},
      {"2001-02-29T00:00:00Z", std::nullopt},
      {"2027-01-02 09:04:31Z", std::nullopt},
      {"2027-01-02T09:04:31", std::nullopt},
      {"2027-13-02T09:04:31Z", std::nullopt},
      {"2027-01-02T24:00:00Z", std::nullopt},
      {"2027-01-02T09:04:31.Z", std::nullopt},
  };
  for (const auto& [time, millis] : times) {
    EXPECT_EQ(UtcMilliseconds(time), millis) << time;
  }
}

// Besides the quoting, a field that starts as a formula would gets an apostrophe in front, so a
// spreadsheet shows it as text. The apostrophe goes inside the quotes when both are needed, as in
// "-2, 3". A lone "-" is left as it is, since it names standard input in the file column.
TEST(Gradebook, CsvFieldsAsRfc4180QuotesThem) {
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"Wang Fang", "Wang Fang"},
      {"Li, Wei", "\"Li, Wei\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=1+1", "'=1+1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-2, 3", "\"'-2, 3\""},
      {"-", "-"},
      {"", ""},
  };
  for (const auto& [field, written] : fields) {
    EXPECT_EQ(CsvField(field), written) << field;
  }
}

/// Runs huffman-trace with \p args: its status, standard output and error.
struct TraceRunResult {
  int status;
  std::string out;
  std::string err;
};
TraceRunResult Trace(const std::vector<std::string>& args) {
  // The views point into args, which outlives the call. RunTrace gets the arguments without the
  // program's name.
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunTrace(views, out, err, LabelEncoding::Utf8);
  return {status, out.str(), err.str()};
}

/// A file of its own with \p text, removed when the test ends.
class ScratchFile {
public:
  ScratchFile(const std::string& name, const std::string& text) : path(::testing::TempDir() + "grade-" + name) {
    // The stream is a temporary, so the file is written and closed before the constructor ends and
    // a test can read it at once. Binary mode keeps the bytes as given on every platform.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Not copied, because each copy would remove the same file when destroyed. For the same reason
  // two objects alive together need different names.
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() { std::remove(path.c_str()); }
  std::string path;
};

// Splits at the line feed only, so the carriage return that ends a CSV row stays on the line and
// the expected rows include it. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(GradeMode, GradesTheResultsAndNamesTheFilesItRefuses) {
  const ScratchFile honest("honest.json", WithMistakes().dump());
  json edited = WithMistakes();
  // Only the stated count is changed; the log still holds two mistakes.
  edited["mistakes"] = 0;
  const ScratchFile marked("edited.json", edited.dump());
  const ScratchFile notResult("other.json", "{\"weights\": [1, 2]}");
  json newer = WithMistakes();
  newer["format"] = 2;
  const ScratchFile future("newer.json", newer.dump());
  json big = HonestResult({1, 2}, PracticeKind::Merge);
  // The result reads well, but its one merge makes 2147483648, one past the largest int, so it is
  // refused when the weights are built rather than when the file is read.
  big["weights"] = {2147483647, 1};
  const ScratchFile tooBig("big.json", big.dump());
  const TraceRunResult run =
      Trace({"--grade", honest.path, notResult.path, marked.path, future.path, tooBig.path, "missing.json"});
  // A refused file sets the status to 2 but does not stop the run: the results that can be graded
  // still get their rows, and each refused file its own line on standard error, in the order of
  // the arguments.
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].substr(0, 60), "name,kind,weights or seed,questions,mistakes,hints,shown,\"go");
  // After the four counts come the columns of the rules, with the 1 under lightest, then the
  // seconds, whether the result is consistent, and the file.
  EXPECT_EQ(rows[1],
            "Wang Fang,merge,5 2 9 1 1 4,10,2,1,1,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,600,yes," + honest.path + "\r");
  // The same figures as the row above although this file states 0 mistakes: the row has the
  // recounted 2, and only the "no" tells of the edit.
  EXPECT_EQ(rows[2], "Wang Fang,merge,5 2 9 1 1 4,10,2,1,1,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,600,no," + marked.path + "\r");
  EXPECT_EQ(
      Lines(run.err),
      (std::vector<std::string>{
          "huffman-trace: '" + notResult.path + "': not a practice result: no \"format\"",
          "huffman-trace: '" + future.path + "': a result of format 2, newer than this program reads (1)",
          "huffman-trace: '" + tooBig.path + "': merging these weights makes 2147483648, outside the 32-bit range",
          "huffman-trace: cannot open 'missing.json': No such file or directory",
      }));
  // All read: status 0; JSON and Chinese headers say the same.
  const TraceRunResult asJson = Trace({"--grade", "--json", "--language", "zh", marked.path});
  // An edited result is still a result that was read, so the status is 0; the differences are told
  // in the output alone.
  EXPECT_EQ(asJson.status, 0);
  const auto list = nlohmann::json::parse(asJson.out);
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0]["consistent"], false);
  EXPECT_EQ(list[0]["mistakes"], 2);
  EXPECT_EQ(list[0]["differences"], nlohmann::json({"mistakes：数得 2，写的是 0"}));
  const TraceRunResult chinese = Trace({"--language=zh", "--grade", honest.path});
  // Cuts the header at its second comma, so only the first two column names are compared.
  EXPECT_EQ(chinese.out.substr(0, chinese.out.find(',', chinese.out.find(',') + 1)), "姓名,练习");
}

TEST(GradeMode, TheCodesOfAPageWithoutStepsAreGradedTheSiftsOfOneAreRefused) {
  // 150 leaves: more than a page draws the steps of, whose codes and
  // decoding are still practised.
  const std::vector<int> weights(150, 1);
  // The 100-weight limit holds for the merge practice below but not for codes, so this one is
  // graded.
  const ScratchFile codes("codes-150.json", HonestResult(weights, PracticeKind::Codes).dump());
  json merges = HonestResult({1, 2, 3}, PracticeKind::Merge);
  // The answers still belong to 1 2 3, which does not matter, as the number of weights alone has
  // the result refused.
  merges["weights"] = weights;
  const ScratchFile refused("merge-150.json", merges.dump());
  json one = HonestResult({1, 2}, PracticeKind::Codes);
  // A single weight is too few for codes as well, whose message states a lower bound and no upper
  // one.
  one["weights"] = {7};
  const ScratchFile single("codes-1.json", one.dump());
  const TraceRunResult run = Trace({"--grade", codes.path, refused.path, single.path});
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_NE(rows[1].find(",yes,"), std::string::npos) << rows[1];
  EXPECT_EQ(Lines(run.err),
            (std::vector<std::string>{
                "huffman-trace: '" + refused.path + "': the result has 150 weights; 2 to 100 are needed",
                "huffman-trace: '" + single.path + "': the result has 1 weight; 2 or more are needed",
            }));
}

TEST(GradeMode, ReadsStandardInputAsDash) {
  const ScratchFile honest("stdin.json", WithMistakes().dump());
  // Run as a process of its own, because standard input has to be a real stream; the scratch file
  // is what it reads.
  const ProcessResult run = RunHuffmanTrace({"--grade", "-"}, StdoutKind::Captured, {}, honest.path);
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[1].substr(0, 17), "Wang Fang,merge,5");
  // The file column holds the "-" that was given, without the apostrophe other fields starting
  // with a minus get.
  EXPECT_EQ(rows[1].substr(rows[1].size() - 7), ",yes,-\r");
  const ScratchFile other("stdin.txt", "no result");
  const ProcessResult refused = RunHuffmanTrace({"--grade", "-"}, StdoutKind::Captured, {}, other.path);
  EXPECT_EQ(refused.exitCode, 2);
  // The message says "standard input" in place of a quoted file name.
  EXPECT_EQ(refused.err, "huffman-trace: standard input: not a practice result: it is not JSON\n");
}

// Each case must end with status 2, nothing on standard output and exactly this message. The files
// named are not created, so the message about the arguments has to come before any of them is
// opened.
TEST(GradeMode, UsageErrors) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--grade"}, "huffman-trace: '--grade' needs a result file (- for standard input)\n"},
      {{"--grade", "-", "-"}, "huffman-trace: '--grade' reads standard input ('-') once\n"},
      {{"--grade", "--text", "abc", "r.json"}, "huffman-trace: '--text' and '--grade' cannot be combined\n"},
      {{"--grade", "--codes", "r.json"}, "huffman-trace: '--codes' and '--grade' cannot be combined\n"},
      {{"--grade", "--check", "t.txt", "r.json"}, "huffman-trace: '--grade' and '--check' cannot be combined\n"},
      {{"--language", "fr", "--grade", "r.json"}, "huffman-trace: unknown language 'fr' (use en or zh)\n"},
      {{"--language", "zh", "1", "2"}, "huffman-trace: '--language' needs '--check', '--check-text' or '--grade'\n"},
  };
  for (const auto& [args, said] : cases) {
    const TraceRunResult run = Trace(args);
    EXPECT_EQ(run.status, 2) << args.front();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, said);
  }
}

}  // namespace
