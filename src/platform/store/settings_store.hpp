#pragma once
// What the game remembers between runs: integers and texts by key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Integers and texts share one key space: a key holds one value, and writing
// either kind over the other replaces it. get_text of an integer behaves as if
// the key were absent; get_int of a text holding a whole number reads that
// number (saturated to int), with a warning, so a hand-edited or foreign file
// never reads as 0 and then has the 0 written back.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int get_int(std::string_view key, int default_value = 0) = 0;
  virtual std::optional<std::string> get_text(std::string_view key) = 0;
  virtual void set_int(std::string_view key, int value) = 0;
  virtual void set_text(std::string_view key, std::string_view value) = 0;
  virtual bool has_key(std::string_view key) = 0;
  virtual void delete_key(std::string_view key) = 0;

  // Every write is already safe from a killed process; flush also makes it
  // safe from a lost machine and keeps the file small.
  virtual void flush() = 0;

  // Rises with every change to any store's values (and with a store installed),
  // so a label can tell cheaply that nothing it shows can have changed.
  static std::uint64_t revision() { return revision_; }
  static void note_change() { ++revision_; }

  // Writes between begin and commit land together or not at all, so a kill or
  // a failed write between them leaves every value as it was. A begin inside
  // another joins it: only the outermost commit keeps anything, and a rollback
  // anywhere drops the whole. commit returns false, keeping nothing, when a
  // write inside failed. Use StoreTransaction rather than these three.
  void begin();
  bool commit();
  void rollback();

 protected:
  bool in_transaction() const { return depth_ > 0; }
  // A write inside the transaction failed: the whole will be dropped.
  void spoil_transaction() { spoiled_ |= in_transaction(); }
  bool transaction_spoiled() const { return spoiled_; }

  // The outermost begin, commit and rollback; keep_changes returns false when
  // nothing could be kept (the changes are dropped then).
  virtual void open_changes() = 0;
  virtual bool keep_changes() = 0;
  virtual void drop_changes() = 0;

 private:
  static inline std::uint64_t revision_ = 0;
  int depth_ = 0;
  bool spoiled_ = false;
};

}  // namespace engine
