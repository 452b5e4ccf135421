#pragma once
// The low-poly meshes that dress the hunting grounds, built once and shared:
// a pine, a broadleaf tree, a rock and a tuft of grass, each standing on its origin.
#include <memory>

#include "platform/render/mesh.hpp"

namespace engine {

std::shared_ptr<const Mesh> tree_mesh();
std::shared_ptr<const Mesh> broadleaf_mesh();
std::shared_ptr<const Mesh> rock_mesh();
std::shared_ptr<const Mesh> grass_mesh();

}  // namespace engine
