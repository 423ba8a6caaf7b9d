//===- tests/steps_test.cpp - The step record and its writers -------------===//
///
/// \file
/// The record of whole builds against hand-worked expectations (the tie rules
/// show in node ids and sift paths), its JSON document, and the page's
/// escaping.
///
//===----------------------------------------------------------------------===//
#include "huffman_checker.h"
#include "steps/html_writer.h"
#include "steps/json_writer.h"
#include "steps/step_record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
  EXPECT_EQ(doc["steps"][0],
            nlohmann::json::parse(R"({"kind":"load","heap":[2,5],"nodes":[1,0],"path":[],"node":null})"));
  EXPECT_EQ(doc["steps"][3], nlohmann::json::parse(R"({"kind":"insertion","heap":[7],"nodes":[2],"path":[0],"node":2,
                                                       "line":"插入父节点之后的堆：7 "})"));
  EXPECT_EQ(doc["tree"], nlohmann::json::parse(R"({"root":2,"nodes":[{"id":0,"weight":5,"position":0},
      {"id":1,"weight":2,"position":1},{"id":2,"weight":7,"left":1,"right":0}]})"));
  EXPECT_EQ(doc["codes"], nlohmann::json::parse(R"([{"weight":2,"position":1,"code":"0"},
                                                     {"weight":5,"position":0,"code":"1"}])"));
  EXPECT_EQ(doc["wpl"], 7);
  EXPECT_FALSE(doc.contains("symbols"));
}

TEST(RecordJson, CompactLeavesOutOnlyWhatThePageDerives) {
  const BuildRecord record = RecordBuild({0, 1, 2, 3});
  nlohmann::json full = nlohmann::json::parse(RecordJson(record, {}, -1));
  const nlohmann::json compact = nlohmann::json::parse(RecordJson(record, {}, -1, JsonDetail::Compact));
  for (auto& step : full["steps"]) {
    step.erase("heap");
    step.erase("line");
  }
  EXPECT_EQ(compact, full);
}

TEST(RecordJson, SymbolsNameTheLeaves) {
  const nlohmann::json doc = nlohmann::json::parse(RecordJson(RecordBuild({3, 1}), {"a", "中"}, -1));
  EXPECT_EQ(doc["symbols"], nlohmann::json::parse(R"(["a", "中"])"));
  EXPECT_EQ(doc["tree"]["nodes"][1]["symbol"], "中");
  EXPECT_EQ(doc["codes"][0]["symbol"], "中");
  EXPECT_EQ(doc["codes"][1]["symbol"], "a");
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

}  // namespace
