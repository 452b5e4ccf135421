#pragma once
// A search's answer kept while the scene's search stamp and the search's key
// stand: the answer a fresh search would give, without searching every frame.
// Only for searches that read what the stamp covers (tags, activity,
// hierarchy, components), never positions or fields.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.hpp"

namespace engine {

template <class Answer, class Key = const void*>
class KeptSearch {
 public:
  template <class Search>
  const Answer& get(const Scene& scene, const Key& key, Search&& search) {
    const Scene::SearchStamp now = scene.search_stamp();
    if (!made_ || scene_ != &scene || !(key_ == key) || !(at_ == now)) {
      answer_ = search();
      made_ = true;
      scene_ = &scene;
      key_ = key;
      at_ = now;
    }
    return answer_;
  }

 private:
  bool made_ = false;
  const Scene* scene_ = nullptr;
  Key key_{};
  Scene::SearchStamp at_;
  Answer answer_{};
};

// The active objects with a tag, in creation order (Scene::find_all_with_tag).
class KeptTagSearch {
 public:
  const std::vector<SceneObject*>& get(const Scene& scene, std::string_view tag) {
    return kept_.get(scene, std::string(tag), [&] { return scene.find_all_with_tag(tag); });
  }

 private:
  KeptSearch<std::vector<SceneObject*>, std::string> kept_;
};

}  // namespace engine
