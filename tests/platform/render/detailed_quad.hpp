#pragma once
// A test mesh with two coarser copies: four triangles near, two beyond 20 units,
// one beyond 50.
#include <memory>

#include "platform/render/mesh.hpp"

namespace engine {

inline std::shared_ptr<Mesh> detailed_quad() {
  MeshBuilder fine, coarse, coarsest;
  fine.quad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0});
  fine.quad({-1, -1, 0.1f}, {-1, 1, 0.1f}, {1, 1, 0.1f}, {1, -1, 0.1f});
  coarse.quad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0});
  coarsest.triangle({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0});
  auto m = fine.build(), c = coarse.build();
  c->coarser = coarsest.build();
  c->coarser_beyond = 50;
  m->coarser = std::move(c);
  m->coarser_beyond = 20;
  return m;
}

}  // namespace engine
