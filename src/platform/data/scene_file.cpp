/*
 * Builds scene objects from JSON descriptions and writes objects back as such descriptions. A file
 * is read up to a size limit and parsed up to a depth limit, then Builder works in two passes: it
 * creates the objects and components, queueing each component's fields, and reads the queued
 * fields once all objects exist, so a reference may point to an object described later. Both
 * passes run inside all_or_nothing(), which removes what was made when either throws. Failures in
 * the file's content surface as LoadError with the file, object and field.
 */
#include "platform/data/scene_file.hpp"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "platform/core/class_info.hpp"
#include "platform/core/layers.hpp"
#include "platform/data/templates.hpp"

namespace engine {

// Empty parts drop out of the message: with no object and no field it is just "FILE: PROBLEM". The
// base is built first, from strings that are moved into the members only afterwards.
LoadError::LoadError(std::string file, std::string object, std::string field, std::string problem)
    : std::runtime_error(file + (object.empty() ? "" : ": object '" + object + "'") +
                         (field.empty() ? "" : ": field '" + field + "'") + ": " + problem),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

namespace {

// Reads up to one byte past the limit, so /dev/zero or a huge file stops there.
std::string read_bounded(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.string(), {}, {}, "cannot be read");
  std::string text;
  char chunk[1 << 16];
  // A short last chunk makes read() fail but leaves gcount() above zero, so it is still appended:
  // 70000 bytes arrive as 65536 and then 4464.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxJsonFileBytes)
      throw LoadError(file.string(), {}, {},
                      "larger than " + std::to_string(kMaxJsonFileBytes >> 20) + " MB");
  }
  // End of file and a read error both end the loop; only the error sets bad().
  if (in.bad()) throw LoadError(file.string(), {}, {}, "cannot be read");
  return text;
}

// Thrown out of the parser's callback. It is not a Json::exception, so the depth limit gets its
// own message.
struct TooDeep {};

}  // namespace

Json read_json_file(const std::filesystem::path& file) {
  const std::string text = read_bounded(file);
  // Returning true keeps every parsed value; the callback is there only to stop the parse by
  // throwing.
  const auto limit_depth = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxJsonDepth) throw TooDeep{};
    return true;
  };
  // Json::out_of_range derives from Json::exception, so its handler has to stand before the
  // general one.
  try {
    return Json::parse(text, limit_depth);
  } catch (const TooDeep&) {
    throw LoadError(file.string(), {}, {},
                    "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const Json::out_of_range& e) {
    // A number such as 1e400.
    throw LoadError(file.string(), {}, {}, std::string("number out of range: ") + e.what());
  } catch (const Json::exception& e) {
    throw LoadError(file.string(), {}, {}, std::string("not valid JSON: ") + e.what());
  }
}

// With a root set, "/A/B" still searches the whole scene for "A/B", while "A/B" is looked for
// under the root.
SceneObject* PathRefs::resolve(std::string_view path) const {
  if (!path.empty() && path.front() == '/') return scene_.find(path.substr(1));
  if (root_) return root_->find(path);
  return scene_.find(path);
}

// The inverse of resolve(). With the root at "Yard/Car", the root itself gives ".", its grandchild
// gives "Wheel/Hub", and the object "Yard" outside it gives "/Yard".
std::string PathRefs::path_of(const SceneObject& object) const {
  if (root_) {
    if (&object == root_) return ".";
    if (object.is_descendant_of(*root_)) {
      std::string p = object.name();
      // Ends at the root only because the object is known to lie below it; otherwise the walk
      // would run past the topmost parent.
      for (const SceneObject* o = object.parent(); o != root_; o = o->parent())
        p = o->name() + "/" + p;
      return p;
    }
    return "/" + object.path();
  }
  return object.path();
}

namespace {

// A component waiting for its fields until every object of the file exists.
struct PendingFields {
  Component* component;
  // Points into the description and is no copy, so that Json must stay alive and in place until
  // apply_fields() has run.
  const Json* fields;
  const SceneObject* root;  // references resolve from here (null: the scene root)
  std::string object_path;
  std::string file;  // the scene or template file the fields are in
};

// Templates copying templates; past this a file copies itself, directly or not.
constexpr int kMaxTemplateDepth = 32;

// Makes objects first and reads component fields later: call object() or copy() as often as
// needed, then apply_fields() once. Until then components hold their initial field values.
class Builder {
 public:
  Builder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

  // Makes one object and, by recursion, its children. A null parent puts it at the top of the
  // scene; root is where the references of its components resolve from, null meaning the scene
  // root.
  SceneObject& object(const Json& d, SceneObject* parent, const SceneObject* root) {
    if (!d.is_object()) fail(parent ? parent->path() : "", {}, "expected an object description");
    SceneObject* made = nullptr;
    if (auto t = d.find("template"); t != d.end()) {
      made = &from_template(*t, parent, d);
    } else {
      made = &scene_.create_object(name_of(d, parent), parent);
    }
    SceneObject& o = *made;
    // A template's own root references resolve from its copy.
    const SceneObject* refs_root = d.contains("template") ? &o : root;
    // Runs after a template has been copied, so the keys given here override the template's
    // values. Components and children are added to those the template brought; they do not replace
    // them.
    apply_header(o, d);
    if (auto c = d.find("components"); c != d.end()) components(o, *c, refs_root);
    if (auto ch = d.find("children"); ch != d.end()) {
      if (!ch->is_array()) fail(o.path(), "children", "expected a list");
      for (const Json& child : *ch) object(child, &o, refs_root);
    }
    return o;
  }

  // Reads the queued fields in the order the components were made. A field missing from the JSON
  // keeps its value; a key that no field took is an error.
  void apply_fields() {
    for (const PendingFields& p : pending_) {
      PathRefs refs(scene_, p.root);
      Fields f = Fields::reader(*p.fields, refs);
      try {
        p.component->fields(f);
      } catch (const FieldError& e) {
        throw LoadError(p.file, p.object_path,
                        std::string(p.component->type_name()) + "." + e.field(), e.problem());
      }
      // These two keys were already used by components(), so they are not fields the class has to
      // declare.
      if (auto unknown = f.unknown_keys({"type", "enabled"}); !unknown.empty())
        throw LoadError(p.file, p.object_path,
                        std::string(p.component->type_name()) + "." + unknown.front(),
                        "unknown field");
    }
    pending_.clear();
  }

  // Builds a description as a copy: its null-root references resolve from the copy.
  SceneObject& copy(const Json& desc, SceneObject* parent) {
    // Entries before this index belong to objects outside the copy and keep their root. Entries
    // from a template nested in this one already have their own copy as root, so only the null
    // ones are set.
    const std::size_t first = pending_.size();
    SceneObject& o = object(desc, parent, nullptr);
    for (std::size_t i = first; i < pending_.size(); ++i)
      if (!pending_[i].root) pending_[i].root = &o;
    return o;
  }

  [[noreturn]] void fail(const std::string& object, const std::string& field,
                         const std::string& problem) const {
    throw LoadError(file_, object, field, problem);
  }

 private:
  std::string name_of(const Json& d, SceneObject* parent) const {
    auto n = d.find("name");
    if (n == d.end()) return "Object";
    if (!n->is_string()) fail(parent ? parent->path() : "", "name", "expected a text");
    return n->get<std::string>();
  }

  SceneObject& from_template(const Json& t, SceneObject* parent, const Json& d) {
    if (!t.is_string()) fail(parent ? parent->path() : "", "template", "expected a template name");
    const std::string name = t.get<std::string>();
    if (!Templates::instance().exists(name))
      fail(parent ? parent->path() + "/" : "", "template", "no template named '" + name + "'");
    // The outermost builder has depth 0 and each template adds one, so 32 templates may nest and
    // the 33rd fails. Without the limit a template that copies itself would recurse until the
    // stack ran out.
    if (template_depth_ >= kMaxTemplateDepth)
      fail(parent ? parent->path() + "/" : "", "template",
           "templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " at '" + name +
               "' (does it copy itself?)");
    const Json& desc = Templates::instance().get(name);
    // The inner builder carries the template's file name, so an error in the template names that
    // file and not the one using it.
    Builder inner(scene_, (Templates::instance().folder() / (name + ".json")).string(),
                  template_depth_ + 1);
    // Lends the queue to the inner builder and takes it back, so the template's fields join the
    // same list and wait for the outermost apply_fields().
    inner.pending_.swap(pending_);
    SceneObject& o = inner.copy(desc, parent);
    inner.pending_.swap(pending_);
    if (d.contains("name")) o.set_name(name_of(d, parent));
    o.set_template_name(name);
    return o;
  }

  void apply_header(SceneObject& o, const Json& d) {
    static const char* known[] = {"name",     "tag",   "layer",      "active",   "position",
                                  "rotation", "scale", "components", "children", "template"};
    // Every key is checked before any is applied, so a misspelt one is reported and not ignored.
    // The list also holds keys handled elsewhere, such as "children".
    for (auto it = d.begin(); it != d.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok |= it.key() == k;
      if (!ok) fail(o.path(), it.key(), "unknown key");
    }
    // The codecs require a context, though no header value is a reference.
    PathRefs refs(scene_);
    try {
      if (auto v = d.find("tag"); v != d.end()) {
        std::string tag;
        Codec<std::string>::read(*v, tag, refs);
        o.set_tag(tag);
      }
      if (auto v = d.find("layer"); v != d.end()) o.set_layer(layer_of(*v));
      if (auto v = d.find("position"); v != d.end()) {
        Vec3 p;
        Codec<Vec3>::read(*v, p, refs);
        o.transform().set_local_position(p);
      }
      if (auto v = d.find("rotation"); v != d.end()) {
        Quat q;
        Codec<Quat>::read(*v, q, refs);
        o.transform().set_local_rotation(q);
      }
      if (auto v = d.find("scale"); v != d.end()) {
        Vec3 s;
        Codec<Vec3>::read(*v, s, refs);
        o.transform().set_local_scale(s);
      }
      if (auto v = d.find("active"); v != d.end()) {
        bool a = true;
        Codec<bool>::read(*v, a, refs);
        o.set_active(a);
      }
    } catch (const FieldError& e) {
      fail(o.path(), e.field(), e.problem());
    }
  }

  // Takes an integer from 0 to 31 or a layer name. 5 gives 5; 32, -1 and 3.0 (a real, not an
  // integer) all fall through to the last error.
  int layer_of(const Json& v) const {
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < 32)
      return v.get<int>();
    if (v.is_string()) {
      const int l = Layers::instance().layer(v.get<std::string>());
      if (l >= 0) return l;
      throw FieldError("layer", "no layer named '" + v.get<std::string>() + "'");
    }
    throw FieldError("layer", "expected a layer number 0-31 or a layer name");
  }

  void components(SceneObject& o, const Json& list, const SceneObject* root) {
    if (!list.is_array()) fail(o.path(), "components", "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& c = list[i];
      const std::string where = "components[" + std::to_string(i) + "]";
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        fail(o.path(), where, "expected {\"type\": NAME, fields...}");
      const std::string type = c["type"].get<std::string>();
      const ClassInfo* info = ComponentRegistry::instance().find(type);
      // A class may be registered without a way to create it; it is refused like an unknown one.
      if (!info || !info->create) fail(o.path(), where, "unknown component '" + type + "'");
      Component& made = o.add_component(info->create());
      if (auto e = c.find("enabled"); e != c.end()) {
        if (!e->is_boolean()) fail(o.path(), type + ".enabled", "expected true or false");
        made.set_enabled(e->get<bool>());
      }
      // Only queued here: a field may refer to an object or component that is not made yet. The
      // path and file are stored for error messages.
      pending_.push_back({&made, &c, root, o.path(), file_});
    }
  }

  Builder(Scene& scene, std::string file, int depth)
      : scene_(scene), file_(std::move(file)), template_depth_(depth) {}

  Scene& scene_;
  std::string file_;
  std::vector<PendingFields> pending_;
  int template_depth_ = 0;
};

// Builds inside a batch; when building fails, what it made goes again before
// the batch closes, so no component of a broken file ever runs.
template <class F>
void all_or_nothing(Scene& scene, F&& build) {
  // Opened before anything is made and closed on leaving the function, thus after the handler
  // below has discarded the objects.
  Scene::Batch batch(scene);
  // The objects made by build() are those added to the scene's list from this position on.
  const std::size_t before = scene.objects().size();
  try {
    build();
  } catch (...) {
    scene.discard_since(before);
    throw;
  }
}

}  // namespace

void load_scene_json(Scene& scene, const Json& description, const std::string& file) {
  if (!description.is_object() || !description.contains("objects") ||
      !description["objects"].is_array())
    throw LoadError(file, {}, "objects", "expected {\"objects\": [...]}");
  all_or_nothing(scene, [&] {
    Builder b(scene, file);
    for (const Json& o : description["objects"]) b.object(o, nullptr, nullptr);
    // Inside the batch and after the last object, so the first object may refer to the last, and a
    // bad field still undoes the whole load.
    b.apply_fields();
  });
}

void load_scene_file(Scene& scene, const std::filesystem::path& file) {
  // The file is read and parsed before the scene is touched, so an unreadable one changes nothing.
  load_scene_json(scene, read_json_file(file), file.string());
}

Scene::Loader scene_file_loader(std::filesystem::path file) {
  // Reads the file anew at each call, so a reload picks up changes made on disk.
  return [file](Scene& scene) { load_scene_file(scene, file); };
}

Scene::Loader scene_file_loader(std::filesystem::path file, std::future<Json> read_ahead) {
  // Shared: a loader is copied. A future gone through once, read or thrown, is no longer valid.
  auto first = std::make_shared<std::future<Json>>(std::move(read_ahead));
  return [file = std::move(file), first](Scene& scene) {
    // The first call takes the result read ahead, waiting for it if need be, and passes on an
    // error from that read. Later calls, through any copy of the loader, read the file.
    if (!first->valid()) return load_scene_file(scene, file);
    load_scene_json(scene, first->get(), file.string());
  };
}

SceneObject& build_object(Scene& scene, const Json& description, SceneObject* parent,
                          const std::string& file) {
  SceneObject* made = nullptr;
  all_or_nothing(scene, [&] {
    Builder b(scene, file);
    // copy(), unlike a plain object(), makes relative references resolve from the new object, so a
    // description can be built many times and each result refers to its own parts.
    made = &b.copy(description, parent);
    b.apply_fields();
  });
  // Reached only on success, as all_or_nothing() rethrows; made is therefore set.
  return *made;
}

Json describe_object(const SceneObject& object) {
  // References inside the object are written relative to it and those leading outside with a
  // leading "/". Read back through copy(), the former point into the copy and the latter at the
  // same outside objects.
  PathRefs refs(object.scene(), &object);
  std::function<Json(const SceneObject&)> describe = [&](const SceneObject& o) {
    Json d = Json::object();
    PathRefs none(o.scene());
    d["name"] = o.name();
    // Tag, layer, active and enabled are written only when they differ from the defaults. No
    // "template" key is written: an object made from a template is described in full.
    if (o.tag() != "Untagged") d["tag"] = o.tag();
    if (o.layer() != 0) d["layer"] = o.layer();
    if (!o.active_self()) d["active"] = false;
    // Local values, so a copy keeps the same placement relative to whatever parent it is given.
    d["position"] = Codec<Vec3>::write(o.transform().local_position(), none);
    d["rotation"] = Codec<Quat>::write(o.transform().local_rotation(), none);
    d["scale"] = Codec<Vec3>::write(o.transform().local_scale(), none);
    Json comps = Json::array();
    for (auto& c : o.components()) {
      if (!ComponentRegistry::instance().find(c->type_name())) continue;  // made in code only
      Json cj = Json::object();
      Fields f = Fields::writer(cj, refs);
      c->fields(f);
      // Set after the fields, so the class name stands even if a field is also called "type".
      cj["type"] = std::string(c->type_name());
      if (!c->enabled()) cj["enabled"] = false;
      comps.push_back(std::move(cj));
    }
    d["components"] = std::move(comps);
    Json kids = Json::array();
    for (const SceneObject* child : o.children())
      if (!child->marked_for_removal()) kids.push_back(describe(*child));
    d["children"] = std::move(kids);
    return d;
  };
  return describe(object);
}

}  // namespace engine
