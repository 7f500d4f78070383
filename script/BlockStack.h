#pragma once
#include <string>
#include <vector>

namespace script {

enum class BlockKind { While = 1, If = 2, Else = 3 };

// The blocks opened and not yet closed while a block is read or searched.
class BlockStack {
 public:
  void Push(BlockKind kind) { kinds_.push_back(kind); }
  void Pop() { kinds_.pop_back(); }
  bool Empty() const { return kinds_.empty(); }
  size_t Size() const { return kinds_.size(); }
  BlockKind Top() const { return kinds_.back(); }
  void Clear() { kinds_.clear(); }

  // Outermost first: "While If Else ".
  std::string Describe() const;

  // The checks of the block words; each throws ParseError when the word does
  // not fit the open blocks.
  void Else();
  void EndIf();
  void EndWhile();

 private:
  std::vector<BlockKind> kinds_;
};

}  // namespace script
