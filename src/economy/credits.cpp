#include "economy/credits.hpp"

namespace game {

StoredCounter& credits_balance() {
  static StoredCounter balance{keys::TotalCredits};
  return balance;
}

}  // namespace game
