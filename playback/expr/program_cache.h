#pragma once
// Compiled expressions by their text, least recently used dropped first, so a long session with
// ever new texts keeps a bounded amount of memory.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "playback/expr/failure.h"
#include "playback/expr/syntax_tree.h"

namespace kwimp::expr {

// A text compiles to a tree or to the reason it does not; both are kept, so a text that fails
// to compile is not read again either.
struct Program {
  std::unique_ptr<Node> root;
  Failure error;
};

class ProgramCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;
  // Texts longer than this are compiled every time rather than kept.
  static constexpr std::size_t kMaxKeptBytes = 4096;

  explicit ProgramCache(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  // The cached program, or null. A hit becomes the most recently used.
  std::shared_ptr<const Program> Find(std::string_view text);
  void Put(std::string_view text, std::shared_ptr<const Program> program);
  std::size_t size() const { return index_.size(); }

 private:
  struct Entry {
    std::string text;
    std::shared_ptr<const Program> program;
  };

  std::size_t capacity_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;  // views into order_
};

}  // namespace kwimp::expr
