/*
 * Keeps settings in an ordered map whose values are either an int or a string. The outermost begin
 * copies the whole map into saved_; a commit discards that copy, and a rollback moves it back.
 */
#include "platform/store/memory_store.hpp"

namespace engine {

int MemoryStore::get_int(std::string_view key, int default_value) {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  // The variant has only two kinds, so a value that is no int must be text and std::get cannot
  // throw.
  const std::string& text = std::get<std::string>(it->second);
  const std::optional<int> value = int_from_text(text);
  warnings_.warn(key, "the text \"" + text + "\"", value);
  return value.value_or(default_value);
}

std::optional<std::string> MemoryStore::get_text(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  const std::string* value = std::get_if<std::string>(&it->second);
  if (!value) return std::nullopt;
  return *value;
}

void MemoryStore::set_int(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  note_change();
}

void MemoryStore::set_text(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  note_change();
}

bool MemoryStore::has_key(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryStore::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  note_change();
}

bool MemoryStore::keep_changes() {
  saved_.reset();
  return true;
}

void MemoryStore::drop_changes() {
  // Readers may have seen values written since the snapshot, so the revision rises again after
  // they are undone.
  if (saved_) values_ = std::move(*saved_);
  saved_.reset();
  note_change();
}

}  // namespace engine
