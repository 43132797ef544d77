#include "playback/expr/program_cache.h"

namespace kwimp::expr {

std::shared_ptr<const Program> ProgramCache::Find(std::string_view text) {
  const auto hit = index_.find(text);
  if (hit == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, hit->second);
  return hit->second->program;
}

void ProgramCache::Put(std::string_view text, std::shared_ptr<const Program> program) {
  if (capacity_ == 0 || text.size() > kMaxKeptBytes || index_.count(text)) return;
  if (index_.size() >= capacity_) {
    index_.erase(order_.back().text);
    order_.pop_back();
  }
  order_.push_front(Entry{std::string(text), std::move(program)});
  index_.emplace(order_.front().text, order_.begin());
}

}  // namespace kwimp::expr
