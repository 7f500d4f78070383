/*
 * Runs if and while blocks from small statement lists and checks what they execute. Each table
 * case starts its block at the first statement and records, in order, every statement that reaches
 * the callback, then compares that record and the overall success. Two further tests examine only
 * the block search: a misplaced else throws, and a single endall closes nested blocks.
 */
#include "script/ControlBlocks.h"

#include <gtest/gtest.h>

#include "script/ParseError.h"

using namespace script;

namespace {

struct BlockCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> executed;
  bool succeeds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BlockCase's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class ControlBlocksTest : public ::testing::TestWithParam<BlockCase> {};

// Ordinary statements are recorded; the word "fail" makes one fail.
TEST_P(ControlBlocksTest, RunsTheRightStatements) {
  std::vector<Statement> list;
  for (const auto& line : GetParam().lines) list.emplace_back(line, false);
  std::vector<std::string> executed;
  // In FailureStopsEverything the condition 1 < 2 stays true, so only the false returned for
  // "fail" ends the while; neither "b" nor "c" may follow.
  ControlBlocks blocks(list, [&](const Statement& statement) {
    executed.push_back(statement.Text());
    return statement.Token(0) != "fail";
  });
  size_t close = 0;
  size_t elsePosition = 0;
  // The condition of ?: is evaluated first, so elsePosition is filled in before ExecuteIf reads
  // it.
  bool ok = blocks.FindIfBlock(0, list.size(), close, elsePosition) ? blocks.ExecuteIf(0, list.size(), elsePosition)
                                                                    : blocks.ExecuteWhile(0, list.size());
  EXPECT_EQ(ok, GetParam().succeeds);
  EXPECT_EQ(executed, GetParam().executed);
}

// A taken else branch hands the else statement itself to the callback. In NestedIfInElse only the
// outer else is recorded: the inner if is true, so its else and "c" are skipped and "d" follows.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ControlBlocksTest,
    ::testing::Values(BlockCase{"TrueBranch", {"if 1 < 2", "a", "else", "b", "endif"}, {"a"}, true},
                      BlockCase{
                          "ElseBranchPassesTheElse", {"if 1 > 2", "a", "else", "b", "endif"}, {"else", "b"}, true},
                      BlockCase{"NoElseFalse", {"if 1 > 2", "a", "endif"}, {}, true},
                      BlockCase{"NestedIfInElse",
                                {"if 1 > 2", "a", "else", "if 1 < 2", "b", "else", "c", "endif", "d", "endif"},
                                {"else", "b", "d"},
                                true},
                      BlockCase{"InnerIfThenOuterGoesOn",
                                {"if 1 < 2", "if 2 < 3", "x", "endif", "y", "else", "z", "endif"},
                                {"x", "y"},
                                true},
                      BlockCase{"FailureStopsEverything",
                                {"if 1 < 2", "while 1 < 2", "a", "fail", "b", "endwhile", "c", "endif"},
                                {"a", "fail"},
                                false},
                      BlockCase{"BadConditionFails", {"if 1 &&", "a", "endif"}, {}, false},
                      BlockCase{"FalseWhile", {"while 2 < 1", "a", "endwhile"}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlBlocksSearchTest, MisplacedBlockWordsThrow) {
  std::vector<Statement> list{Statement("while 1 < 2"), Statement("else"), Statement("endwhile")};
  ControlBlocks blocks(list, [](const Statement&) { return true; });
  size_t close = 0;
  EXPECT_THROW(blocks.FindWhileBlock(0, list.size(), close), ParseError);
}

TEST(ControlBlocksSearchTest, EndAllClosesNestedBlocks) {
  std::vector<Statement> list{Statement("if 1 < 2"), Statement("while 1 < 2"), Statement("if 1 < 2"),
                              Statement("endall")};
  ControlBlocks blocks(list, [](const Statement&) { return true; });
  size_t close = 0;
  size_t elsePosition = 0;
  // With no else in the block, elsePosition equals the closing position, here the endall at 3.
  ASSERT_TRUE(blocks.FindIfBlock(2, list.size(), close, elsePosition));
  EXPECT_EQ(close, 3u);
  EXPECT_EQ(elsePosition, 3u);
  ASSERT_TRUE(blocks.FindWhileBlock(1, list.size(), close));
  EXPECT_EQ(close, 3u);
}

}  // namespace
