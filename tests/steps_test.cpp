//===- tests/steps_test.cpp - The step record and its writers -------------===//
///
/// \file
/// The record of whole builds against hand-worked expectations (the tie rules
/// show in node ids, sift paths and comparisons), its JSON document, and the
/// page's escaping.
///
//===----------------------------------------------------------------------===//
#include "huffman_checker.h"
#include "steps/html_writer.h"
#include "steps/json_writer.h"
#include "steps/record_output.h"
#include "steps/step_record.h"
#include "steps/web_assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(StepRecord, TwoWeightsStepByStep) {
  const BuildRecord record = RecordBuild({5, 2});
  ASSERT_EQ(record.steps.size(), 4U);
  struct Expected {
    HeapStepKind kind;
    std::vector<int> heap, nodes, path;
    int node;
    std::string line;
  };
  const Expected expected[] = {
      {HeapStepKind::Load, {2, 5}, {1, 0}, {}, -1, ""},
      {HeapStepKind::Removal, {5}, {0}, {0}, 1, "GetMinNode()后得到的堆：5 "},
      {HeapStepKind::Removal, {}, {}, {}, 0, "GetMinNode()后得到的堆："},
      {HeapStepKind::Insertion, {7}, {2}, {0}, 2, "插入父节点之后的堆：7 "},
  };
  for (std::size_t k = 0; k < record.steps.size(); ++k) {
    SCOPED_TRACE(k);
    const StepRecord& step = record.steps[k];
    EXPECT_EQ(step.kind, expected[k].kind);
    EXPECT_EQ(step.heap, expected[k].heap);
    EXPECT_EQ(step.nodes, expected[k].nodes);
    EXPECT_EQ(step.path, expected[k].path);
    EXPECT_EQ(step.node, expected[k].node);
    EXPECT_EQ(StepLine(step, LabelEncoding::Utf8), expected[k].line);
  }
  ASSERT_EQ(record.nodes.size(), 3U);
  EXPECT_EQ(record.root, 2);
  EXPECT_EQ(record.nodes[2].weight, 7);
  EXPECT_EQ(record.nodes[2].left, 1);  // the leaf 2, removed first
  EXPECT_EQ(record.nodes[2].right, 0);
  EXPECT_EQ(record.nodes[1].position, 1);
  ASSERT_EQ(record.codes.size(), 2U);
  EXPECT_EQ(record.codes[0].position, 1);
  EXPECT_EQ(record.codes[0].code, "0");
  EXPECT_EQ(record.wpl, 7);
}

TEST(StepRecord, TheTieRulesShowInNodesAndPaths) {
  // Ids: leaves by input position, then combined nodes in the order made.
  struct Case {
    const char* what;
    std::vector<int> weights;
    std::size_t step;
    std::vector<int> nodes, path;
    int node;
  };
  const Case cases[] = {
      // The last leaf sifts down from the root past two equal children: the
      // left one (position 1) rises.
      {"left child on equal children", {0, 0, 0, 1}, 1, {1, 3, 2}, {0, 1}, 0},
      // 1 1 1 2: the third removal sifts the combined 2 (id 4) down over the
      // leaf 2 (position 3) and stops there.
      {"descent stops at an equal child", {1, 1, 1, 2}, 4, {4, 3}, {0}, 2},
      // 1 1 1 1 2: the combined 2 (id 5) climbs past the leaf 2 (position 4).
      {"climb passes an equal parent", {1, 1, 1, 1, 2}, 3, {3, 5, 2, 4}, {3, 1}, 5},
      {"a removal's full descent", {1, 1, 1, 1, 2}, 1, {1, 3, 2, 4}, {0, 1, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BuildRecord record = RecordBuild(c.weights);
    ASSERT_EQ(record.steps.size(), 3 * (c.weights.size() - 1) + 1);
    const StepRecord& step = record.steps[c.step];
    EXPECT_EQ(step.nodes, c.nodes);
    EXPECT_EQ(step.path, c.path);
    EXPECT_EQ(step.node, c.node);
  }
}

/// Every comparison of one removal or insertion, worked out by hand from the
/// heap before it. A sift down at hole i compares the children [2i+1, 2i+2]
/// when both exist, then the moving node with the lighter child [i, c]; a sift
/// up at hole j compares the parent with the moving node [(j-1)/2, j].
TEST(StepRecord, EveryComparisonOfASift) {
  struct Case {
    const char* what;
    std::vector<int> weights;
    std::size_t step;
    std::vector<int> path;
    std::vector<SlotPair> compares;
    std::vector<int> nodes;
  };
  const Case cases[] = {
      // Slots 1 0 0 (the last leaf 1 at the root): the children tie, the left
      // is taken, and the moving 1 is heavier than it, so it sinks to slot 1.
      {"of two equal children the left is taken", {0, 0, 0, 1}, 1, {0, 1}, {{1, 2}, {0, 1}}, {1, 3, 2}},
      // Slots 2 2 (combined id 4 at the root, leaf 3 below): one child, of
      // equal weight, so only [0, 1] and the descent stops.
      {"a child of equal weight stops the descent", {1, 1, 1, 2}, 4, {0}, {{0, 1}}, {4, 3}},
      // The combined 2 (id 5) in slot 3 under the leaf 2 (id 4) in slot 1:
      // it passes that parent, then stops under the root 1.
      {"a parent of equal weight is passed on the way up", {1, 1, 1, 1, 2}, 3, {3, 1}, {{1, 3}, {0, 1}}, {3, 5, 2, 4}},
      // Slots 2 1 1 1: at slot 1 only the left child (slot 3) exists, so
      // there is no comparison of children there.
      {"a descent ending under a single child", {1, 1, 1, 1, 2}, 1, {0, 1, 3}, {{1, 2}, {0, 1}, {1, 3}}, {1, 3, 2, 4}},
      // 0..14 loads in order; the leaf 14 goes to the root and sinks through
      // the left child three times: slots 0, 1, 3, 7.
      {"a long sift down",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       1,
       {0, 1, 3, 7},
       {{1, 2}, {0, 1}, {3, 4}, {1, 3}, {7, 8}, {3, 7}},
       {1, 3, 2, 7, 4, 5, 6, 14, 8, 9, 10, 11, 12, 13}},
      // After the two -5 leave, the combined -10 (id 9) lands in slot 7 of
      // eight zeros and climbs to the root; at the root nothing is compared.
      {"a long climb to the root",
       {-5, -5, 0, 0, 0, 0, 0, 0, 0},
       3,
       {7, 3, 1, 0},
       {{3, 7}, {1, 3}, {0, 1}},
       {9, 7, 2, 8, 4, 5, 6, 3}},
      {"a removal leaving one node compares nothing", {5, 2}, 1, {0}, {}, {0}},
      {"the removal that empties the heap compares nothing", {5, 2}, 2, {}, {}, {}},
      {"an insertion into the empty heap compares nothing", {5, 2}, 3, {0}, {}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BuildRecord record = RecordBuild(c.weights);
    ASSERT_EQ(record.steps.size(), 3 * (c.weights.size() - 1) + 1);
    const StepRecord& step = record.steps[c.step];
    EXPECT_EQ(step.path, c.path);
    EXPECT_EQ(step.compares, c.compares);
    EXPECT_EQ(step.nodes, c.nodes);
    EXPECT_TRUE(step.sifts.empty());
  }
}

/// The load's sifts down, worked out by hand from the input order (slot i
/// holds leaf i); the load's own comparisons are theirs one after the other.
TEST(StepRecord, EverySiftOfTheLoad) {
  struct Case {
    const char* what;
    std::vector<int> weights;
    std::vector<HeapSift> sifts;
    std::vector<int> nodes;
  };
  const Case cases[] = {
      // Already a heap: every sift compares the two children, then the node
      // with the left one, and stays.
      {"0..6 in order",
       {0, 1, 2, 3, 4, 5, 6},
       {{2, {2}, {{5, 6}, {2, 5}}}, {1, {1}, {{3, 4}, {1, 3}}}, {0, {0}, {{1, 2}, {0, 1}}}},
       {0, 1, 2, 3, 4, 5, 6}},
      // Slot 2 (4) sinks under the right child 0; slot 1 (5) under the right
      // child 2; the root 6 sinks under 0 in slot 2, then under 1 in slot 5.
      {"6..0, reversed",
       {6, 5, 4, 3, 2, 1, 0},
       {{2, {2, 6}, {{5, 6}, {2, 6}}}, {1, {1, 4}, {{3, 4}, {1, 4}}}, {0, {0, 2, 5}, {{1, 2}, {0, 2}, {5, 6}, {2, 5}}}},
       {6, 4, 5, 3, 1, 0, 2}},
      // Slot 1 has one child; at the root the equal children give the left,
      // and the equal child stops the descent.
      {"the tie rules in the load", {1, 1, 1, 2}, {{1, {1}, {{1, 3}}}, {0, {0}, {{1, 2}, {0, 1}}}}, {0, 1, 2, 3}},
      {"two weights", {5, 2}, {{0, {0, 1}, {{0, 1}}}}, {1, 0}},
      // (1 - 2) / 2 truncates to 0: a lone weight still gets one sift, which
      // compares nothing.
      {"one weight", {4}, {{0, {0}, {}}}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BuildRecord record = RecordBuild(c.weights);
    ASSERT_FALSE(record.steps.empty());
    const StepRecord& load = record.steps[0];
    EXPECT_EQ(load.nodes, c.nodes);
    EXPECT_TRUE(load.path.empty());
    ASSERT_EQ(load.sifts.size(), c.sifts.size());
    std::vector<SlotPair> all;
    for (std::size_t m = 0; m < c.sifts.size(); ++m) {
      SCOPED_TRACE(m);
      EXPECT_EQ(load.sifts[m].start, c.sifts[m].start);
      EXPECT_EQ(load.sifts[m].path, c.sifts[m].path);
      EXPECT_EQ(load.sifts[m].compares, c.sifts[m].compares);
      all.insert(all.end(), c.sifts[m].compares.begin(), c.sifts[m].compares.end());
    }
    EXPECT_EQ(load.compares, all);
  }
}

TEST(StepRecord, AListenerDoesNotChangeTheTrace) {
  const std::vector<int> weights = {0, 1, 2, 3, 4, 5, 6};
  std::ostringstream plain;
  HuffmanBuilder quiet(plain);
  ASSERT_TRUE(quiet.CreateTree(weights.data(), 7));
  std::ostringstream listened;
  HuffmanBuilder builder(listened);
  StepRecorder recorder(weights);
  builder.SetListener(recorder.Listener());
  ASSERT_TRUE(builder.CreateTree(weights.data(), 7));
  EXPECT_EQ(listened.str(), plain.str());
  EXPECT_EQ(recorder.Finish(builder.Root()).steps.size(), 19U);
}

TEST(StepRecord, ARefusedListRecordsNothing) {
  EXPECT_TRUE(RecordBuild({2147483647, 1}).steps.empty());
  const BuildRecord one = RecordBuild({4});
  ASSERT_EQ(one.steps.size(), 1U);
  EXPECT_EQ(one.root, 0);
  ASSERT_EQ(one.codes.size(), 1U);
  EXPECT_EQ(one.codes[0].position, 0);
}

TEST(RecordJson, HoldsEveryKeyOfTheDocument) {
  const nlohmann::json doc = nlohmann::json::parse(RecordJson(RecordBuild({5, 2}), {}, 2));
  EXPECT_EQ(doc["weights"], nlohmann::json::parse("[5, 2]"));
  ASSERT_EQ(doc["steps"].size(), 4U);
  EXPECT_EQ(doc["steps"][0], nlohmann::json::parse(R"({"kind":"load","heap":[2,5],"nodes":[1,0],"path":[],
      "compares":[[0,1]],"sifts":[{"start":0,"path":[0,1],"compares":[[0,1]]}],"node":null})"));
  EXPECT_EQ(doc["steps"][1], nlohmann::json::parse(R"({"kind":"removal","heap":[5],"nodes":[0],"path":[0],
      "compares":[],"node":1,"line":"GetMinNode()后得到的堆：5 "})"));
  EXPECT_EQ(doc["steps"][3], nlohmann::json::parse(R"({"kind":"insertion","heap":[7],"nodes":[2],"path":[0],
      "compares":[],"node":2,"line":"插入父节点之后的堆：7 "})"));
  EXPECT_EQ(doc["tree"], nlohmann::json::parse(R"({"root":2,"nodes":[{"id":0,"weight":5,"position":0},
      {"id":1,"weight":2,"position":1},{"id":2,"weight":7,"left":1,"right":0}]})"));
  EXPECT_EQ(doc["codes"], nlohmann::json::parse(R"([{"weight":2,"position":1,"code":"0","length":1,"canonical":"1"},
                                                     {"weight":5,"position":0,"code":"1","length":1,"canonical":"0"}])"));
  EXPECT_EQ(doc["wpl"], 7);
  EXPECT_FALSE(doc.contains("symbols"));
}

TEST(RecordJson, CompactLeavesOutOnlyWhatThePageDerives) {
  // The compact form writes a step's node ids as the slots that changed since
  // the step before; read back in order, they give every step's node ids.
  for (const std::vector<int>& weights : {std::vector<int>{0, 1, 2, 3}, {6, 5, 4, 3, 2, 1, 0}, {1, 1, 1, 2}}) {
    const BuildRecord record = RecordBuild(weights);
    nlohmann::json full = nlohmann::json::parse(RecordJson(record, {}, -1));
    nlohmann::json compact = nlohmann::json::parse(RecordJson(record, {}, -1, JsonDetail::Compact));
    std::vector<int> before;
    for (std::size_t k = 0; k < compact["steps"].size(); ++k) {
      nlohmann::json& step = compact["steps"][k];
      std::vector<int> nodes = before;  // the slots a step does not set keep their node
      nodes.resize(step["size"].get<std::size_t>(), -1);
      for (const auto& pair : step["set"]) {
        const auto slot = pair[0].get<std::size_t>();
        EXPECT_TRUE(slot >= before.size() || before[slot] != pair[1].get<int>()) << "step " << k << " slot " << slot;
        nodes.at(slot) = pair[1].get<int>();
      }
      step.erase("size");
      step.erase("set");
      step["nodes"] = nodes;
      before = nodes;
      full["steps"][k].erase("heap");
      full["steps"][k].erase("line");
    }
    EXPECT_EQ(compact, full);
  }
  // The keys of a compact step: the heap's size and the slots set.
  const nlohmann::json compact = nlohmann::json::parse(RecordJson(RecordBuild({5, 2}), {}, -1, JsonDetail::Compact));
  EXPECT_EQ(compact["steps"][3], nlohmann::json::parse(R"({"kind":"insertion","size":1,"set":[[0,2]],"path":[0],
      "compares":[],"node":2})"));
}

TEST(RecordJson, SymbolsNameTheLeaves) {
  const nlohmann::json doc = nlohmann::json::parse(RecordJson(RecordBuild({3, 1}), {"a", "中"}, -1));
  EXPECT_EQ(doc["symbols"], nlohmann::json::parse(R"(["a", "中"])"));
  EXPECT_EQ(doc["tree"]["nodes"][1]["symbol"], "中");
  EXPECT_EQ(doc["codes"][0]["symbol"], "中");
  EXPECT_EQ(doc["codes"][1]["symbol"], "a");
}

TEST(RecordJson, KeysStandInTheirOrder) {
  // The document of docs/json.md byte for byte: the keys in their order.
  EXPECT_EQ(
      RecordJson(RecordBuild({5, 2}), {}, -1),
      R"({"weights":[5,2],"steps":[{"kind":"load","heap":[2,5],"nodes":[1,0],"path":[],"compares":[[0,1]],)"
      R"("sifts":[{"start":0,"path":[0,1],"compares":[[0,1]]}],"node":null},{"kind":"removal","heap":[5],)"
      R"("nodes":[0],"path":[0],"compares":[],"node":1,"line":"GetMinNode()后得到的堆：5 "},{"kind":"removal",)"
      R"("heap":[],"nodes":[],"path":[],"compares":[],"node":0,"line":"GetMinNode()后得到的堆："},)"
      R"({"kind":"insertion","heap":[7],"nodes":[2],"path":[0],"compares":[],"node":2,"line":"插入父节点之后的堆：7 "}],)"
      R"("tree":{"root":2,"nodes":[{"id":0,"weight":5,"position":0},{"id":1,"weight":2,"position":1},)"
      R"({"id":2,"weight":7,"left":1,"right":0}]},"codes":[{"weight":2,"position":1,"code":"0","length":1,)"
      R"("canonical":"1"},{"weight":5,"position":0,"code":"1","length":1,"canonical":"0"}],"wpl":7})");
  TextSummary text;
  text.head = {1, 0};
  text.symbols = 2;
  text.bytesCount = 3;
  text.huffmanBits = 4;
  text.fixedWidth = 1;
  text.fixedBits = 5;
  text.textBits = 24;
  text.ratioFixed = "0.800";
  text.ratioText = "0.167";
  const std::string json = RecordJson(RecordBuild({1, 1}, false), {"a", "中"}, -1, JsonDetail::Full, &text);
  EXPECT_EQ(json.substr(0, json.find(R"(,"tree")")),
            R"({"weights":[1,1],"symbols":["a","中"],"text":{"unit":"codePoint","symbols":2,"bytes":3,"head":[1,0],)"
            R"("huffmanBits":4,"fixedWidth":1,"fixedBits":5,"textBits":24,"ratioFixed":"0.800","ratioText":"0.167"},)"
            R"("steps":[],"stepsLeftOut":true)");
  EXPECT_EQ(json.substr(json.find(R"("codes")")),
            R"("codes":[{"weight":1,"position":0,"code":"0","length":1,"canonical":"0","symbol":"a"},)"
            R"({"weight":1,"position":1,"code":"1","length":1,"canonical":"1","symbol":"中"}],"wpl":2})");
}

TEST(RecordJson, IsLaidOutAsTheLibraryDumpsTheSameDocument) {
  // The document is written piece by piece; read back and dumped whole by
  // the library, it must give the same bytes, whatever its indent, detail,
  // symbols and text, and with its arrays empty.
  TextSummary text;
  text.head = {0, 1, 0};
  text.symbols = 3;
  text.ratioFixed = "0.697";
  struct Case {
    const char* what;
    BuildRecord record;
    std::vector<std::string> symbols;
    const TextSummary* text;
  };
  const Case cases[] = {
      {"two weights", RecordBuild({5, 2}), {}, nullptr},
      {"ties and a merge of merges", RecordBuild({1, 1, 1, 2}), {}, nullptr},
      {"one weight", RecordBuild({4}), {}, nullptr},
      {"symbols to escape and a text", RecordBuild({3, 1, 2}), {"\"\\", "\x01\n\t", "中é"}, &text},
      {"steps left out", RecordBuild({3, 1, 2}, false), {"a", "b", "c"}, &text},
      {"a refused list: every array empty", RecordBuild({2147483647, 1}), {}, nullptr},
  };
  for (const Case& c : cases) {
    for (const int indent : {2, -1, 0, 4}) {
      for (const JsonDetail detail : {JsonDetail::Full, JsonDetail::Compact}) {
        SCOPED_TRACE(std::string(c.what) + ", indent " + std::to_string(indent) +
                     (detail == JsonDetail::Full ? ", full" : ", compact"));
        const std::string json = RecordJson(c.record, c.symbols, indent, detail, c.text);
        EXPECT_EQ(nlohmann::ordered_json::parse(json).dump(indent), json);
      }
    }
  }
}

TEST(RecordJson, TheStreamedDocumentIsTheWholeOne) {
  // huffman-trace --json writes each step as the build makes it; the bytes
  // are those of the whole record's document and a newline.
  TextSummary text;
  text.head = {1, 0};
  for (const std::vector<int>& weights : {std::vector<int>{5, 2}, {0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 2}, {4}}) {
    for (const bool withSteps : {true, false}) {
      SCOPED_TRACE(std::to_string(weights.size()) + (withSteps ? " weights with steps" : " weights without steps"));
      const std::vector<std::string> symbols(weights.size(), "s");
      std::ostringstream streamed;
      WriteRecordOutput(streamed, weights, symbols, RecordFormat::Json, &text, withSteps);
      const BuildComparison comparison = CompareBuilds(weights, withSteps);  // the record's compare
      EXPECT_EQ(streamed.str(),
                RecordJson(RecordBuild(weights, withSteps), symbols, 2, JsonDetail::Full, &text, &comparison) + "\n");
    }
  }
}

TEST(StepRecord, ASinkTakesEveryStepInOrderAndTheRecordKeepsNone) {
  const BuildRecord whole = RecordBuild({1, 1, 1, 1, 2});
  std::vector<StepRecord> taken;
  const BuildRecord record =
      RecordBuild({1, 1, 1, 1, 2}, true, [&taken](const StepRecord& step) { taken.push_back(step); });
  EXPECT_TRUE(record.steps.empty());
  EXPECT_FALSE(record.stepsLeftOut);
  ASSERT_EQ(taken.size(), whole.steps.size());
  for (std::size_t k = 0; k < taken.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(taken[k].kind, whole.steps[k].kind);
    EXPECT_EQ(taken[k].nodes, whole.steps[k].nodes);
    EXPECT_EQ(taken[k].compares, whole.steps[k].compares);
    EXPECT_EQ(taken[k].node, whole.steps[k].node);
  }
  EXPECT_EQ(record.root, whole.root);
  EXPECT_EQ(record.wpl, whole.wpl);
}

TEST(Html, NoTextCanEndTheScriptEarly) {
  EXPECT_EQ(ScriptSafeJson(R"(["</script><!--", "a<b"])"), R"(["\u003c/script>\u003c!--", "a\u003cb"])");
  std::ostringstream page;
  WriteHtml(page, RecordBuild({3, 1}), {"</script>", "<!--"});
  const std::string html = page.str();
  const std::size_t data = html.find("id=\"huffman-data\">");
  ASSERT_NE(data, std::string::npos);
  const std::size_t end = html.find("</script>", data);
  const std::string json = html.substr(data + 18, end - data - 18);
  EXPECT_EQ(json.find('<'), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(json)["symbols"][0], "</script>");
  EXPECT_NE(html.find("<html lang=\"en\" data-steps=\"4\">"), std::string::npos);
  EXPECT_NE(html.find("Content-Security-Policy\" content=\"default-src 'none';"), std::string::npos);
}

TEST(Html, ThePolicyRunsOneScriptByItsHashAndNothingInline) {
  std::ostringstream page;
  WriteHtml(page, RecordBuild({3, 1}), {});
  const std::string html = page.str();
  const std::size_t from = html.find("script-src ");
  ASSERT_NE(from, std::string::npos);
  const std::string scripts = html.substr(from, html.find(';', from) - from);
  // One source: the hash of the script (a SHA-256 is 44 base64 characters).
  EXPECT_EQ(scripts.find("script-src 'sha256-"), 0U) << scripts;
  EXPECT_EQ(scripts.size(), std::string("script-src 'sha256-'").size() + 44) << scripts;
  // The script element holds the embedded script and nothing else, as the
  // hash was taken of it.
  const std::string script = "<script>" + std::string(WebStepperScript) + "</script>";
  EXPECT_NE(html.find(script), std::string::npos);
}

}  // namespace
