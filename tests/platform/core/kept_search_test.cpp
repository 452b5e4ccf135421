/*
 * Checks that kept search results never differ from a search made at the same moment. The fixture
 * holds four kept answers: objects by tag, all components of a class, one component below an
 * object, and one on an object. expect_fresh() asks each of them and the matching plain search,
 * and runs after every change, so each change meets answers kept from the state before it.
 */
#include "platform/core/kept_search.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.hpp"
#include "platform/core/kept_component.hpp"

using namespace engine;

namespace {

class Hide : public Component {
  ENGINE_COMPONENT(Hide)
};

// Kept answers against fresh searches, after every kind of change that could
// move one: each must agree with a search made now.
struct Kept : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  SceneObject& herd = s.create_object("Herd");
  SceneObject& bear = s.create_object("Bear", &herd);
  SceneObject& fox = s.create_object("Fox");
  KeptTagSearch tagged;
  KeptSearch<std::vector<Hide*>> hides;
  KeptSearch<Hide*> in_children;
  KeptComponent<Hide> on_fox;
  Kept() {
    bear.set_tag("Enemy");
    bear.add_component<Hide>();
  }
  void expect_fresh() {
    EXPECT_EQ(tagged.get(s, "Enemy"), s.find_all_with_tag("Enemy"));
    // The lambda is the real search, for the kept answer to call when it has to look again. The
    // key is null here because the whole scene is searched.
    EXPECT_EQ(hides.get(s, nullptr, [&] { return s.find_components<Hide>(); }),
              s.find_components<Hide>());
    EXPECT_EQ(in_children.get(s, &herd, [&] { return herd.get_component_in_children<Hide>(); }),
              herd.get_component_in_children<Hide>());
    EXPECT_EQ(on_fox.get(fox), fox.get_component<Hide>());
  }
};

TEST_F(Kept, AnswersFollowEveryChangeASearchSees) {
  struct Change {
    const char* what;
    std::function<void(Kept&)> make;
  };
  // The changes build on each other, so their order matters: the fox needs its Hide before it
  // moves under the herd, and a removal is checked both when asked for and after the step that
  // carries it out.
  const Change changes[] = {
      {"retagged", [](Kept& t) { t.fox.set_tag("Enemy"); }},
      {"tag taken off", [](Kept& t) { t.bear.set_tag("Untagged"); }},
      {"tag back", [](Kept& t) { t.bear.set_tag("Enemy"); }},
      {"parent off", [](Kept& t) { t.herd.set_active(false); }},
      {"parent on", [](Kept& t) { t.herd.set_active(true); }},
      {"object off", [](Kept& t) { t.bear.set_active(false); }},
      {"object on", [](Kept& t) { t.bear.set_active(true); }},
      {"component added", [](Kept& t) { t.fox.add_component<Hide>(); }},
      {"moved under the herd", [](Kept& t) { t.fox.set_parent(&t.herd); }},
      {"component removed", [](Kept& t) { t.s.remove(*t.fox.get_component<Hide>()); }},
      {"removal done", [](Kept& t) { t.e.step(0.02); }},
      {"new tagged child",
       [](Kept& t) {
         SceneObject& cub = t.s.create_object("Cub", &t.herd);
         cub.set_tag("Enemy");
         cub.add_component<Hide>();
       }},
      {"object marked for removal", [](Kept& t) { t.s.remove(t.bear); }},
      {"object gone", [](Kept& t) { t.e.step(0.02); }},
  };
  // Fills the kept answers first; otherwise the first change would find nothing old to replace.
  expect_fresh();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make(*this);
    expect_fresh();
  }
}

TEST_F(Kept, ANewKeyIsSearchedAfresh) {
  fox.set_tag("Prey");
  EXPECT_EQ(tagged.get(s, "Enemy"), std::vector<SceneObject*>{&bear});
  EXPECT_EQ(tagged.get(s, "Prey"), std::vector<SceneObject*>{&fox});
  // The fox has no Hide and the herd has the bear's, so an answer kept for one key and given for
  // the other would show.
  EXPECT_EQ(in_children.get(s, &fox, [&] { return fox.get_component_in_children<Hide>(); }),
            nullptr);
  EXPECT_NE(in_children.get(s, &herd, [&] { return herd.get_component_in_children<Hide>(); }),
            nullptr);
}

}  // namespace
