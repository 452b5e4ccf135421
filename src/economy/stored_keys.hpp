#pragma once
// Every key the game keeps between runs, and the two ways it reads them:
// counters (integers, absent reads as 0) and presence keys (only their
// existence matters). Values are read when needed and written at once, so the
// store is the only copy.
#include <string>
#include <string_view>

#include "platform/core/numeric.hpp"

namespace game {

namespace keys {
inline constexpr std::string_view TotalCredits = "TotalCredits";
inline constexpr std::string_view Bullet_1 = "Bullet_1";
inline constexpr std::string_view Bullet_2 = "Bullet_2";
inline constexpr std::string_view Bullet_3 = "Bullet_3";
inline constexpr std::string_view life = "life";
inline constexpr std::string_view Auto_Shoot1 = "Auto_Shoot1";
inline constexpr std::string_view Auto_Shoot2 = "Auto_Shoot2";
inline constexpr std::string_view SelfCreateAnimal = "SelfCreateAnimal";
// Only levels 1 to 15 have a key: winning the last level unlocks nothing.
inline constexpr int kFirstKeyedLevel = 1;
inline constexpr int kLastKeyedLevel = 15;
// "KEY_" followed by the level number in decimal.
std::string level_key(int level);
}  // namespace keys

int read_counter(std::string_view key);
void write_counter(std::string_view key, int value);
bool is_present(std::string_view key);
void mark_present(std::string_view key, std::string_view text);

// A stored counter that reads like an int: every read asks the store, every
// write stores at once. Not copyable, so `auto x = counter;` cannot silently
// keep a live view where a snapshot was meant.
class StoredCounter {
 public:
  constexpr explicit StoredCounter(std::string_view literal_key) : literal_(literal_key) {}
  // A key held in a field that a scene may rename: looked up at each use.
  constexpr explicit StoredCounter(const std::string* key_field) : field_(key_field) {}
  StoredCounter(const StoredCounter&) = delete;

  std::string_view key() const { return field_ ? std::string_view(*field_) : literal_; }
  int get() const { return read_counter(key()); }
  void set(int value) { write_counter(key(), value); }
  operator int() const { return get(); }
  StoredCounter& operator=(int value) {
    set(value);
    return *this;
  }
  StoredCounter& operator=(const StoredCounter& other) { return *this = other.get(); }
  // Saturated: a balance at the edge of int must not wrap round.
  StoredCounter& operator+=(int delta) { return *this = engine::saturating_add(get(), delta); }
  StoredCounter& operator-=(int delta) { return *this = engine::saturating_sub(get(), delta); }

 private:
  std::string_view literal_;
  const std::string* field_ = nullptr;
};

}  // namespace game
