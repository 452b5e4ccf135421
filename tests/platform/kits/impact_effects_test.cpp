/*
 * Checks that a hit places the effect belonging to the struck material, as a child of the struck
 * object, and that the effect goes away by itself. The fixture registers two templates by name,
 * and library() builds a tagged object whose ImpactEffects refers to them. A test has to call
 * library() before find() can return anything; the last test leaves it out on purpose.
 */
#include "platform/kits/impact_effects.hpp"

#include "kits_fixture.hpp"
#include "platform/data/templates.hpp"

namespace engine {
namespace {

struct ImpactTest : kits_test::Range {
  ImpactTest() {
    Templates::instance().add("Puff", Json{{"name", "Puff"}});
    Templates::instance().add("Splash", Json{{"name", "Splash"}});
  }
  ImpactEffects& library() {
    auto& o = s.create_object("Impacts");
    o.set_tag(ImpactEffects::kTag);
    auto& lib = o.add_component<ImpactEffects>();
    lib.effects = {{13, {"Splash"}}};
    lib.defaultEffect = {"Puff"};
    return lib;
  }
};

TEST_F(ImpactTest, PlacesTheMaterialsEffectAndTheDefaultForAnUnknownId) {
  library();
  auto& wall = box("Wall", {0, 0, 5});
  // Only 13 has an entry of its own; 0 and 99 both fall back to the default.
  for (auto [material, name] : {std::pair{13, "Splash"}, {0, "Puff"}, {99, "Puff"}}) {
    ImpactEffects* lib = ImpactEffects::find(s);
    ASSERT_TRUE(lib);
    SceneObject* fx = lib->impact(&wall, {0, 0, 4.5f}, {0, 0, -1}, material);
    ASSERT_TRUE(fx) << material;
    EXPECT_EQ(fx->name(), name);
    EXPECT_EQ(fx->parent(), &wall);
    EXPECT_NEAR(fx->transform().position().z, 4.5f, 1e-4);
  }
  run(4);
  EXPECT_EQ(wall.child_count(), 0);  // gone after their lifetime
}

TEST_F(ImpactTest, WithoutALibraryHitsPlaceNothingAndOneWarningIsLogged) {
  EXPECT_EQ(ImpactEffects::find(s), nullptr);
  // Asked twice on purpose: both calls return null, yet the warning must appear once.
  EXPECT_EQ(ImpactEffects::find(s), nullptr);
  int warnings = 0;
  for (const auto& l : Log::instance().lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace engine
