#pragma once
// Field reflection. Each component class declares its serialised fields once:
//
//   void fields(engine::Fields& f) override { f("TimeSpawn", TimeSpawn)("offset", offset); }
//
// The same declaration reads scene and template files, copies templates, and
// lets scenarios read and write a field by name. Values travel as JSON.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

using Json = nlohmann::json;

// A field that could not be read: which field (dotted through records) and what was expected.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string field, std::string problem)
      : std::runtime_error(field.empty() ? problem : field + ": " + problem),
        field_(std::move(field)),
        problem_(std::move(problem)) {}
  const std::string& field() const { return field_; }
  const std::string& problem() const { return problem_; }
  FieldError within(std::string_view outer) const {
    return FieldError(field_.empty() ? std::string(outer) : std::string(outer) + "." + field_,
                      problem_);
  }

 private:
  std::string field_, problem_;
};

// How references are written and found. "/A/B" is a path from the scene root;
// any other path is relative to the context's root ("." is the root itself).
class RefContext {
 public:
  virtual ~RefContext() = default;
  virtual SceneObject* resolve(std::string_view path) const = 0;
  virtual std::string path_of(const SceneObject& object) const = 0;
};

// A reference to a template by name (assets/templates/NAME.json).
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

template <class T, class Enable = void>
struct Codec;

class Fields {
 public:
  enum class Mode { Read, Write };
  static Fields reader(const Json& in, const RefContext& refs) {
    return Fields(Mode::Read, &in, nullptr, refs);
  }
  static Fields writer(Json& out, const RefContext& refs) {
    return Fields(Mode::Write, nullptr, &out, refs);
  }

  Mode mode() const { return mode_; }
  bool reading() const { return mode_ == Mode::Read; }
  // Visit a single field only (reading or writing one field by name).
  Fields& only(std::string_view name) {
    only_ = std::string(name);
    return *this;
  }
  bool found() const { return found_; }
  // Reading a whole description (a file, a template), not one field by name:
  // the moment for a component to check that its fields fit together.
  bool reading_whole() const { return mode_ == Mode::Read && !only_; }
  const RefContext& refs() const { return *refs_; }

  template <class T>
  Fields& operator()(const char* name, T& value) {
    if (only_ && *only_ != name) return *this;
    if (mode_ == Mode::Write) {
      (*out_)[name] = Codec<T>::write(value, *refs_);
      found_ = true;
      return *this;
    }
    auto it = in_->find(name);
    if (it == in_->end()) return *this;
    visited_.emplace_back(name);
    found_ = true;
    try {
      Codec<T>::read(*it, value, *refs_);
    } catch (const FieldError& e) {
      throw e.within(name);
    }
    return *this;
  }

  // Keys of the input that no declared field took, bar the reserved ones.
  std::vector<std::string> unknown_keys(
      std::initializer_list<std::string_view> reserved = {}) const;

 private:
  Fields(Mode m, const Json* in, Json* out, const RefContext& refs)
      : mode_(m), in_(in), out_(out), refs_(&refs) {}
  Mode mode_;
  const Json* in_;
  Json* out_;
  const RefContext* refs_;
  std::optional<std::string> only_;
  bool found_ = false;
  std::vector<std::string> visited_;
};

// ---- codecs -------------------------------------------------------------------

template <>
struct Codec<bool> {
  static void read(const Json& j, bool& v, const RefContext&) {
    if (!j.is_boolean()) throw FieldError({}, "expected true or false");
    v = j.get<bool>();
  }
  static Json write(bool v, const RefContext&) { return v; }
};

// A number for a field of type T, or a FieldError: beyond T's range a value
// would wrap (integers) or be undefined (reals converted), never what was meant.
template <class T>
T checked_number(const Json& j) {
  using L = std::numeric_limits<T>;
  const auto out_of_range = [] {
    return FieldError({}, "number out of range (" + std::to_string(L::lowest()) + " to " +
                              std::to_string(L::max()) + ")");
  };
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (std::cmp_greater(u, L::max())) throw out_of_range();
      return static_cast<T>(u);
    }
    if (j.is_number_integer()) {
      const auto i = j.get<std::int64_t>();
      if (std::cmp_less(i, L::min()) || std::cmp_greater(i, L::max())) throw out_of_range();
      return static_cast<T>(i);
    }
    if (!j.is_number_float()) throw FieldError({}, "expected an integer");
    const double d = j.get<double>();
    // max + 1 is a power of two, exact as a double, unlike max itself.
    if (!(d >= static_cast<double>(L::min()) && d < static_cast<double>(L::max()) + 1.0))
      throw out_of_range();
    if (d != std::trunc(d)) throw FieldError({}, "expected an integer");
    return static_cast<T>(d);
  } else {
    if (!j.is_number()) throw FieldError({}, "expected a number");
    const double d = j.get<double>();
    if (std::isfinite(d) && std::abs(d) > static_cast<double>(L::max())) throw out_of_range();
    return static_cast<T>(d);
  }
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const Json& j, T& v, const RefContext&) { v = checked_number<T>(j); }
  static Json write(T v, const RefContext&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const Json& j, T& v, const RefContext&) { v = checked_number<T>(j); }
  static Json write(T v, const RefContext&) { return v; }
};

// Enumerations are stored as their integer values.
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void read(const Json& j, T& v, const RefContext& r) {
    std::underlying_type_t<T> n{};
    Codec<std::underlying_type_t<T>>::read(j, n, r);
    v = static_cast<T>(n);
  }
  static Json write(T v, const RefContext&) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct Codec<std::string> {
  static void read(const Json& j, std::string& v, const RefContext&) {
    if (!j.is_string()) throw FieldError({}, "expected a text");
    v = j.get<std::string>();
  }
  static Json write(const std::string& v, const RefContext&) { return v; }
};

void read_floats(const Json& j, float* out, int n, const char* expected);

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void read(const Json& j, V& v, const RefContext&) {
    read_floats(j, &v[0], N,
                N == 2   ? "expected [x, y]"
                : N == 3 ? "expected [x, y, z]"
                         : "expected [x, y, z, w]");
  }
  static Json write(const V& v, const RefContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

// Rotations are Euler angles in degrees: [x, y, z].
template <>
struct Codec<Quat> {
  static void read(const Json& j, Quat& v, const RefContext&);
  static Json write(const Quat& v, const RefContext&);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
  static void read(const Json& j, Color& v, const RefContext&);
  static Json write(const Color& v, const RefContext&);
};

template <>
struct Codec<TemplateRef> {
  static void read(const Json& j, TemplateRef& v, const RefContext&);
  static Json write(const TemplateRef& v, const RefContext&) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
  }
};

SceneObject* read_object_ref(const Json& j, const RefContext& r);

template <>
struct Codec<Ref<SceneObject>> {
  static void read(const Json& j, Ref<SceneObject>& v, const RefContext& r) {
    v.reset(read_object_ref(j, r));
  }
  static Json write(const Ref<SceneObject>& v, const RefContext& r) {
    return v ? Json(r.path_of(*v)) : Json(nullptr);
  }
};

// A reference to a component: the path of its object; the field's type picks the component.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const Json& j, Ref<T>& v, const RefContext& r) {
    SceneObject* o = read_object_ref(j, r);
    if (!o) {
      v.reset();
      return;
    }
    T* c = o->get_component<T>();
    if (!c)
      throw FieldError({}, "'" + j.get<std::string>() + "' has no " + std::string(T::kTypeName));
    v.reset(c);
  }
  static Json write(const Ref<T>& v, const RefContext& r) {
    return v ? Json(r.path_of(v->object())) : Json(nullptr);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void read(const Json& j, std::vector<T>& v, const RefContext& r) {
    if (!j.is_array()) throw FieldError({}, "expected a list");
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        T item{};  // through a temporary, so that lists of bool (packed bits) read too
        Codec<T>::read(j[i], item, r);
        out[i] = std::move(item);
      } catch (const FieldError& e) {
        throw e.within("[" + std::to_string(i) + "]");
      }
    }
    v = std::move(out);
  }
  static Json write(const std::vector<T>& v, const RefContext& r) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Codec<T>::write(e, r));
    return a;
  }
};

// Plain records that declare their own fields(Fields&).
template <class T>
concept FieldRecord = std::is_class_v<T> && requires(T& t, Fields& f) {
  t.fields(f);
};

template <class T>
struct Codec<T, std::enable_if_t<FieldRecord<T>>> {
  static void read(const Json& j, T& v, const RefContext& r) {
    if (!j.is_object()) throw FieldError({}, "expected an object");
    Fields f = Fields::reader(j, r);
    v.fields(f);
    if (auto unknown = f.unknown_keys(); !unknown.empty())
      throw FieldError(unknown.front(), "unknown field");
  }
  static Json write(const T& v, const RefContext& r) {
    Json out = Json::object();
    Fields f = Fields::writer(out, r);
    const_cast<T&>(v).fields(f);
    return out;
  }
};

}  // namespace engine
