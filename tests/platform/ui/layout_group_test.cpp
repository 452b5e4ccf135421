// Children laid out in reading order by their own sizes.
#include "platform/ui/layout_group.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/ui_rect.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(LayoutGroup, FillsRowsLeftToRightAndWrapsAtItsWidth) {
  Engine e;
  auto& box = e.scene().create_object("Box");
  box.add_component<UiRect>().sizeDelta = {250, 100};
  auto& group = box.add_component<LayoutGroup>();
  group.spacing = 10;
  for (int i = 0; i < 3; ++i)
    e.scene().create_object("Item", &box).add_component<UiRect>().sizeDelta = {110, 30};
  e.step(kFrame);
  std::vector<Vec2> at;
  for (SceneObject* c : box.children()) at.push_back(c->get_component<UiRect>()->anchoredPosition);
  EXPECT_EQ(at, (std::vector<Vec2>{{0, 0}, {120, 0}, {0, -40}}));
}

}  // namespace
