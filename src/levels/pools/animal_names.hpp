/*
 * Gives every animal name a single spelling as a compile-time constant and lists them all in one
 * array. Pools are looked up by exact text, so a spelling changed here must also change in the
 * scene's pool names.
 */
#pragma once
// The sixteen animals: they name the pools, fill the level lists and the
// player's own list.
#include <array>
#include <string_view>

namespace game::animals {

inline constexpr std::string_view Buffelo = "Buffelo";
inline constexpr std::string_view Cheetah = "Cheetah";
inline constexpr std::string_view Gazelle = "Gazelle";
inline constexpr std::string_view Gorilla = "Gorilla";
inline constexpr std::string_view Hyena = "Hyena";
inline constexpr std::string_view Tiger = "Tiger";
inline constexpr std::string_view Bear = "Bear";
inline constexpr std::string_view Fox = "Fox";
inline constexpr std::string_view Elephant = "Elephant";
inline constexpr std::string_view Frog = "Frog";
inline constexpr std::string_view Lion = "Lion";
inline constexpr std::string_view Rat = "Rat";
inline constexpr std::string_view Rhino = "Rhino";
inline constexpr std::string_view Stag = "Stag";
inline constexpr std::string_view Wolf = "Wolf";
inline constexpr std::string_view Gasterias = "Gasterias";

// The size is written out: a seventeenth entry fails to compile until it is raised, while removing
// one without lowering it leaves an empty name at the end.
inline constexpr std::array<std::string_view, 16> kAll = {
    Buffelo,  Cheetah, Gazelle, Gorilla, Hyena, Tiger, Bear, Fox,
    Elephant, Frog,    Lion,    Rat,     Rhino, Stag,  Wolf, Gasterias};

}  // namespace game::animals
