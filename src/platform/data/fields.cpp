/*
 * Turns JSON into rotations, colours, template names and object references, and finds input keys
 * that no field took. The readers throw FieldError without a field name; Fields::operator() and
 * the list codec add the name or index as the error passes out, so an error deep in a record
 * arrives with its dotted path.
 */
#include "platform/data/fields.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/data/templates.hpp"

namespace engine {

std::vector<std::string> Fields::unknown_keys(
    std::initializer_list<std::string_view> reserved) const {
  std::vector<std::string> out;
  // A writer has no input, so it reports nothing.
  if (!in_ || !in_->is_object()) return out;
  for (auto it = in_->begin(); it != in_->end(); ++it) {
    const std::string& key = it.key();
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    if (std::find(visited_.begin(), visited_.end(), key) == visited_.end()) out.push_back(key);
  }
  return out;
}

void read_floats(const Json& j, float* out, int n, const char* expected) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) throw FieldError({}, expected);
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) throw FieldError({}, expected);
    // Elements are stored as they pass: when the third is bad, the first two are already in out.
    out[i] = checked_number<float>(j[i]);
  }
}

void Codec<Quat>::read(const Json& j, Quat& v, const RefContext&) {
  Vec3 d;
  read_floats(j, &d[0], 3, "expected Euler angles [x, y, z] in degrees");
  v = euler_degrees(d);
}

Json Codec<Quat>::write(const Quat& v, const RefContext&) {
  const Vec3 d = to_euler_degrees(v);
  return Json::array({d.x, d.y, d.z});
}

static int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Codec<Color>::read(const Json& j, Color& v, const RefContext&) {
  const char* expected = "expected a colour: [r, g, b, a] or \"#rrggbb\"";
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw FieldError({}, expected);
    if (s[0] != '#') throw FieldError({}, expected);
    float c[4] = {1, 1, 1, 1};
    // Each pair of digits is one channel: the 80 in "#ff8000" gives 8 * 16 + 0 = 128, and 128 /
    // 255 is about 0.5. Seven characters leave alpha at 1; nine set it.
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      const int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
      if (hi < 0 || lo < 0) throw FieldError({}, expected);
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = {c[0], c[1], c[2], c[3]};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError({}, expected);
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError({}, expected);
    c[i] = checked_number<float>(j[i]);
  }
  v = {c[0], c[1], c[2], c[3]};
}

Json Codec<Color>::write(const Color& v, const RefContext&) {
  return Json::array({v.r, v.g, v.b, v.a});
}

void Codec<TemplateRef>::read(const Json& j, TemplateRef& v, const RefContext&) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) throw FieldError({}, "expected a template name");
  const std::string name = j.get<std::string>();
  // Checked on reading, so an unknown name fails here with its field and not at first use.
  if (!Templates::instance().exists(name)) throw FieldError({}, "no template named '" + name + "'");
  v.name = name;
}

SceneObject* read_object_ref(const Json& j, const RefContext& r) {
  // Null is a valid empty reference; a path that finds nothing is an error.
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw FieldError({}, "expected an object path");
  const std::string path = j.get<std::string>();
  SceneObject* o = r.resolve(path);
  if (!o) throw FieldError({}, "no object at '" + path + "'");
  return o;
}

}  // namespace engine
