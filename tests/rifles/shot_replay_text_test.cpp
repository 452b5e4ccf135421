/*
 * Builds shot records by hand and compares the whole replay text, line breaks included.
 */
#include "rifles/shot_replay_text.hpp"

#include <gtest/gtest.h>

namespace {

// The shot starts at the origin and points along z, so end reads directly as drift in x, height in
// y and distance in z, in metres. A target name is set only when there is a zone.
engine::ShotRecord shot(bool hit, const char* zone, const char* struck, engine::Vec3 end) {
  engine::ShotRecord r;
  r.begin({0, 0, 0}, {0, 0, 1});
  r.hit = hit;
  r.zone = zone;
  r.struck = struck;
  r.target = *zone ? "Stag" : "";
  r.finish(end, 0.1234f);
  return r;
}

TEST(ShotReplayText, NamesWhatWasStruckAndGivesTheFiguresWithTheirSides) {
  struct Case {
    engine::ShotRecord shot;
    const char* text;
  };
  // Height -0.076 m reads as a drop of 7.6 cm, and a rise of 0.5 m as -50.0. A drift of 0.0001 m
  // rounds to 0.0 cm and then names no side.
  const Case cases[] = {
      {shot(true, "Hit_Head", "Head", {0.02f, -0.076f, 100}),
       "Hit: Head of Stag\nDistance: 100.0 m\nDrop: 7.6 cm\nWind drift: 2.0 cm right\n"
       "Time of flight: 0.123 s"},
      {shot(true, "Hit_Body", "Body", {-0.031f, -0.1f, 80}),
       "Hit: Body of Stag\nDistance: 80.0 m\nDrop: 10.0 cm\nWind drift: 3.1 cm left\n"
       "Time of flight: 0.123 s"},
      {shot(true, "", "Rock", {0.0001f, -0.0002f, 50}),
       "Hit: Rock\nDistance: 50.0 m\nDrop: 0.0 cm\nWind drift: 0.0 cm\nTime of flight: 0.123 s"},
      {shot(false, "", "", {0, 0.5f, 300}),
       "Missed\nDistance: 300.0 m\nDrop: -50.0 cm\nWind drift: 0.0 cm\nTime of flight: 0.123 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::shot_replay_text(c.shot), c.text);
}

}  // namespace
