#pragma once
// Colliders: the shapes a scene object occupies in the physics world. They
// follow their object's transform, active state and layer. A collider on an
// object with a rigid body moves with that body; any other collider is moved
// only by its object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/bounds.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/terrain_data.hpp"

class btCollisionShape;

namespace engine {

namespace physics_detail {
struct Binding;
}

// A box turned with its object: what a solid collider blocks of the
// navigation mesh (spheres and capsules block their boxes).
struct OrientedBox {
  Vec3 center{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 half{0};
};

class Collider : public Component {
 public:
  bool is_trigger = false;
  std::string material;     // physics material name ("Grass", "Metal", ...); empty: none
  Vec3 center{0};           // shape offset in the object's local space
  bool nav_static = false;  // baked into the navigation mesh (ground or obstacle)

  void fields(Fields& f) override;
  void on_enable() override;
  void on_disable() override;

  // World bounds of the shape; empty bounds at the object when it is off.
  Bounds bounds() const;
  // A Bullet shape for the object's current scale (centre not applied).
  virtual std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const = 0;
  // The shape when it rides on a rigid body.
  virtual std::unique_ptr<btCollisionShape> make_body_shape(const Vec3& scale) const;
  // Where the shape's own origin sits in the object's local space (unscaled).
  virtual Vec3 shape_offset() const { return center; }

  // What stands for this collider in the navigation mesh: a solid box, or
  // triangles (world space) for shapes that are not solid.
  virtual std::optional<OrientedBox> nav_box() const { return std::nullopt; }
  virtual void nav_triangles(std::vector<Vec3>& /*out*/) const {}
  // The registration, kept by the physics world.
  physics_detail::Binding* binding = nullptr;

 protected:
  // Changes to a shape's fields after it is in the world.
  void reshape();
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vec3 size{1};
  void fields(Fields& f) override;
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
  std::optional<OrientedBox> nav_box() const override;
  void set_size(const Vec3& s) {
    size = s;
    reshape();
  }
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  void fields(Fields& f) override;
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
  std::optional<OrientedBox> nav_box() const override;
  void set_radius(float r) {
    radius = r;
    reshape();
  }
};

// Axis: 0 = X, 1 = Y, 2 = Z. Height counts both caps.
class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  void fields(Fields& f) override;
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
  std::unique_ptr<btCollisionShape> make_body_shape(const Vec3& scale) const override;
  std::optional<OrientedBox> nav_box() const override;
};

// The generated landscape, centred on its object (see TerrainData).
class TerrainCollider : public Collider {
  ENGINE_COMPONENT(TerrainCollider)
 public:
  TerrainRecipe recipe;
  void fields(Fields& f) override;
  void on_enable() override;
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
  Vec3 shape_offset() const override;
  const std::shared_ptr<const TerrainData>& data() const;
  // World height of the surface at a world point (x, z).
  float height_at(const Vec3& world) const;

 private:
  mutable std::shared_ptr<const TerrainData> data_;
};

// A triangle mesh given in the object's local space; static only.
class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  void set_mesh(std::vector<Vec3> vertices, std::vector<unsigned> indices);
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
  void nav_triangles(std::vector<Vec3>& out) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<unsigned> indices_;
};

}  // namespace engine
