/*
 * Renders a knockout's bracket as plain text or as an HTML table. Both forms read the rounds
 * through Knockout::ReadBracket and let RowOf word each match, so a change of wording there
 * reaches both. Text needs two passes, one to collect the rows and measure the names and one to
 * print them, while Html writes as it goes.
 */
#include "tables/KnockoutTable.h"

#include "tables/ScoreText.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/Knockout.h"
#include "tourney/Tourney.h"

#include <algorithm>

using namespace tourney;

namespace tables {

namespace KnockoutTable {

namespace {

// What one match's row says, in words the text and the HTML table share.
struct MatchRow {
  std::string first;
  std::string second;
  // Stays empty for a bye, and Text then drops the gap after it as well.
  std::string score;
  std::string outcome;
};

MatchRow RowOf(const Tourney& tourney, const KnockoutMatch& match, bool final) {
  MatchRow row;
  // Control characters are dealt with here for both forms. Escaping for HTML is left to Html,
  // because Text prints these strings as they are.
  row.first = text::ShowControls(tourney.PlayerName(match.first));
  if (match.IsBye()) {
    row.second = "BYE";
    // A winner of 0 means undecided, so a bye not yet credited to the player reads just "bye".
    row.outcome = match.winner != 0 ? row.first + " goes through (bye)" : "bye";
    return row;
  }
  row.second = text::ShowControls(tourney.PlayerName(match.second));
  row.score = ScoreText::Points(match.firstPoints) + " - " + ScoreText::Points(match.secondPoints);
  // With two games planned and four in the match, two are tie-breaks. A SubRounds of 0 counts as
  // one game, and a match short of its planned games gives a negative number and no note.
  const int32_t tieBreakGames = match.games - std::max(tourney.SubRounds, 1);
  if (tieBreakGames > 0) row.score += " (" + std::to_string(tieBreakGames) + " tie-break games)";
  if (match.winner == 0) {
    row.outcome = "playing";
  } else {
    row.outcome =
        text::ShowControls(tourney.PlayerName(match.winner)) + (final ? " wins the knockout" : " goes through");
  }
  return row;
}

bool IsFinal(const std::vector<KnockoutRound>& bracket, size_t round) {
  // Being the last round is not enough, since the latest round of a running knockout may still
  // hold several matches. Adding 1 to round avoids the wrap-around of size() - 1 on an empty
  // bracket.
  return round + 1 == bracket.size() && bracket[round].matches.size() == 1;
}

}  // namespace

std::string Text(const Tourney& tourney) {
  const std::vector<KnockoutRound> bracket = Knockout::ReadBracket(tourney);
  if (bracket.empty()) return std::string();
  std::vector<std::vector<MatchRow>> rows;
  // Three is the length of "BYE", the shortest column worth having.
  int32_t nameWidth = 3;
  for (size_t r = 0; r < bracket.size(); ++r) {
    // Added even for a round without matches, so that rows[r] always belongs to bracket[r].
    rows.emplace_back();
    for (const KnockoutMatch& match : bracket[r].matches) {
      rows.back().push_back(RowOf(tourney, match, IsFinal(bracket, r)));
      nameWidth = std::max({nameWidth, static_cast<int32_t>(rows.back().back().first.size()),
                            static_cast<int32_t>(rows.back().back().second.size())});
    }
  }
  // Keeps one very long name from widening each line of the bracket.
  nameWidth = std::min(nameWidth, 20);
  std::string text = "\nKnockout bracket\n";
  for (size_t r = 0; r < bracket.size(); ++r) {
    text += "Round " + std::to_string(bracket[r].round) + (IsFinal(bracket, r) ? " (final)" : "") + "\n";
    for (const MatchRow& row : rows[r]) {
      text += "  " + ScoreText::PadRight(row.first, nameWidth) + " - " + ScoreText::PadRight(row.second, nameWidth) +
              "  " + (row.score.empty() ? "" : row.score + "  ") + row.outcome + "\n";
    }
  }
  return text;
}

std::string Html(const Tourney& tourney) {
  const std::vector<KnockoutRound> bracket = Knockout::ReadBracket(tourney);
  if (bracket.empty()) return std::string();
  std::string page = "<p>Knockout bracket</p>\n<table border=\"1\">\n";
  page +=
      "    <tr>\n        <th>Round</th>\n        <th>Match</th>\n        <th>Score</th>\n"
      "        <th>Result</th>\n    </tr>\n";
  for (size_t r = 0; r < bracket.size(); ++r) {
    const std::string round = std::to_string(bracket[r].round) + (IsFinal(bracket, r) ? " (final)" : "");
    for (const KnockoutMatch& match : bracket[r].matches) {
      const MatchRow row = RowOf(tourney, match, IsFinal(bracket, r));
      page += "    <tr>\n        <td>" + round + "</td>\n        <td>" + text::HtmlEscaped(row.first) + " - " +
              text::HtmlEscaped(row.second) + "</td>\n        <td>" + text::HtmlEscaped(row.score) +
              "</td>\n        <td>" + text::HtmlEscaped(row.outcome) + "</td>\n    </tr>\n";
    }
  }
  return page + "</table>\n";
}

}  // namespace KnockoutTable

}  // namespace tables
