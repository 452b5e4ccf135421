/*
 * Exercises an event list whose handlers are either an object with a member function or a
 * callable, removed by that pair or by the id that add returned. Handlers write into a journal, so
 * a test can compare exactly who was called and in what order. Changing the list from inside a
 * handler affects the next raise, not the one under way.
 */
#include "platform/core/event_list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Listener {
  Journal* journal;
  std::string name;
  void DeductHealth(int dmg) { journal->push_back(name + " " + std::to_string(dmg)); }
};

class Health : public Component {
  ENGINE_COMPONENT(Health)
 public:
  int health = 100;
  void DeductHealth(int dmg) { health -= dmg; }
};

TEST(EventListTest, CallsHandlersInOrderAddedAndRemovesByThePairOrTheId) {
  Journal j;
  EventList<int> event;
  event.raise(5);  // nobody listens: nothing happens
  Listener a{&j, "a"}, b{&j, "b"};
  event.add(a, &Listener::DeductHealth);
  const auto id = event.add([&](int d) { j.push_back("lambda " + std::to_string(d)); });
  event.add(b, &Listener::DeductHealth);
  event.add(a, &Listener::DeductHealth);  // twice: called twice
  event.raise(10);
  EXPECT_EQ(j, (Journal{"a 10", "lambda 10", "b 10", "a 10"}));
  j.clear();
  EXPECT_TRUE(event.remove(a, &Listener::DeductHealth));  // the last of the two
  EXPECT_TRUE(event.remove(id));
  EXPECT_FALSE(event.remove(id));
  // The first remove takes b off and the second finds nothing, so the pair together is false. That
  // leaves a single entry for a, as the raise below shows.
  EXPECT_FALSE(event.remove(b, &Listener::DeductHealth) &&
               event.remove(b, &Listener::DeductHealth));
  event.raise(3);
  EXPECT_EQ(j, (Journal{"a 3"}));
}

TEST(EventListTest, ARaiseInProgressUsesTheListAsItWasWhenItBegan) {
  struct Case {
    const char* change;
    Journal first, second;  // what the raise that changes the list calls, and the next one
  };
  const std::vector<Case> cases = {
      {"first removes second", {"first", "second"}, {"first"}},
      {"first adds third", {"first", "second"}, {"first", "second", "third"}},
      {"first removes itself", {"first", "second"}, {"second"}},
      {"first clears", {"first", "second"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Copied into a string so that the comparisons below look at the text and not at pointers.
    const std::string change = c.change;
    Journal j;
    EventList<> event;
    // Declared ahead because the first handler captures both ids by reference, and they are filled
    // in before the first raise.
    EventList<>::Id first, second;
    bool changed = false;
    auto note = [&j](const char* who) { return [&j, who] { j.push_back(who); }; };
    first = event.add([&] {
      j.push_back("first");
      // Makes the change on the first raise alone; on the second the handler just notes its call.
      if (std::exchange(changed, true)) return;
      if (change == "first removes second") event.remove(second);
      if (change == "first adds third") event.add(note("third"));
      if (change == "first removes itself") event.remove(first);
      if (change == "first clears") event.clear();
    });
    second = event.add(note("second"));
    event.raise();
    EXPECT_EQ(j, c.first);
    j.clear();
    event.raise();
    EXPECT_EQ(j, c.second);
  }
}

TEST(EventListTest, AComponentGoneWithoutUnsubscribingIsSkipped) {
  Engine e;
  Health& kept = e.scene().create_object("Kept").add_component<Health>();
  Health& gone = e.scene().create_object("Gone").add_component<Health>();
  EventList<int> event;
  // The component that goes is added first, so skipping it must not end the raise before the kept
  // one is reached.
  event.add(gone, &Health::DeductHealth);
  event.add(kept, &Health::DeductHealth);
  e.scene().remove(gone.object());
  e.step(1.0 / 60);
  event.raise(10);  // would write into the removed component
  EXPECT_EQ(kept.health, 90);
}

}  // namespace
