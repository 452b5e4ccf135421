#pragma once
// Pictures by name (sprites and textures), with the size the game lays them out
// by. Generated content and the renderer register them; an unknown one is 0 x 0.
#include <map>
#include <string>
#include <string_view>

#include "platform/data/fields.hpp"

namespace engine {

struct Picture {
  std::string name;
  bool empty() const { return name.empty(); }
  int width() const;
  int height() const;
  friend bool operator==(const Picture&, const Picture&) = default;
};

class Pictures {
 public:
  static Pictures& instance();
  void add(std::string name, int width, int height) { sizes_[std::move(name)] = {width, height}; }
  bool exists(std::string_view name) const { return sizes_.find(name) != sizes_.end(); }
  // Width and height in pixels; 0 x 0 when unknown.
  std::pair<int, int> size(std::string_view name) const;
  void clear() { sizes_.clear(); }

 private:
  std::map<std::string, std::pair<int, int>, std::less<>> sizes_;
};

// A picture field is written as its name (null for none).
template <>
struct Codec<Picture> {
  static void read(const Json& j, Picture& v, const RefContext&) {
    if (j.is_null()) {
      v.name.clear();
    } else if (j.is_string()) {
      v.name = j.get<std::string>();
    } else {
      throw FieldError({}, "expected a picture name");
    }
  }
  static Json write(const Picture& v, const RefContext&) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
  }
};

}  // namespace engine
