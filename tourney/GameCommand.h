#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tourney {

// A game's board command line, kept as a part shared with every game like it
// and the game's own part (its PGN file's name): the games of a long match
// differ in little else, and each whole line is some hundred bytes.
class GameCommand {
 public:
  GameCommand() = default;

  // `ownPart` is cut out of `text` where it first appears; an empty one, or
  // one that does not appear, leaves the whole text shared.
  static GameCommand Of(const std::string& text, const std::string& ownPart);

  std::string Text() const;
  bool Empty() const { return shared_ == nullptr; }

 private:
  friend class GameCommandPool;

  // Takes `ownPart` as the own part when it can be cut out; returns the
  // shared part.
  std::string Split(const std::string& text, const std::string& ownPart);

  // `shared_` holds a marker where `own_` goes when `own_` is not empty.
  std::shared_ptr<const std::string> shared_;
  std::string own_;
};

// Keeps one copy of each shared part, so that the games of a tourney hold
// pointers to a few lines instead of a line each.
class GameCommandPool {
 public:
  GameCommand Keep(const std::string& text, const std::string& ownPart);
  void Clear() { kept_.clear(); }
  size_t Size() const { return kept_.size(); }

 private:
  struct ByText {
    using is_transparent = void;
    size_t operator()(const std::shared_ptr<const std::string>& line) const { return (*this)(std::string_view(*line)); }
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct SameText {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return View(a) == View(b);
    }
    static std::string_view View(const std::shared_ptr<const std::string>& line) { return *line; }
    static std::string_view View(std::string_view text) { return text; }
  };

  // Drops the lines no game holds any more, once the pool has doubled.
  void DropUnused();

  std::unordered_set<std::shared_ptr<const std::string>, ByText, SameText> kept_;
  size_t dropAt_ = 64;
};

}  // namespace tourney
