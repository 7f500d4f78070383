/*
 * Builds the bodies of the live view's answers as strings: HTML pages and JSON documents made from
 * a snapshot and, where needed, the games in play. It keeps no state between calls; whatever a
 * page shows comes in through the arguments. Names, scores, moves and results pass through Escape
 * as they enter HTML, while the standings table, the board and the plots go in as ready markup.
 * The JSON side carries the same texts raw and leaves quoting and invalid bytes to Dump.
 */
#include "view/LivePages.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "text/ControlCharacters.h"
#include "text/TextUtils.h"

using json = nlohmann::json;

namespace view {

namespace LivePages {

namespace {

// Kept inline because the response's content policy admits inline styles but no external style
// sheet.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:1em}table{border-collapse:collapse}td,th{padding:2px 6px}"
    "table.board td{width:1.6em;height:1.6em;text-align:center;font-size:1.4em;padding:0}"
    "table.board td.l{background:#eed}table.board td.d{background:#8a6}.game{display:inline-block;"
    "vertical-align:top;margin:0 2em 1em 0}.moves{max-width:30em;font-size:small}";

// Leaves the body element open; Home and SprtPage append their content and close it.
std::string Head(const std::string& title) {
  // A plain reload always works; the refresh keeps the page current without
  // a script.
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"2\">\n<title>" +
         Escape(title) + "</title>\n<style>" + kStyle + "</style></head><body>\n";
}

std::string Progress(const LiveSnapshot& s) {
  std::string line =
      "<p id=\"progress\">Games done: " + std::to_string(s.gamesDone) + ", to go: " + std::to_string(s.gamesToGo);
  if (!s.expectedEnd.empty()) line += ", expected end: " + Escape(s.expectedEnd);
  return line + "</p>\n";
}

// Returns an empty string without an SPRT line, so Home can append the result unconditionally.
std::string Plots(const LiveSnapshot& s) {
  if (s.sprtLine.empty()) return std::string();
  return "<h2>SPRT</h2>\n<p id=\"sprt\">" + Escape(s.sprtLine) + "</p>\n<div>" + tables::SprtPlots::Llr(s.sprt) +
         tables::SprtPlots::Elo(s.sprt) + "</div>\n";
}

// A score of "-" means none was reported, and the depth is then ignored.
std::string Score(const std::string& score, const std::string& depth) {
  if (score == "-") return "no score yet";
  return Escape(score) + " at depth " + Escape(depth);
}

// Both return paths must close the game's div, or the next game would be nested inside this one.
std::string GameInPlay(const GameInPlayView& g) {
  std::string html = "<div class=\"game\" id=\"game-" + std::to_string(g.number) + "\">\n<h3>Game " +
                     std::to_string(g.number) + ": " + Escape(g.white) + " - " + Escape(g.black) + "</h3>\n";
  if (!g.position) return html + "<p>No move yet (" + std::to_string(g.secondsPlayed) + " s).</p></div>\n";
  const LivePosition& p = *g.position;
  html += LiveGame::BoardHtml(p.fen);
  html += "<p class=\"clocks\">White " + Clock(p.whiteMs) + " (" + Score(p.whiteScore, p.whiteDepth) + ")<br>Black " +
          Clock(p.blackMs) + " (" + Score(p.blackScore, p.blackDepth) + ")</p>\n";
  std::string moves;
  for (size_t i = 0; i < p.moves.size(); ++i) {
    // Moves are single plies, so a number goes before every even index: index 0 gives "1. ", index
    // 1 none, index 2 "2. ". The count starts at 1 with the first listed move.
    if (i % 2 == 0) moves += std::to_string(i / 2 + 1) + ". ";
    moves += Escape(p.moves[i]) + " ";
  }
  return html + "<p class=\"moves\">" + moves + "</p></div>\n";
}

// Values stay unescaped and clocks stay in milliseconds, since a JSON reader formats them itself.
json PositionJson(const LivePosition& p) {
  return {{"fen", p.fen},
          {"whiteClockMs", p.whiteMs},
          {"blackClockMs", p.blackMs},
          {"whiteScore", p.whiteScore},
          {"whiteDepth", p.whiteDepth},
          {"blackScore", p.blackScore},
          {"blackDepth", p.blackDepth},
          {"moves", p.moves}};
}

// Names come from files and engines: bytes that are no UTF-8 are replaced,
// never a reason to fail.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// JSON has no infinity and the library would write null for it, so an unbounded Elo limit becomes
// 1e9 or -1e9 and remains a number.
double Finite(double value) { return value > 1e9 ? 1e9 : value < -1e9 ? -1e9 : value; }

}  // namespace

// Control characters are made visible first, so whatever text that step inserts is HTML-escaped as
// well.
std::string Escape(const std::string& text) { return text::HtmlEscaped(text::ShowControls(text), true); }

// Part seconds are cut off, and the sign is set aside so that the divisions see a positive value:
// 3723000 gives "1:02:03", 123000 gives "2:03" and -1500 gives "-0:01".
std::string Clock(int64_t ms) {
  const bool negative = ms < 0;
  int64_t s = (negative ? -ms : ms) / 1000;
  char text[40];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", negative ? "-" : "", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  else
    std::snprintf(text, sizeof text, "%s%lld:%02lld", negative ? "-" : "", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  return text;
}

std::string Home(const LiveSnapshot& s, const std::vector<GameInPlayView>& games, const std::string& query) {
  std::string html = Head(s.title) + "<h1>" + Escape(s.title) + "</h1>\n" + Progress(s);
  // The table arrives with its texts already escaped; escaping it again would show its tags as
  // text.
  html += "<h2>Standings</h2>\n<div id=\"standings\">" + s.standingsHtml + "</div>\n";
  html += "<h2>Games in play</h2>\n<div id=\"games\">\n";
  if (games.empty()) html += "<p>No game is being played.</p>\n";
  for (const GameInPlayView& game : games) html += GameInPlay(game);
  html += "</div>\n<h2>Last finished games</h2>\n<table id=\"finished\" border=\"1\">\n";
  // Walks backwards because the newest game is stored last. The test decrements after comparing,
  // so three games give 2, 1, 0 and the unsigned index never goes below zero inside the loop. The
  // link carries this storage index, which the PGN route uses to look up the same list.
  for (size_t i = s.finished.size(); i-- > 0;) {
    const LiveSnapshot::FinishedGame& g = s.finished[i];
    html += "<tr><td>" + Escape(g.round) + "</td><td>" + Escape(g.white) + "</td><td>" + Escape(g.black) +
            "</td><td class=\"result\">" + Escape(g.result) + "</td><td><a href=\"/pgn/" + std::to_string(i) + query +
            "\">PGN</a></td></tr>\n";
  }
  html += "</table>\n" + Plots(s);
  return html + "<p><a href=\"/sprt" + query + "\">SPRT</a> <a href=\"/api/standings" + query +
         "\">JSON</a></p>\n</body></html>\n";
}

std::string SprtPage(const LiveSnapshot& s, const std::string& query) {
  std::string html = Head(s.title + " SPRT") + Progress(s);
  // Plots would give nothing here without an SPRT, so the page says so in words.
  html += s.sprtLine.empty() ? std::string("<p>No SPRT runs.</p>\n") : Plots(s);
  return html + "<p><a href=\"/" + query + "\">Standings</a></p>\n</body></html>\n";
}

std::string StandingsJson(const LiveSnapshot& s) {
  // Created explicitly as an array so that an empty table is written as [] and not as null.
  json rows = json::array();
  for (const LiveSnapshot::Row& r : s.rows) {
    json row = {{"rank", r.rank}, {"number", r.number}, {"name", r.name}, {"points", r.points}, {"games", r.games}};
    // Columns the table leaves out are missing from the row altogether, so a reader must test for
    // the key.
    if (!r.elo.empty()) row["elo"] = r.elo;
    if (!r.interval.empty()) row["interval"] = r.interval;
    if (!r.los.empty()) row["los"] = r.los;
    if (!r.ptnml.empty()) row["ptnml"] = r.ptnml;
    rows.push_back(std::move(row));
  }
  return Dump({{"title", s.title},
               {"version", s.version},
               {"gamesDone", s.gamesDone},
               {"gamesToGo", s.gamesToGo},
               {"expectedEnd", s.expectedEnd},
               {"standings", rows}});
}

std::string GamesJson(const LiveSnapshot& s, const std::vector<GameInPlayView>& games) {
  json inPlay = json::array();
  for (const GameInPlayView& g : games) {
    json game = {{"number", g.number}, {"white", g.white}, {"black", g.black}, {"secondsPlayed", g.secondsPlayed}};
    if (g.position) game["position"] = PositionJson(*g.position);
    inPlay.push_back(std::move(game));
  }
  json finished = json::array();
  // Keeps the snapshot's order, newest last, unlike the table in Home.
  for (const LiveSnapshot::FinishedGame& g : s.finished)
    finished.push_back({{"white", g.white}, {"black", g.black}, {"result", g.result}, {"round", g.round}});
  return Dump({{"inPlay", inPlay}, {"finished", finished}});
}

// The keys are the same with or without an SPRT; "active" tells the two cases apart.
std::string SprtJson(const LiveSnapshot& s) {
  json points = json::array();
  for (const tables::SprtHistory::Point& p : s.sprt.Points())
    points.push_back({{"games", p.games},
                      {"llr", p.llr},
                      {"elo", Finite(p.elo)},
                      {"eloLower", Finite(p.eloLower)},
                      {"eloUpper", Finite(p.eloUpper)}});
  return Dump({{"active", !s.sprtLine.empty()},
               {"line", s.sprtLine},
               {"lower", s.sprt.Lower()},
               {"upper", s.sprt.Upper()},
               {"points", points}});
}

}  // namespace LivePages

}  // namespace view
