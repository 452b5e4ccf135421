#pragma once
// The stored credits balance as the shop reads and spends it; the same key the
// game manager's TotalCredits uses.
#include "economy/stored_keys.hpp"

namespace game {

StoredCounter& credits_balance();

}  // namespace game
