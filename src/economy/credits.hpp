#pragma once
// The stored credits balance, held once: the shop reads and spends it, the
// adverts pay into it, and the game manager's TotalCredits is this same holder.
#include "economy/stored_keys.hpp"

namespace game {

extern StoredCounter stored_credits;
inline StoredCounter& credits_balance() { return stored_credits; }

}  // namespace game
