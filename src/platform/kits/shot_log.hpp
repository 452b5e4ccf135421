#pragma once
// The scene's last finished shot, kept by the bullet kit for whoever shows it
// again. A bullet hands its record over when it strikes or when it is removed
// before striking anything; a new scene starts with none.
#include <cstdint>
#include <optional>

#include "platform/core/service.hpp"
#include "platform/kits/shot_record.hpp"

namespace engine {

class ShotLog : public Service {
 public:
  static ShotLog& of(Scene& scene);

  void keep(ShotRecord record);
  const std::optional<ShotRecord>& last() const { return last_; }
  // Shots kept so far: a reader compares it with what it saw last.
  std::uint64_t count() const { return count_; }

 private:
  std::optional<ShotRecord> last_;
  std::uint64_t count_ = 0;
};

}  // namespace engine
