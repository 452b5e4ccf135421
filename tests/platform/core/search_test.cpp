#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

class Animal : public Component {
  ENGINE_COMPONENT(Animal)
};

// A herd holding one animal; the animal or its herd is switched off in turn.
struct Herd : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  SceneObject& herd = s.create_object("Herd");
  SceneObject& bear = s.create_object("Bear", &herd);
  Animal& animal = bear.add_component<Animal>();
  Herd() { bear.set_tag("Enemy"); }
};

TEST_F(Herd, TagAndTypeSearchesSeeActiveObjectsAndPathsSeeAll) {
  struct Lookup {
    const char* what;
    std::function<bool(Herd&)> finds;
    bool seesInactive;
  };
  const std::vector<Lookup> lookups = {
      {"first with tag", [](Herd& t) { return t.s.find_with_tag("Enemy") == &t.bear; }, false},
      {"all with tag", [](Herd& t) { return t.s.find_all_with_tag("Enemy").size() == 1; }, false},
      {"count with tag", [](Herd& t) { return t.s.count_with_tag("Enemy") == 1; }, false},
      {"by name", [](Herd& t) { return t.s.find_by_name("Bear") == &t.bear; }, false},
      {"component in scene", [](Herd& t) { return t.s.find_component<Animal>() == &t.animal; },
       false},
      {"components in scene", [](Herd& t) { return t.s.find_components<Animal>().size() == 1; },
       false},
      {"component in children",
       [](Herd& t) { return t.herd.get_component_in_children<Animal>() == &t.animal; }, false},
      {"path from the root", [](Herd& t) { return t.s.find("Herd/Bear") == &t.bear; }, true},
      {"path from an object", [](Herd& t) { return t.herd.find("Bear") == &t.bear; }, true},
      {"child by name", [](Herd& t) { return t.herd.find_child("Bear") == &t.bear; }, true},
      {"child by index", [](Herd& t) { return t.herd.child(0) == &t.bear; }, true},
      {"component in parents",
       [](Herd& t) { return t.bear.get_component_in_parent<Animal>() == &t.animal; }, true},
      {"asked for inactive too",
       [](Herd& t) { return t.s.find_component<Animal>(true) == &t.animal; }, true},
  };
  for (SceneObject* off : {&bear, &herd}) {
    for (const Lookup& l : lookups) {
      SCOPED_TRACE(std::string(l.what) + ", " + off->name() + " off");
      EXPECT_TRUE(l.finds(*this));
      off->set_active(false);
      EXPECT_EQ(l.finds(*this), l.seesInactive);
      off->set_active(true);
    }
  }
}

}  // namespace

namespace {

// Tag searches read an index kept by tag changes and removals, in creation order.
TEST(TagIndex, FollowsRetaggingAndRemovalInCreationOrder) {
  Engine e;
  Scene& s = e.scene();
  SceneObject& a = s.create_object("A");
  SceneObject& b = s.create_object("B");
  SceneObject& c = s.create_object("C");
  for (SceneObject* o : {&c, &b}) o->set_tag("Enemy");
  EXPECT_EQ(s.find_all_with_tag("Enemy"), (std::vector<SceneObject*>{&b, &c}));
  a.set_tag("Enemy");  // the oldest comes first whenever it was tagged
  EXPECT_EQ(s.find_with_tag("Enemy"), &a);
  b.set_tag("");
  EXPECT_EQ(b.tag(), "Untagged");
  EXPECT_EQ(s.find_all_with_tag("Enemy"), (std::vector<SceneObject*>{&a, &c}));
  EXPECT_EQ(s.find_with_tag("Untagged"), &b);
  s.remove(a);
  e.step(1.0 / 60);
  EXPECT_EQ(s.find_all_with_tag("Enemy"), (std::vector<SceneObject*>{&c}));
  EXPECT_EQ(s.count_with_tag("Nobody"), 0u);
}

}  // namespace
