// The game's rifle templates as the kit's firers see them.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/layers.hpp"
#include "platform/data/templates.hpp"
#include "platform/kits/kit_layers.hpp"
#include "platform/kits/raycast_firer.hpp"

namespace {

using namespace engine;

// Compares the whole mask, not one bit, so an extra layer fails just as a missing one does. The
// templates come from the source tree's asset folder, and the rifle's name in each message tells
// which one failed.
TEST(RifleTemplates, TheirFirersSeeTheBirdsLayerOnly) {
  Engine e;
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  for (const char* rifle : {"SniperRifle", "SemiAutoRifle"}) {
    auto* f =
        instantiate(e.scene(), TemplateRef{rifle}).get_component_in_children<RayCastFirer>(true);
    ASSERT_TRUE(f) << rifle;
    EXPECT_EQ(static_cast<LayerMask>(f->layerMask), Layers::bit(kits::kBirdLayer)) << rifle;
  }
}

}  // namespace
