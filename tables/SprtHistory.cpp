/*
 * Collects the course of an SPRT as a bounded list of points and draws it as two SVG plots, the
 * log-likelihood ratio and the Elo with its interval. Add keeps the points in rising order of
 * games and thins them when the list fills up, doubling the stride between points each time. The
 * plot functions read the points and the latest bounds, map them through a Frame to pixels, and
 * return an empty string when there are no points.
 */
#include "tables/SprtHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tables/SprtStatus.h"

namespace tables {

void SprtHistory::Add(const SprtState& state) {
  if (!state.active || !state.valid || state.games == 0) return;
  // Fewer games than the newest point means the results no longer continue this course, so it
  // starts again, with the stride back at 1.
  if (!points_.empty() && state.games < points_.back().games) Clear();
  lower_ = state.lower;
  upper_ = state.upper;
  const Point point{state.games, state.llr, state.elo, state.eloLower, state.eloUpper};
  if (!points_.empty()) {
    // A page rewritten without a new finished game adds no point, though the bounds above are
    // still refreshed.
    if (state.games == points_.back().games) return;
    // The newest point always shows where the test stands; it replaces the
    // last one while that one is closer than the stride to the one before.
    if (points_.size() >= 2 && points_.back().games - points_[points_.size() - 2].games < stride_) {
      // With stride 4 and points at 8 and 9 games, a state at 10 replaces the 9. This goes on
      // until the last point stands at 12; the state at 13 is then appended.
      points_.back() = point;
      return;
    }
  }
  points_.push_back(point);
  if (points_.size() < kMaxPoints) return;
  std::vector<Point> kept;
  kept.reserve(kMaxPoints / 2 + 1);
  // Keeps every second point from the first on. With an even number the newest would be dropped,
  // so the next line puts it back; the plots take their range and title from it.
  for (size_t i = 0; i < points_.size(); i += 2) kept.push_back(points_[i]);
  if (kept.back().games != points_.back().games) kept.push_back(points_.back());
  points_ = std::move(kept);
  stride_ *= 2;
}

void SprtHistory::Clear() {
  points_.clear();
  stride_ = 1;
}

namespace SprtPlots {

namespace {

constexpr double kWidth = 480, kHeight = 200, kLeft = 48, kRight = 8, kTop = 16, kBottom = 24;

// Maps values to pixels inside the margins: minX lands at 48 and maxX at 472, maxY at 16 and minY
// at 176, as SVG counts y downwards. Both ranges must be wider than zero, since they are divisors.
struct Frame {
  double minX, maxX, minY, maxY;
  double X(double x) const { return kLeft + (x - minX) / (maxX - minX) * (kWidth - kLeft - kRight); }
  double Y(double y) const { return kTop + (maxY - y) / (maxY - minY) * (kHeight - kTop - kBottom); }
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Leaves the svg element open; the caller appends its content and the closing tag.
std::string Open(const char* cssClass, const std::string& title) {
  return "<svg class=\"" + std::string(cssClass) + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) +
         "\" height=\"" + Number(kHeight) + "\" viewBox=\"0 0 " + Number(kWidth) + " " + Number(kHeight) +
         "\" role=\"img\">\n<title>" + title +
         "</title>\n<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"white\" stroke=\"#888\"/>\n";
}

std::string Text(double x, double y, const std::string& text, const char* anchor = "start") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"11\" text-anchor=\"" + anchor + "\">" +
         text + "</text>\n";
}

std::string HorizontalLine(const Frame& f, double y, const char* cssClass, const char* colour,
                           const std::string& label) {
  return "<line class=\"" + std::string(cssClass) + "\" x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kWidth - kRight) +
         "\" y1=\"" + Number(f.Y(y)) + "\" y2=\"" + Number(f.Y(y)) + "\" stroke=\"" + colour +
         "\" stroke-dasharray=\"4 3\"/>\n" + Text(kLeft - 4, f.Y(y) + 4, label, "end");
}

std::string Polyline(const Frame& f, const std::vector<std::pair<double, double>>& points, const char* cssClass,
                     const char* colour) {
  std::string text = "<polyline class=\"" + std::string(cssClass) + "\" fill=\"none\" stroke=\"" + colour +
                     "\" stroke-width=\"1.5\" points=\"";
  for (const auto& [x, y] : points) text += Number(f.X(x)) + "," + Number(f.Y(y)) + " ";
  return text + "\"/>\n";
}

std::string Axis(int32_t games) {
  return Text(kLeft, kHeight - 8, "0") + Text(kWidth - kRight, kHeight - 8, std::to_string(games) + " games", "end");
}

double Clamp(double value, double low, double high) {
  // std::clamp would hand a NaN through into the coordinates, while infinities end at the limits.
  if (std::isnan(value)) return 0.0;
  return std::clamp(value, low, high);
}

}  // namespace

std::string Llr(const SprtHistory& history) {
  const auto& points = history.Points();
  if (points.empty()) return std::string();
  // Starting from the bounds keeps both of their lines in view however small the ratio is. With
  // alpha and beta at 0.05 they are about -2.94 and 2.94.
  Frame f{0, static_cast<double>(std::max(points.back().games, 1)), history.Lower(), history.Upper()};
  for (const auto& p : points) {
    f.minY = std::min(f.minY, p.llr);
    f.maxY = std::max(f.maxY, p.llr);
  }
  f.minY -= 0.1;
  f.maxY += 0.1;
  // The curve starts at the origin because without results the ratio is 0.
  std::vector<std::pair<double, double>> line{{0.0, 0.0}};
  for (const auto& p : points) line.emplace_back(p.games, p.llr);
  std::string svg =
      Open("llr-plot", "LLR " + Number(points.back().llr) + " after " + std::to_string(points.back().games) + " games");
  svg += HorizontalLine(f, history.Upper(), "llr-upper", "#2a2", "upper " + Number(history.Upper()));
  svg += HorizontalLine(f, history.Lower(), "llr-lower", "#c22", "lower " + Number(history.Lower()));
  svg += HorizontalLine(f, 0.0, "llr-zero", "#aaa", "0");
  svg += Polyline(f, line, "llr", "#036");
  svg += Axis(points.back().games) + Text(kLeft + 4, kTop - 4, "LLR");
  return svg + "</svg>\n";
}

std::string Elo(const SprtHistory& history) {
  const auto& points = history.Points();
  if (points.empty()) return std::string();
  // An interval with an infinite end (all games won) is drawn to the edge.
  constexpr double kEdge = 800.0;
  // The starting range of -10 to 10 keeps the zero line in view and the height above zero even for
  // a very narrow interval.
  Frame f{0, static_cast<double>(std::max(points.back().games, 1)), -10.0, 10.0};
  for (const auto& p : points) {
    f.minY = std::min(f.minY, Clamp(p.eloLower, -kEdge, kEdge));
    f.maxY = std::max(f.maxY, Clamp(p.eloUpper, -kEdge, kEdge));
  }
  // The outline runs along the upper ends from left to right and back along the lower ends, so
  // that it encloses the band without crossing over.
  std::string band = "<polygon class=\"elo-band\" fill=\"#cde\" stroke=\"none\" points=\"";
  for (const auto& p : points) band += Number(f.X(p.games)) + "," + Number(f.Y(Clamp(p.eloUpper, -kEdge, kEdge))) + " ";
  for (auto p = points.rbegin(); p != points.rend(); ++p)
    band += Number(f.X(p->games)) + "," + Number(f.Y(Clamp(p->eloLower, -kEdge, kEdge))) + " ";
  band += "\"/>\n";
  std::vector<std::pair<double, double>> line;
  for (const auto& p : points) line.emplace_back(p.games, Clamp(p.elo, -kEdge, kEdge));
  // The title gives the values unclamped, so it can show an infinite end where the band stops at
  // 800.
  std::string svg = Open("elo-plot", "Elo " + Number(points.back().elo) + " [" + Number(points.back().eloLower) + ", " +
                                         Number(points.back().eloUpper) + "] after " +
                                         std::to_string(points.back().games) + " games");
  // SVG paints in document order: the band goes first so that it doesn't cover the zero line and
  // the curve.
  svg += band + HorizontalLine(f, 0.0, "elo-zero", "#aaa", "0") + Polyline(f, line, "elo", "#036");
  svg += Axis(points.back().games) + Text(kLeft + 4, kTop - 4, "Elo, 95% band");
  return svg + "</svg>\n";
}

}  // namespace SprtPlots

}  // namespace tables
