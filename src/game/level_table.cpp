/*
 * Builds the table of hunt levels once and serves rows from it by level number. Rows are
 * positional, so a row's place alone decides its level and inserting one renumbers those after it.
 * SniperManager copies each row's animal list into its level record at start-up.
 */
#include "game/level_table.hpp"

#include "levels/pools/animal_names.hpp"

namespace game {

namespace {

using namespace animals;

std::vector<std::string> names(std::initializer_list<std::string_view> list) {
  return {list.begin(), list.end()};
}

// Takes the list by value, so extending l10 into l11 leaves l10 intact for its own row.
std::vector<std::string> then(std::vector<std::string> list, std::string_view more) {
  list.emplace_back(more);
  return list;
}

std::vector<LevelRow> build() {
  const auto l10 = names({Buffelo, Cheetah, Gazelle, Gorilla, Hyena, Tiger, Bear, Fox, Elephant,
                          Frog, Lion, Gasterias});
  const auto l11 = then(l10, Rhino);
  const auto l12 = then(l11, Stag);
  const auto l13 = then(l12, Wolf);
  // Written out rather than derived from l13: it has Rat where l13 has Gasterias. Levels 14 and 15
  // share it, while level 16 goes back to l13.
  const auto l14 = names({Buffelo, Cheetah, Gazelle, Gorilla, Hyena, Tiger, Bear, Fox, Elephant,
                          Frog, Lion, Rat, Rhino, Stag, Wolf});
  return {
      {10, 10, names({Buffelo, Cheetah, Gazelle})},
      {15, 12, names({Buffelo, Bear, Fox, Gorilla})},
      {20, 16, names({Wolf, Fox, Buffelo, Stag, Tiger})},
      {25, 18, names({Buffelo, Bear, Fox, Gasterias, Stag, Rhino})},
      {30, 20, names({Wolf, Fox, Buffelo, Stag, Tiger, Rat, Hyena})},
      {35, 23, names({Wolf, Fox, Buffelo, Stag, Tiger, Gasterias, Hyena, Bear})},
      {40, 25, names({Wolf, Fox, Buffelo, Stag, Tiger, Gasterias, Hyena, Bear, Lion})},
      {45, 30, names({Wolf, Fox, Buffelo, Lion, Tiger, Rhino, Hyena, Hyena, Bear, Gazelle})},
      {50, 30,
       names({Wolf, Fox, Elephant, Bear, Tiger, Rhino, Buffelo, Cheetah, Gazelle, Gorilla, Hyena})},
      {60, 32, l10},
      {70, 36, l11},
      {75, 38, l12},
      {80, 40, l13},
      {85, 43, l14},
      {90, 45, l14},
      {100, 50, l13},
  };
}

}  // namespace

// Built on the first call and kept for the rest of the run, so references to rows stay valid.
const std::vector<LevelRow>& level_table() {
  static const std::vector<LevelRow> table = build();
  return table;
}

// Level 1 reads index 0 and level 16 index 15. Level 0 becomes -1, which the cast turns into a
// huge index, so at() throws for it just as it does for 17.
const LevelRow& level_row(int level) {
  return level_table().at(static_cast<std::size_t>(level - 1));
}

}  // namespace game
