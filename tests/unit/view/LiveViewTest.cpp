/*
 * Tests the live view on values in memory, without starting a server or playing a game.
 * LiveGame::Parse turns a board's text line into the game data that LivePages shows, so the page
 * test sends markup through that same path. The token and address checks are called directly.
 * StateAfter supplies the states for SprtHistory, whose points SprtPlots then draws.
 */
#include <gtest/gtest.h>

#include "tables/SprtHistory.h"
#include "tables/SprtStatus.h"
#include "view/LiveGame.h"
#include "view/LivePages.h"
#include "view/LiveServer.h"

using namespace view;

namespace {

TEST(LiveGame, ReadsTheBoardsLiveLine) {
  // The first part holds both clocks in milliseconds, then score and depth of White, then those of
  // Black. The FEN and the moves follow, each after a bar.
  const auto p = LiveGame::Parse(
      "-referee: live 59000 58500 25 12 #-3 7 | rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2 | e4 e5");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->whiteMs, 59000);
  EXPECT_EQ(p->blackMs, 58500);
  EXPECT_EQ(p->whiteScore + "/" + p->whiteDepth + " " + p->blackScore + "/" + p->blackDepth, "25/12 #-3/7");
  EXPECT_EQ(p->fen.substr(0, 8), "rnbqkbnr");
  EXPECT_EQ(p->moves, (std::vector<std::string>{"e4", "e5"}));
  // Dashes may stand in the score and depth fields, and nothing after the second bar means an
  // empty move list, not a bad line.
  const auto start = LiveGame::Parse("-referee: live 1 2 - - - - | 8/8/8/8/8/8/8/K6k b - - 0 1 |");
  ASSERT_TRUE(start);
  EXPECT_TRUE(start->moves.empty());
  // One line has a clock that is no number, one lacks the bars, and one is a different message;
  // each must give no result.
  for (const char* bad : {"-referee: live x 2 - - - - | f |", "-referee: live 1 2 - - - - no bars", "< move e2e4"})
    EXPECT_FALSE(LiveGame::Parse(bad)) << bad;
}

TEST(LiveGame, BoardHasEveryPieceOnItsSquare) {
  const std::string html = LiveGame::BoardHtml("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  size_t pieces = 0;
  for (size_t at = html.find("data-piece"); at != std::string::npos; at = html.find("data-piece", at + 1)) ++pieces;
  // The ranks hold 8 + 8 + 1 + 7 + 8 = 32 pieces, the moved pawn standing alone on e4.
  EXPECT_EQ(pieces, 32u);
  // A placement that runs over stops filling, it never writes past the board.
  EXPECT_NO_THROW(LiveGame::BoardHtml("pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp"));
}

TEST(LivePages, EscapesEveryOutsideText) {
  LiveSnapshot snapshot;
  snapshot.title = "<script>t</script>";
  snapshot.finished.push_back({"<img src=x>", "\"b\"", "1-0", "1", "[Event \"<x>\"]"});
  // Names are set directly, while the markup in the score, depth and move fields comes in through
  // Parse.
  GameInPlayView game{3, "<w>", "b&b", 10,
                      LiveGame::Parse("-referee: live 1 2 <s> <d> - - | 8/8/8/8/8/8/8/K6k w - - 0 1 | <m>")};
  const std::string page = LivePages::Home(snapshot, {game}, "?token=abc");
  for (const char* raw : {"<script>", "<img", "<w>", "<m>", "<s>", "\"b\""})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  // The names must be shown in escaped form; dropping them would satisfy the loop above but not
  // this check.
  EXPECT_NE(page.find("&lt;w&gt; - b&amp;b"), std::string::npos);
  // The query given to Home has to be carried into the links, or following one would lose the
  // token.
  EXPECT_NE(page.find("/pgn/0?token=abc"), std::string::npos);
  const std::string json = LivePages::GamesJson(snapshot, {game});
  // JSON is not HTML, so the angle brackets stay as they are here.
  EXPECT_NE(json.find("\"white\":\"<w>\""), std::string::npos) << json;
  // Bytes that are no UTF-8 do not break the answer.
  snapshot.rows.push_back({1, 1, "bad \xff name", 1.5, 2, "", "", "", ""});
  EXPECT_NE(LivePages::StandingsJson(snapshot).find("\"points\":1.5"), std::string::npos);
}

TEST(LiveServer, TokensAndLoopback) {
  EXPECT_TRUE(LiveServer::SameToken("abc123", "abc123"));
  // Covers a token of equal length with one different character, one cut short, one too long and
  // an empty one.
  for (const char* other : {"abc124", "abc12", "abc1234", ""}) EXPECT_FALSE(LiveServer::SameToken(other, "abc123"));
  // Two empty tokens are equal as texts but must not count as a match.
  EXPECT_FALSE(LiveServer::SameToken("", ""));
  for (const char* local : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) EXPECT_TRUE(LiveServer::IsLoopback(local));
  for (const char* remote : {"0.0.0.0", "192.168.1.2", "::", "128.0.0.1"}) EXPECT_FALSE(LiveServer::IsLoopback(remote));
}

// Builds an active, valid state in which only the game count and the ratio vary. The lower Elo end
// is minus infinity, from the floating-point division by zero, so that the plot test meets an
// unbounded band.
tables::SprtState StateAfter(int32_t games, double llr) {
  tables::SprtState state;
  state.active = state.valid = true;
  state.games = games;
  state.llr = llr;
  state.lower = -2.94;
  state.upper = 2.94;
  state.elo = 10;
  state.eloLower = -1.0 / 0.0;
  state.eloUpper = 50;
  return state;
}

TEST(SprtHistory, StaysBoundedAndKeepsTheNewestPoint) {
  tables::SprtHistory history;
  for (int32_t games = 1; games <= 100000; ++games) history.Add(StateAfter(games, games / 100000.0));
  EXPECT_LE(history.Points().size(), tables::SprtHistory::kMaxPoints);
  // The history may thin its points to stay bounded, but must keep at least a quarter of the limit
  // so that the course remains visible.
  EXPECT_GE(history.Points().size(), tables::SprtHistory::kMaxPoints / 4);
  EXPECT_EQ(history.Points().back().games, 100000);
  EXPECT_EQ(history.Points().front().games, 1);
  // A tourney started anew starts the course anew.
  history.Add(StateAfter(2, 0.1));
  // The game count fell from 100000 to 2, which marks a new tourney, so only the new point is
  // left.
  EXPECT_EQ(history.Points().size(), 1u);
  const std::string llr = tables::SprtPlots::Llr(history);
  EXPECT_NE(llr.find("class=\"llr-upper\""), std::string::npos);
  // The limit 2.94 is labelled with one decimal.
  EXPECT_NE(llr.find("upper 2.9"), std::string::npos);
  EXPECT_NE(llr.find("lower -2.9"), std::string::npos);
  // An infinite end of the Elo band is drawn to the edge, never as "inf".
  const std::string elo = tables::SprtPlots::Elo(history);
  // Cuts out the band's element alone, up to its closing mark, so that other text in the plot
  // cannot affect the search for inf.
  const std::string band =
      elo.substr(elo.find("elo-band"), elo.find("/>", elo.find("elo-band")) - elo.find("elo-band"));
  EXPECT_EQ(band.find("inf"), std::string::npos) << band;
  EXPECT_TRUE(tables::SprtPlots::Llr(tables::SprtHistory()).empty());
}

}  // namespace
