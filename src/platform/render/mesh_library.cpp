/*
 * Keeps one process-wide table from a name to its maker and the mesh that maker built. Registering
 * stores only the maker; the first lookup runs it, and later lookups share the result.
 */
#include "platform/render/mesh_library.hpp"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Entry {
  MeshMaker make;
  std::shared_ptr<const Mesh> built;
};

struct Library {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> entries;
};

Library& library() {
  static Library l;
  return l;
}

}  // namespace

void register_mesh(std::string name, MeshMaker make) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  // Replacing an entry also drops its built mesh, so the next lookup runs the new maker.
  l.entries[std::move(name)] = {std::move(make), nullptr};
}

std::shared_ptr<const Mesh> named_mesh(std::string_view name) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  const auto it = l.entries.find(name);
  if (it == l.entries.end() || !it->second.make) return nullptr;
  // Runs with the mutex held, so a maker must not call back into this table.
  if (!it->second.built) it->second.built = it->second.make();
  return it->second.built;
}

}  // namespace engine
