#include "economy/credits.hpp"

namespace game {

// Constant-initialised, so it is ready before any static initialiser reads it.
constinit StoredCounter stored_credits{keys::TotalCredits};

}  // namespace game
