#pragma once
// Components by creation serial, in one sorted array. The stages walk these
// every frame, and an array is walked in memory order, where a tree's nodes
// lie anywhere; a component switched on or off, which moves the rest along,
// is rare beside the walks.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Component;

class SerialSet {
 public:
  using Entry = std::pair<std::uint64_t, Component*>;
  using const_iterator = std::vector<Entry>::const_iterator;

  void insert(const Entry& e) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), e);
    if (at == entries_.end() || *at != e) entries_.insert(at, e);
  }
  void erase(const Entry& e) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), e);
    if (at != entries_.end() && *at == e) entries_.erase(at);
  }
  void clear() { entries_.clear(); }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const_iterator lower_bound(const Entry& e) const {
    return std::lower_bound(entries_.begin(), entries_.end(), e);
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
