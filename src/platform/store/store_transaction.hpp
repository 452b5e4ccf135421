#pragma once
// Several stored values that belong together, changed at once: what was
// written is kept only by commit(), and dropped if the scope ends first.
#include <utility>

#include "platform/store/settings_store.hpp"

namespace engine {

class StoreTransaction {
 public:
  explicit StoreTransaction(SettingsStore& store) : store_(&store) { store_->begin(); }
  ~StoreTransaction() {
    if (store_) store_->rollback();
  }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  // False when nothing was kept (a write inside failed, or the commit did).
  bool commit() {
    SettingsStore* store = std::exchange(store_, nullptr);
    return store && store->commit();
  }

 private:
  SettingsStore* store_;
};

}  // namespace engine
