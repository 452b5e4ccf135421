/*
 * Turns collider components into Bullet shapes for physics and into boxes or triangles for
 * navigation. Enabling, disabling or reshaping a collider asks PhysicsWorld to refresh its whole
 * object, since one binding may carry several colliders. Shapes are made from the fields and the
 * scale passed in, while the navigation forms read the transform themselves. Terrain and mesh
 * shapes also keep alive the sample or triangle data that Bullet only points into.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"
#include "platform/physics/binding.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

using namespace physics_detail;

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);
ENGINE_REGISTER_COMPONENT(TerrainCollider);
ENGINE_REGISTER_COMPONENT(MeshCollider);

namespace {

// A mesh shape that owns the triangles it points into.
struct MeshHolder {
  std::unique_ptr<btTriangleMesh> mesh = std::make_unique<btTriangleMesh>();
};
// The order of the bases matters: the holder comes first, so the triangles exist when Bullet
// builds its tree over them and are destroyed after the shape.
struct OwnedMeshShape : private MeshHolder, public btBvhTriangleMeshShape {
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

// The heightfield shape reads the terrain's samples in place; it keeps them alive.
struct TerrainShape : btHeightfieldTerrainShape {
  std::shared_ptr<const TerrainData> data;
  // The base is built from d before data takes it over; moving d any earlier would leave the base
  // reading a null pointer.
  explicit TerrainShape(std::shared_ptr<const TerrainData> d)
      : btHeightfieldTerrainShape(d->resolution(), d->resolution(), d->heights().data(),
                                  d->min_height(), d->max_height(), 1, true),
        data(std::move(d)) {}
};

constexpr float kSmallBody = 0.05f;

// Bullet keeps a 4 cm margin inside boxes; thin boxes need a thinner one.
std::unique_ptr<btCollisionShape> make_box(const Vec3& half) {
  auto box = std::make_unique<btBoxShape>(bt(half));
  const float thinnest = std::min({half.x, half.y, half.z});
  // A fifth of the thinnest half extent, within limits: 0.05 gives 0.01, 0.3 is capped at 0.04 and
  // 0.001 is raised to 0.0005.
  box->setMargin(std::min(0.04f, std::max(0.0005f, thinnest * 0.2f)));
  return box;
}

// half must already be scaled; the centre gets its scale and rotation from transform_point.
OrientedBox box_at(const Collider& c, const Vec3& half) {
  const Transform& t = c.transform();
  return {t.transform_point(c.shape_offset()), t.rotation(), half};
}

}  // namespace

void Collider::fields(Fields& f) {
  f("isTrigger", is_trigger)("material", material)("center", center)("navStatic", nav_static);
}

void Collider::on_enable() { scene().service<PhysicsWorld>().refresh(object()); }

void Collider::on_disable() {
  if (auto* w = PhysicsWorld::find(object())) w->refresh(object());
}

// Without a binding there is no shape to replace; the next one made reads the new fields.
void Collider::reshape() {
  if (!binding) return;
  if (auto* w = PhysicsWorld::find(object())) w->refresh(object());
}

// World box of this collider alone. In a compound body its place in colliders is also its child
// index, so the child's own transform is applied first. Without a binding the result is an empty
// box at the object's position.
Bounds Collider::bounds() const {
  const Vec3 at = transform().position();
  if (!binding) return {at, at};
  btVector3 lo, hi;
  const btCollisionObject& co = *binding->co;
  if (binding->kind == Binding::Kind::Body && binding->shape->isCompound()) {
    auto& compound = static_cast<const btCompoundShape&>(*binding->shape);
    const auto it = std::find(binding->colliders.begin(), binding->colliders.end(), this);
    const int i = int(it - binding->colliders.begin());
    compound.getChildShape(i)->getAabb(co.getWorldTransform() * compound.getChildTransform(i), lo,
                                       hi);
  } else {
    co.getCollisionShape()->getAabb(co.getWorldTransform(), lo, hi);
  }
  return {gl(lo), gl(hi)};
}

std::unique_ptr<btCollisionShape> Collider::make_body_shape(const Vec3& scale) const {
  return make_shape(scale);
}

// ---- box, sphere, capsule -------------------------------------------------------

void BoxCollider::fields(Fields& f) {
  Collider::fields(f);
  f("size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const Vec3& scale) const {
  // abs keeps the half extents positive under a mirroring scale: size (2, 1, 1) at scale (-1, 1,
  // 3) gives (1, 0.5, 1.5).
  return make_box(glm::abs(size * scale) * 0.5f);
}

std::optional<OrientedBox> BoxCollider::nav_box() const {
  return box_at(*this, glm::abs(size * transform().lossy_scale()) * 0.5f);
}

void SphereCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 1) becomes 1.
  return std::make_unique<btSphereShape>(radius * std::max({s.x, s.y, s.z}));
}

std::optional<OrientedBox> SphereCollider::nav_box() const {
  const Vec3 s = glm::abs(transform().lossy_scale());
  return box_at(*this, Vec3(radius * std::max({s.x, s.y, s.z})));
}

void CapsuleCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius)("height", height)("direction", direction);
}

// The height follows the scale of its own axis, the radius the larger of the other two. Direction
// 2, radius 0.1, height 1 and scale (1, 2, 3) give a radius of 0.2 and a cylinder of 3 - 0.4 =
// 2.6.
std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  const int axis = std::clamp(direction, 0, 2);
  const float along = s[axis];
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = radius * across;
  const float cylinder = std::max(0.0f, height * along - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_body_shape(const Vec3& scale) const {
  // Small elongated shapes slip through heightfield triangles after their
  // first bounce (a known Bullet fault); a sphere of the case's size does not.
  const Vec3 s = glm::abs(scale);
  const int axis = std::clamp(direction, 0, 2);
  const float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  if (r >= kSmallBody) return make_shape(scale);
  // A quarter of the length lies between the thin radius and the half length: radius 0.01 and
  // height 0.06 give a sphere of 0.015.
  return std::make_unique<btSphereShape>(std::max(r, height * s[axis] * 0.25f));
}

std::optional<OrientedBox> CapsuleCollider::nav_box() const {
  const Vec3 s = glm::abs(transform().lossy_scale());
  const int axis = std::clamp(direction, 0, 2);
  const float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  Vec3 half(r);
  // Never shorter than the radius, as a capsule with too little height is a sphere.
  half[axis] = std::max(r, height * s[axis] * 0.5f);
  return box_at(*this, half);
}

// ---- terrain --------------------------------------------------------------------

void TerrainCollider::fields(Fields& f) {
  Collider::fields(f);
  recipe.fields(f);
}

void TerrainCollider::on_enable() {
  data_.reset();  // the recipe may have changed while off
  Collider::on_enable();
}

// Fetches the samples again once the recipe differs from the one they were made from. The
// reference is to data_ itself, so whoever needs the samples for longer must copy the pointer, as
// TerrainShape does.
const std::shared_ptr<const TerrainData>& TerrainCollider::data() const {
  if (!data_ || !(data_->recipe() == recipe)) data_ = TerrainData::get(recipe);
  return data_;
}

std::unique_ptr<btCollisionShape> TerrainCollider::make_shape(const Vec3&) const {
  auto shape = std::make_unique<TerrainShape>(data());
  const float cell = data()->cell_size();
  // Samples lie one unit apart in Bullet, so the cell size spreads them sideways while heights
  // stay as they are. The object's scale is not used.
  shape->setLocalScaling(btVector3(cell, 1, cell));
  // Long rays cross the whole map; the accelerator makes them several times cheaper.
  shape->buildAccelerator();
  return shape;
}

// For heights from -10 to 30 Bullet's origin lies at height 10, so the shape is raised by 10 to
// bring its samples back to their true heights.
Vec3 TerrainCollider::shape_offset() const {
  // Bullet centres a heightfield on its bounding box.
  return center + Vec3(0, (data()->min_height() + data()->max_height()) * 0.5f, 0);
}

// Only the object's position and center are applied, not its rotation or scale.
float TerrainCollider::height_at(const Vec3& world) const {
  const Vec3 origin = transform().position() + center;
  return origin.y + data()->height_at(world.x - origin.x, world.z - origin.z);
}

// ---- mesh -----------------------------------------------------------------------

void MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<unsigned> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  reshape();
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const Vec3& scale) const {
  auto mesh = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    // A triangle naming a missing vertex is skipped, and one or two indices left at the end are
    // ignored.
    if (std::max({indices_[i], indices_[i + 1], indices_[i + 2]}) >= vertices_.size()) continue;
    mesh->addTriangle(bt(vertices_[indices_[i]]), bt(vertices_[indices_[i + 1]]),
                      bt(vertices_[indices_[i + 2]]));
  }
  // With no usable triangle there is nothing to build a tree over, so the collider gets a shape
  // that touches nothing.
  if (mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
  auto shape = std::make_unique<OwnedMeshShape>(std::move(mesh));
  shape->setLocalScaling(bt(scale));
  return shape;
}

// Appends three world points per triangle and leaves what out already holds. The shift by center
// comes before the object's transform, so it is scaled and rotated with the mesh. The index checks
// match make_shape, so both use the same triangles.
void MeshCollider::nav_triangles(std::vector<Vec3>& out) const {
  const Mat4 m = transform().local_to_world() * glm::translate(Mat4(1), center);
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    if (std::max({indices_[i], indices_[i + 1], indices_[i + 2]}) >= vertices_.size()) continue;
    for (int k = 0; k < 3; ++k) out.push_back(Vec3(m * Vec4(vertices_[indices_[i + k]], 1)));
  }
}

}  // namespace engine
