/*
 * Loads scenes and templates from JSON and checks the objects, field values, references and errors
 * that come out. Holder carries one field of each kind the tests need and notes whether its target
 * was resolved when it was created, while Loud counts its callbacks to show that a failed load ran
 * none. The tests go from whole scene files through failures and reloads to template copies,
 * clones and access to single fields. Templates live in a registry shared by the whole process, so
 * the tests that add some clear it at their end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "platform/core/engine.hpp"
#include "platform/data/field_access.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

using namespace engine;

namespace {

// A plain struct with its own field list, nested in Holder so that an error inside it has to be
// reported with the whole path, as in Holder.limits.most.
struct Limits {
  int most = 10;
  std::vector<std::string> names;
  void fields(Fields& f) { f("most", most)("names", names); }
};

// Its defaults matter: a field left out of the JSON keeps the value given here, and FieldAccess
// expects the 3 of count.
class Holder : public Component {
  ENGINE_COMPONENT(Holder)
 public:
  int count = 3;
  float speed = 1.5f;
  std::string label = "x";
  bool flag = false;
  Color tint;
  ObjectRef target;
  Ref<Holder> peer;
  std::vector<ObjectRef> points;
  Limits limits;
  std::vector<bool> allowed;  // packed bits, not references
  // What the references looked like when the object was created: all resolved.
  bool target_set_at_creation = false;
  // The one list that ties JSON names to members. Loading, get_field and set_field all go by these
  // names, so a member missing here would be an unknown field to them.
  void fields(Fields& f) override {
    f("count", count)("speed", speed)("label", label)("flag", flag)("tint", tint)("target", target)(
        "peer", peer)("points", points)("limits", limits)("allowed", allowed);
  }
  // Kept in a flag because a look at target after the load could not tell whether it was resolved
  // before this callback or after it.
  void on_created() override { target_set_at_creation = static_cast<bool>(target); }
};
ENGINE_REGISTER_COMPONENT(Holder);

Json parse(const char* text) { return Json::parse(text); }

int heard = 0;  // callbacks any Loud has had
// Every callback adds to the same counter, so a count of zero rules all six out at once.
class Loud : public Component {
  ENGINE_COMPONENT(Loud)
 public:
  void on_created() override { ++heard; }
  void on_enable() override { ++heard; }
  void on_start() override { ++heard; }
  void on_update() override { ++heard; }
  void on_disable() override { ++heard; }
  void on_removed() override { ++heard; }
};
ENGINE_REGISTER_COMPONENT(Loud);

// Manager comes first but points at objects described after it, so its references can be resolved
// only once those objects exist, and still before on_created runs.
TEST(SceneFile, LoadsObjectsComponentsFieldsAndReferencesBeforeCallbacks) {
  Engine e;
  load_scene_json(e.scene(), parse(R"({"objects": [
    {"name": "Manager", "tag": "Manager", "components": [
      {"type": "Holder", "count": 7, "speed": 2, "label": "hi", "flag": true, "tint": "#ff000080",
       "target": "Spawns/B", "peer": "Spawns/B", "points": ["Spawns/A", "Spawns/B"],
       "limits": {"most": 12, "names": ["Buffelo"]}}]},
    {"name": "Spawns", "position": [1, 2, 3], "children": [
      {"name": "A", "active": false},
      {"name": "B", "layer": "Water", "components": [{"type": "Holder", "enabled": false}]}]}
  ]})"),
                  "test.json");
  Scene& s = e.scene();
  auto* h = s.find("Manager")->get_component<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 7);
  EXPECT_FLOAT_EQ(h->speed, 2);
  EXPECT_EQ(h->label, "hi");
  EXPECT_TRUE(h->flag);
  // The last two digits of #ff000080 are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(h->target.get(), s.find("Spawns/B"));
  EXPECT_EQ(h->peer.get(), s.find("Spawns/B")->get_component<Holder>());
  EXPECT_EQ(h->points.size(), 2u);
  EXPECT_EQ(h->limits.most, 12);
  EXPECT_TRUE(h->target_set_at_creation);
  EXPECT_FALSE(s.find("Spawns/A")->active_self());
  // The file gives the layer by name; the object holds its number.
  EXPECT_EQ(s.find("Spawns/B")->layer(), 4);
  EXPECT_FALSE(s.find("Spawns/B")->get_component<Holder>()->enabled());
  EXPECT_EQ(s.find("Manager")->tag(), "Manager");
}

TEST(SceneFile, BadFilesNameTheFileObjectAndField) {
  struct Case {
    const char* text;
    const char* object;
    const char* field;
    const char* problem;
  };
  // A component is named by its place, components[0], while its type is unknown, and by its type
  // after that. A bad list element adds its index: in ["M", 3] the 3 is [1]. The object is empty
  // when the error comes before there is one to name, as with a missing template or a file without
  // objects.
  const Case cases[] = {
      {R"({"objects": [{"name": "M", "components": [{"type": "Nope"}]}]})", "M", "components[0]",
       "unknown component 'Nope'"},
      {R"({"objects": [{"name": "M", "components": [{"type": "Holder", "cont": 1}]}]})", "M",
       "Holder.cont", "unknown field"},
      {R"({"objects": [{"name": "M", "components": [{"type": "Holder", "count": "many"}]}]})", "M",
       "Holder.count", "expected an integer"},
      {R"({"objects": [{"name": "M", "components": [{"type": "Holder", "target": "Gone"}]}]})", "M",
       "Holder.target", "no object at 'Gone'"},
      {R"({"objects": [{"name": "M", "components": [{"type": "Holder", "limits": {"most": 1.5}}]}]})",
       "M", "Holder.limits.most", "expected an integer"},
      {R"({"objects": [{"name": "M", "components": [{"type": "Holder", "points": ["M", 3]}]}]})",
       "M", "Holder.points.[1]", "expected an object path"},
      {R"({"objects": [{"name": "M", "position": [1, 2]}]})", "M", "", "expected [x, y, z]"},
      {R"({"objects": [{"name": "M", "colour": 1}]})", "M", "colour", "unknown key"},
      {R"({"objects": [{"name": "M", "template": "missing"}]})", "", "template",
       "no template named 'missing'"},
      {R"({"things": []})", "", "objects", "expected {\"objects\": [...]}"},
  };
  for (const Case& c : cases) {
    Engine e;
    try {
      load_scene_json(e.scene(), parse(c.text), "bad.json");
      // Reached only when nothing was thrown; without it a bad file that loads would pass
      // unnoticed.
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const LoadError& err) {
      EXPECT_EQ(err.file(), "bad.json") << c.text;
      EXPECT_EQ(err.object(), c.object) << c.text;
      EXPECT_EQ(err.field(), c.field) << c.text;
      EXPECT_EQ(err.problem(), c.problem) << c.text;
    }
  }
}

// A file that fails part-way is all or nothing: what it made so far goes
// again, and not one of its components has heard a thing.
TEST(SceneFile, AFailedLoadLeavesNothingAndRunsNoCallbacks) {
  // The bad count sits in the last component of the child, so two Louds come before it in the
  // description and would be heard if callbacks ran as components were made.
  Templates::instance().add("BadCopy", parse(R"({"name": "Copy", "components": [{"type": "Loud"}],
    "children": [{"name": "Part", "components": [{"type": "Loud"}, {"type": "Holder", "count": "x"}]}]})"));
  struct Case {
    const char* text;  // a scene file; null: a copy of BadCopy under Keep
    const char* file;
    const char* object;
    const char* field;
  };
  // The failures are an unknown field in a later object, an unknown component in a child, and a
  // bad template reached from a scene file and by instantiate. In the template cases the error
  // names the template's file, and the path starts at the copy's own name, below Keep when it is
  // made there.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Loud"}]},
          {"name": "B", "components": [{"type": "Loud", "loudness": 1}]}]})",
       "bad.json", "B", "Loud.loudness"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Loud"}],
          "children": [{"name": "C", "components": [{"type": "Nope"}]}]}]})",
       "bad.json", "A/C", "components[0]"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Loud"}]},
          {"name": "T", "template": "BadCopy"}]})",
       "BadCopy.json", "Copy/Part", "Holder.count"},
      {nullptr, "BadCopy.json", "Keep/Copy/Part", "Holder.count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "copy of BadCopy");
    Engine e;
    SceneObject& keep = e.scene().create_object("Keep");
    heard = 0;
    try {
      if (c.text)
        load_scene_json(e.scene(), parse(c.text), "bad.json");
      else
        instantiate(e.scene(), TemplateRef{"BadCopy"}, {1, 2, 3}, identity_rotation(), &keep);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& err) {
      EXPECT_EQ(err.file(), c.file);
      EXPECT_EQ(err.object(), c.object);
      EXPECT_EQ(err.field(), c.field);
    }
    // A frame gives any component left behind the chance to start, update or be removed, which
    // would show in heard.
    e.step(1.0 / 60);
    EXPECT_EQ(heard, 0);
    // Only Keep, made before the load, may remain, and it must not have kept a half-made child.
    ASSERT_EQ(e.scene().objects().size(), 1u);
    EXPECT_EQ(keep.child_count(), 0);
  }
  Templates::instance().clear();
}

TEST(SceneFile, SyntaxErrorsAndMissingFilesAreLoadErrors) {
  const auto dir = std::filesystem::temp_directory_path() / "sh_scene_file_test";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "broken.json") << "{\"objects\": ["; }
  // A file cut short and one that is not there give the same exception type, so a caller needs one
  // handler for both.
  EXPECT_THROW(read_json_file(dir / "broken.json"), LoadError);
  EXPECT_THROW(read_json_file(dir / "absent.json"), LoadError);
  std::filesystem::remove_all(dir);
}

// The start reads the main scene's file beside its other work: the first load builds
// what was read then, a failed read fails that load, and a reload reads the file anew.
TEST(SceneFile, ALoaderGivenTheFileReadAheadBuildsItFirstAndRereadsOnReload) {
  const auto dir = std::filesystem::temp_directory_path() / "sh_scene_read_ahead_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "scene.json";
  const auto write = [&](const char* text) { std::ofstream(file) << text; };
  // Waited for, so that what is written next is not what it read.
  const auto read_ahead = [&] {
    // The async policy starts the read at once on its own thread. A deferred one would run only
    // when waited for or asked for its result.
    std::future<Json> read =
        std::async(std::launch::async, [file] { return read_json_file(file); });
    // Waiting does not rethrow: an error from the read stays in the future until its result is
    // taken, which is how the broken file below gets as far as load_scene.
    read.wait();
    return read;
  };
  Engine e;
  write(R"({"objects": [{"name": "Early"}]})");
  Scene::Loader loader = scene_file_loader(file, read_ahead());
  // Replaced before the first load, so finding Early there proves that the text read ahead was
  // used.
  write(R"({"objects": [{"name": "Later"}]})");
  e.load_scene(file.string(), loader);
  EXPECT_NE(e.scene().find("Early"), nullptr);
  // The same loader again: a future gives its result only once, so this load has to go back to the
  // file and finds Later.
  e.load_scene(file.string(), loader);
  EXPECT_EQ(e.scene().find("Early"), nullptr);
  EXPECT_NE(e.scene().find("Later"), nullptr);

  write(R"({"objects": [)");
  Scene::Loader broken = scene_file_loader(file, read_ahead());
  write(R"({"objects": [{"name": "Mended"}]})");
  // The file is already mended here, yet the load must fail, because the read ahead met the broken
  // text. The next load reads the file anew and succeeds.
  EXPECT_THROW(e.load_scene(file.string(), broken), LoadError);
  e.load_scene(file.string(), broken);
  EXPECT_NE(e.scene().find("Mended"), nullptr);
  std::filesystem::remove_all(dir);
}

// The paths in a template are relative to the copy: "Head" is the copy's own child and "." the
// copy itself. With two copies in the scene, a search by name alone could give both the same Head.
TEST(Templates, CopiesPointIntoTheCopyAndSurviveRemovalOfTheFirst) {
  Engine e;
  Templates::instance().add("Animal", parse(R"({"name": "Animal", "tag": "Enemy", "components": [
      {"type": "Holder", "target": "Head", "peer": "."}],
    "children": [{"name": "Head"}]})"));
  SceneObject& a = instantiate(e.scene(), TemplateRef{"Animal"}, {5, 0, 0}, identity_rotation());
  SceneObject& b = instantiate(e.scene(), TemplateRef{"Animal"}, {9, 0, 0}, identity_rotation());
  auto* ha = a.get_component<Holder>();
  auto* hb = b.get_component<Holder>();
  EXPECT_EQ(ha->target.get(), a.find("Head"));
  EXPECT_EQ(hb->target.get(), b.find("Head"));
  EXPECT_EQ(hb->peer.get(), hb);
  EXPECT_FLOAT_EQ(b.transform().position().x, 9);
  EXPECT_TRUE(hb->target_set_at_creation);
  // Removal takes full effect at the frame's end, hence the step before checking that the second
  // copy still has its target.
  e.scene().remove(a);
  e.step(1.0 / 60);
  EXPECT_EQ(e.scene().count_with_tag("Enemy"), 1u);
  EXPECT_TRUE(hb->target);

  hb->count = 42;
  // A clone takes the object as it is now, with the 42 set above and not the default 3, but its
  // target moves to its own Head.
  SceneObject& c = clone(b);
  EXPECT_EQ(c.get_component<Holder>()->count, 42);
  EXPECT_EQ(c.get_component<Holder>()->target.get(), c.find("Head"));
  Templates::instance().clear();
}

// Reading a missing field gives an empty result, while writing one throws, as does a value of the
// wrong type. The bits of a vector<bool> cannot be bound as bool references, so that list is
// checked both ways.
TEST(FieldAccess, ReadsAndWritesOneFieldByName) {
  Engine e;
  auto& h = e.scene().create_object("M").add_component<Holder>();
  EXPECT_EQ(get_field(h, "count"), Json(3));
  EXPECT_FALSE(get_field(h, "missing"));
  set_field(h, "limits", parse(R"({"most": 4, "names": []})"));
  EXPECT_EQ(h.limits.most, 4);
  set_field(h, "allowed", parse("[true, false, true]"));
  EXPECT_EQ(h.allowed, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(get_field(h, "allowed"), parse("[true, false, true]"));
  EXPECT_THROW(set_field(h, "count", "x"), FieldError);
  EXPECT_THROW(set_field(h, "missing", 1), FieldError);
}

}  // namespace
