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

namespace {

// Searches the scene on its way out, as a manager counting what is left does.
class Counter : public Component {
  ENGINE_COMPONENT(Counter)
 public:
  std::size_t seen = 0;
  void on_disable() override { seen = scene().find_components<Animal>(true).size(); }
};

// Type searches read a list per type kept by components coming and going, in
// object order, and an activity flag kept by switches and moves between parents.
TEST(TypeIndex, FollowsComponentsAndParentsInObjectOrder) {
  Engine e;
  Scene& s = e.scene();
  SceneObject& a = s.create_object("A");
  SceneObject& b = s.create_object("B");
  Animal& late = b.add_component<Animal>();
  Animal& early = a.add_component<Animal>();  // added later, on the older object
  EXPECT_EQ(s.find_components<Animal>(), (std::vector<Animal*>{&early, &late}));
  s.remove(early);
  EXPECT_EQ(s.find_component<Animal>(), &late) << "gone at once, freed at the frame's end";
  b.add_component<Counter>();
  s.remove(b);
  e.step(1.0 / 60);
  EXPECT_TRUE(s.find_components<Animal>(true).empty());
  EXPECT_EQ(a.get_component<Animal>(), nullptr);

  SceneObject& herd = s.create_object("Herd");
  SceneObject& pack = s.create_object("Pack", &herd);
  SceneObject& wolf = s.create_object("Wolf");
  Animal& animal = wolf.add_component<Animal>();
  herd.set_active(false);
  wolf.set_parent(&pack);
  EXPECT_FALSE(wolf.active_in_hierarchy());
  EXPECT_EQ(s.find_component<Animal>(), nullptr);
  pack.set_active(false);
  herd.set_active(true);
  EXPECT_FALSE(wolf.active_in_hierarchy()) << "its own parent is still off";
  pack.set_active(true);
  EXPECT_EQ(s.find_component<Animal>(), &animal);
  herd.set_active(false);
  wolf.set_parent(nullptr);
  EXPECT_TRUE(wolf.active_in_hierarchy());
  EXPECT_EQ(s.create_object("Cub", &herd).active_in_hierarchy(), false);
}

}  // namespace

namespace {

// Searched for by an interface that each class carries in its own place.
struct Hears {
  virtual ~Hears() = default;
  virtual int ear() const = 0;
};
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {};
};
class Deer : public Component, public Hears {
  ENGINE_COMPONENT(Deer)
 public:
  int ear() const override { return 1; }
};
class Boar : public Component, public Padding, public Hears {
  ENGINE_COMPONENT(Boar)
 public:
  int ear() const override { return 2; }
};

// A remade list casts once a class: every copy of a class, however many, is found
// as the searched type at its own place, and classes without it stay out.
TEST(TypeIndex, FindsAnInterfaceAtEachClassesOwnPlaceAcrossRemakes) {
  Engine e;
  Scene& s = e.scene();
  std::vector<Hears*> expected;
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = s.create_object("Herd" + std::to_string(i));
    expected.push_back(&o.add_component<Deer>());
    o.add_component<Animal>();
    expected.push_back(&o.add_component<Boar>());
    EXPECT_EQ(s.find_components<Hears>(), expected) << "remade after copy " << i;
  }
  std::vector<int> ears;
  for (Hears* h : s.find_components<Hears>()) ears.push_back(h->ear());
  EXPECT_EQ(ears, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(s.find_components<Animal>().size(), 3u);
}

}  // namespace
