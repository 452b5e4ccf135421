/*
 * Mirrors scene objects into a Bullet world, runs the fixed step and answers ray, sweep, overlap
 * and height queries. refresh() turns an object's enabled colliders into bindings, each tying one
 * Bullet collision object to the colliders it stands for, and that object's user pointer holds the
 * binding. A fixed step pushes moved transforms into Bullet, simulates, writes dynamic bodies back
 * to their objects and compares contacts with the step before; on_after_fixed_step() must follow
 * to deliver the differences as callbacks. Queries sync transforms themselves when no sync has
 * happened yet in the current frame.
 */
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/core/engine.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/binding.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/query_filter.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet does not take infinite rays; this is far past any map.
constexpr float kUnbounded = 100000.0f;
// Bodies closer than this count as touching for collision callbacks.
constexpr float kTouchDistance = 0.01f;
// How far past its shape a moved static collider's broadphase box reaches.
// Animals and birds move a few centimetres a step; a box that fits them
// exactly is taken out of Bullet's tree and put back at every step.
constexpr float kBoxRoom = 0.5f;

// True when the box a..b lies inside lo..hi; shared faces count as inside.
bool contains(const btVector3& lo, const btVector3& hi, const btVector3& a, const btVector3& b) {
  return lo.x() <= a.x() && lo.y() <= a.y() && lo.z() <= a.z() && b.x() <= hi.x() &&
         b.y() <= hi.y() && b.z() <= hi.z();
}

using Pair = std::pair<Collider*, Collider*>;

// Lower address first, so two colliders make one and the same key whichever of them Bullet lists
// first.
Pair ordered(Collider* a, Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// The comparison is exact, so a binding has to hold its pose just as the transform reports it.
bool same_pose(const Vec3& p, const Quat& r, const Binding& b) {
  return p == b.position && r == b.rotation;
}

// Each component is checked at its own turn, so one that an earlier callback switched off is
// skipped.
void deliver(SceneObject& to, Collider& other, void (Component::*hook)(Component&)) {
  auto components = to.components();  // callbacks may add or remove components
  for (auto& c : components)
    if (c->is_active_and_enabled()) ((*c).*hook)(other);
}

}  // namespace

// The objects map owns the bindings. The order list, Bullet's user pointers and the back pointers
// in colliders and rigid bodies only borrow them, so whatever destroys a binding has to clear
// those first.
struct PhysicsWorld::Impl {
  // Declared first and so destroyed last: the bindings' collision objects and shapes go before the
  // world does.
  BulletWorld bw;
  std::unordered_map<SceneObject*, std::vector<std::unique_ptr<Binding>>> objects;
  // Every binding in the order it was made: the steps walk this, not the map.
  std::vector<Binding*> order;
  std::set<Pair> triggers;    // overlapping trigger pairs as of the last step
  std::set<Pair> collisions;  // touching body pairs as of the last step
  // Differences between the last two steps, waiting for delivery. Bodies that part are not
  // recorded, only those that begin to touch.
  std::vector<Pair> entered, exited, hit;
  // Frame of the last sync. A transform changed after it stays unseen by queries until the next
  // sync, in a later frame or at a fixed step.
  long synced_frame = -1;

  void add(std::unique_ptr<Binding> b, std::vector<std::unique_ptr<Binding>>& into);
  void remove_all(SceneObject& o);
  std::unique_ptr<Binding> make_single(Collider& c, SceneObject& o);
  std::unique_ptr<Binding> make_body(Rigidbody& rb, const std::vector<Collider*>& cs,
                                     SceneObject& o);
  void sync(Binding& b, std::vector<SceneObject*>& rescale);
  void fit_box(Binding& b);
  void write_back(Binding& b);
  void find_contacts();
  void forget_pairs(const Binding& b);
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Takes the collision objects out while the world still stands, and clears the back pointers so
// that no collider or rigid body is left pointing at a destroyed binding.
PhysicsWorld::~PhysicsWorld() {
  for (auto& [o, bs] : impl_->objects)
    for (auto& b : bs) {
      impl_->bw.world->removeCollisionObject(b->co.get());
      for (Collider* c : b->colliders) c->binding = nullptr;
      if (b->body) b->body->binding = nullptr;
    }
}

BulletWorld& PhysicsWorld::bullet() { return impl_->bw; }

PhysicsWorld& PhysicsWorld::current() { return Engine::current().scene().service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::find(SceneObject& object) {
  return object.scene().services().find<PhysicsWorld>();
}

Binding* PhysicsWorld::binding_of(const Collider& c) const { return c.binding; }

// Counts bindings, not colliders: three solid colliders on an active rigid body count once, the
// same three without one count three times.
int PhysicsWorld::binding_count() const { return int(impl_->order.size()); }

Vec3 PhysicsWorld::gravity() const { return gl(impl_->bw.world->getGravity()); }

void PhysicsWorld::set_gravity(const Vec3& g) { impl_->bw.world->setGravity(bt(g)); }

// ---- registration -----------------------------------------------------------

void PhysicsWorld::refresh(SceneObject& object) {
  Impl& m = *impl_;
  // Rebuilding starts from nothing, so repeated calls do not register a collider twice, and an
  // inactive or dying object simply ends up with no bindings.
  m.remove_all(object);
  if (object.marked_for_removal() || !object.active_in_hierarchy()) return;

  std::vector<Collider*> solid;
  std::vector<std::unique_ptr<Binding>> made;
  auto* cc = object.get_component<CharacterController>();
  // A disabled controller counts as absent, which lets the object's other colliders join its rigid
  // body again.
  if (cc && !cc->is_active_and_enabled()) cc = nullptr;
  for (Collider* c : object.get_components<Collider>()) {
    if (!c->is_active_and_enabled()) continue;
    // A trigger gets a binding of its own even beside a rigid body; only solid colliders are
    // merged into the body.
    if (c == cc || c->is_trigger || cc) {
      // With a character controller on the object, it alone moves it.
      made.push_back(m.make_single(*c, object));
    } else {
      solid.push_back(c);
    }
  }
  auto* rb = object.get_component<Rigidbody>();
  // Without a solid collider there is no shape to simulate, so a rigid body with triggers alone
  // gets no Bullet body.
  if (rb && rb->is_active_and_enabled() && !cc && !solid.empty()) {
    made.push_back(m.make_body(*rb, solid, object));
  } else {
    for (Collider* c : solid) made.push_back(m.make_single(*c, object));
  }
  // Leaving before the lookup below keeps empty entries out of the map.
  if (made.empty()) return;
  auto& into = m.objects[&object];
  for (auto& b : made) m.add(std::move(b), into);
}

// Detaches each binding from the step order, Bullet, the pair sets and its components before the
// final erase destroys it.
void PhysicsWorld::Impl::remove_all(SceneObject& o) {
  auto it = objects.find(&o);
  if (it == objects.end()) return;
  for (auto& b : it->second) {
    std::erase(order, b.get());
    // For a rigid body Bullet forwards this to removeRigidBody(), so one call serves every kind of
    // binding.
    bw.world->removeCollisionObject(b->co.get());
    forget_pairs(*b);
    for (Collider* c : b->colliders) c->binding = nullptr;
    if (b->body) b->body->binding = nullptr;
  }
  objects.erase(it);
}

// Drops the pairs without an exit callback. A trigger registered again while it still overlaps
// something therefore enters anew at the next step.
void PhysicsWorld::Impl::forget_pairs(const Binding& b) {
  auto involved = [&b](const Pair& p) {
    return std::find(b.colliders.begin(), b.colliders.end(), p.first) != b.colliders.end() ||
           std::find(b.colliders.begin(), b.colliders.end(), p.second) != b.colliders.end();
  };
  std::erase_if(triggers, involved);
  std::erase_if(collisions, involved);
}

// Builds the binding for one collider without touching the world; pose, layer and collision group
// follow in add().
std::unique_ptr<Binding> PhysicsWorld::Impl::make_single(Collider& c, SceneObject& o) {
  auto b = std::make_unique<Binding>();
  b->object = &o;
  b->colliders = {&c};
  b->scale = o.transform().lossy_scale();
  b->shape = c.make_shape(b->scale);
  b->co = std::make_unique<btCollisionObject>();
  // Bullet only borrows the shape, so the binding has to keep it as long as the collision object.
  b->co->setCollisionShape(b->shape.get());
  // Null for anything but terrain; top_of() uses it to read heights instead of the box.
  b->terrain = dynamic_cast<const TerrainCollider*>(&c);
  // Tested before the trigger flag, so a controller marked as a trigger is still a character and
  // keeps its contact response.
  if (dynamic_cast<CharacterController*>(&c)) {
    b->kind = Binding::Kind::Character;
  } else if (c.is_trigger) {
    b->kind = Binding::Kind::Trigger;
    // Bullet still finds contacts for such an object, but the solver pushes nothing apart because
    // of them.
    b->co->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  return b;
}

// Builds one Bullet body from all the solid colliders of an object. Children of the compound are
// added in the order of b->colliders, so a child index reported by Bullet also picks the collider.
std::unique_ptr<Binding> PhysicsWorld::Impl::make_body(Rigidbody& rb,
                                                       const std::vector<Collider*>& cs,
                                                       SceneObject& o) {
  auto b = std::make_unique<Binding>();
  b->kind = Binding::Kind::Body;
  b->object = &o;
  b->colliders = cs;
  b->body = &rb;
  b->scale = o.transform().lossy_scale();
  // A body's shape sits at the object's origin, so even a lone collider needs a compound once it
  // has an offset, such as a centre of (0, 0.5, 0).
  if (cs.size() == 1 && cs[0]->shape_offset() == Vec3(0)) {
    // A lone convex shape keeps continuous collision, which Bullet skips for compounds.
    b->shape = cs[0]->make_body_shape(b->scale);
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, int(cs.size()));
    for (Collider* c : cs) {
      // A compound does not own its children; the binding keeps them alive beside it.
      b->child_shapes.push_back(c->make_body_shape(b->scale));
      // Offsets are unscaled: (0, 1, 0) on an object of scale 2 puts the child at (0, 2, 0). No
      // rotation is applied here, as the child turns with the body.
      btTransform local(btQuaternion::getIdentity(), bt(c->shape_offset() * b->scale));
      compound->addChildShape(local, b->child_shapes.back().get());
    }
    b->shape = std::move(compound);
  }
  btVector3 inertia(0, 0, 0);
  // Bullet takes a mass of zero to mean immovable. That is right for a kinematic body, while a
  // dynamic one gets at least 0.0001 so that a zero in the component does not freeze it.
  const float mass = rb.is_kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  if (mass > 0) b->shape->calculateLocalInertia(mass, inertia);
  // With no motion state the pose lives in the body's world transform alone, which add(), sync()
  // and write_back() use directly.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape.get(), inertia);
  info.m_friction = 0.6f;
  info.m_restitution = 0.3f;
  // Small round bodies would roll down every slope for ever.
  info.m_rollingFriction = 0.02f;
  info.m_spinningFriction = 0.02f;
  auto body = std::make_unique<btRigidBody>(info);
  if (rb.is_kinematic) {
    // The zero mass made Bullet flag the body as static; that flag is swapped for the kinematic
    // one.
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  b->co = std::move(body);
  return b;
}

// Places a finished binding in the world and hands it to its owner. The addresses given out here
// stay valid after the final move, since only the pointer changes hands and the binding stays
// where it is on the heap.
void PhysicsWorld::Impl::add(std::unique_ptr<Binding> b,
                             std::vector<std::unique_ptr<Binding>>& into) {
  Binding& r = *b;
  SceneObject& o = *r.object;
  r.position = o.transform().position();
  r.rotation = o.transform().rotation();
  btCollisionObject& co = *r.co;
  co.setUserPointer(&r);
  r.layer = o.layer();
  co.setUserIndex(r.layer);
  // Layer and trigger flag ride on the collision object itself; sync_transforms() keeps the layer
  // up to date.
  co.setUserIndex2(r.kind == Binding::Kind::Trigger ? 1 : 0);
  if (r.kind == Binding::Kind::Body) {
    // No offset here, unlike below: a body's offsets are already inside its compound shape.
    btTransform t(bt(r.rotation), bt(r.position));
    co.setWorldTransform(t);
    auto* body = btRigidBody::upcast(&co);
    bw.world->addRigidBody(body, kBodyGroup, kBodyMask);
    if (r.body->is_kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    r.body->binding = &r;
    // Has to follow addRigidBody(), which gives a dynamic body the world's gravity and would
    // overwrite one set earlier.
    r.body->apply_settings();
  } else {
    Collider& c = *r.colliders.front();
    const Vec3 offset = c.shape_offset() * r.scale;
    // The offset is scaled first, then turned. With the object at (10, 0, 0), scale 2, turned 90
    // degrees about Y, an offset of (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), and the shape
    // lands at (12, 0, 0).
    co.setWorldTransform(btTransform(bt(r.rotation), bt(r.position + r.rotation * offset)));
    int group = kStaticGroup, mask = kStaticMask;
    if (r.kind == Binding::Kind::Trigger) {
      group = kTriggerGroup;
      mask = kTriggerMask;
    } else if (r.kind == Binding::Kind::Character) {
      group = kCharacterGroup;
      mask = kCharacterMask;
    }
    // Added to the flags already there, so a trigger keeps the no-response flag from
    // make_single().
    co.setCollisionFlags(co.getCollisionFlags() | (r.kind == Binding::Kind::Static
                                                       ? btCollisionObject::CF_STATIC_OBJECT
                                                       : btCollisionObject::CF_KINEMATIC_OBJECT));
    bw.world->addCollisionObject(&co, group, mask);
    // Static colliders sleep (they never pair with each other); triggers and
    // characters stay awake so that they meet sleeping scenery.
    if (r.kind == Binding::Kind::Static)
      co.forceActivationState(ISLAND_SLEEPING);
    else
      co.forceActivationState(DISABLE_DEACTIVATION);
  }
  for (Collider* c : r.colliders) c->binding = &r;
  order.push_back(&r);
  into.push_back(std::move(b));
}

// ---- the step -----------------------------------------------------------------

void PhysicsWorld::sync_transforms() {
  Impl& m = *impl_;
  std::vector<SceneObject*> rescale;
  // Read once before the walk, so no binding is stamped with a moment later than the pose it took.
  const std::uint64_t now = Transform::last_change();
  for (Binding* b : m.order) {
    // Comes before the transform test, so an object that changes layer without moving is noticed
    // too.
    if (const int layer = b->object->layer(); layer != b->layer) {
      b->layer = layer;
      b->co->setUserIndex(layer);
    }
    if (!b->object->transform().changed_since(b->synced_at)) continue;
    m.sync(*b, rescale);
    b->synced_at = now;
  }
  // Has to wait until the walk is over: refresh() erases from and appends to the list being
  // walked.
  for (SceneObject* o : rescale) refresh(*o);
  if (Engine::exists()) m.synced_frame = Engine::current().time().frame_count;
}

// Copies a changed pose into Bullet. Shapes are built for one scale, so a change of scale only
// queues the object for refresh(), which reads the new pose as well.
void PhysicsWorld::Impl::sync(Binding& b, std::vector<SceneObject*>& rescale) {
  const auto [p, r, s] = b.object->transform().world_pose();
  // write_back() changes the transform too, so a simulated body arrives here with the pose it
  // already has. Without this exit it would be taken for one moved by hand and woken at every
  // step.
  if (same_pose(p, r, b) && s == b.scale) return;
  if (s != b.scale) {
    // An object with several bindings is queued once, however many of them notice the new scale.
    if (std::find(rescale.begin(), rescale.end(), b.object) == rescale.end())
      rescale.push_back(b.object);
    return;
  }
  b.position = p;
  b.rotation = r;
  if (b.kind == Binding::Kind::Body) {
    // Someone moved the body's object: the body goes there.
    auto* body = b.rigid();
    body->setWorldTransform(btTransform(bt(r), bt(p)));
    // A sleeping body would otherwise hang at its new place. The velocity it had is left as it
    // was.
    body->activate(true);
  } else {
    const Vec3 offset = b.colliders.front()->shape_offset() * b.scale;
    b.co->setWorldTransform(btTransform(bt(r), bt(p + r * offset)));
  }
  if (b.kind == Binding::Kind::Static)
    fit_box(b);
  else
    bw.world->updateSingleAabb(b.co.get());  // Bullet refits these at its step anyway
}

// Rays, sweeps and pairs test the shape itself; the box only has to hold it.
void PhysicsWorld::Impl::fit_box(Binding& b) {
  // The wide box is kept while the exact one still fits. A shape spanning -0.5 to 0.5 in x gets -1
  // to 1; moved by 0.3 it spans -0.2 to 0.8 and nothing is done, but moved by 0.6 it reaches 1.1,
  // and the box becomes -0.4 to 1.6.
  btVector3 lo, hi;
  b.co->getCollisionShape()->getAabb(b.co->getWorldTransform(), lo, hi);
  if (b.roomy && contains(b.room_lo, b.room_hi, lo, hi)) return;
  const btVector3 room(kBoxRoom, kBoxRoom, kBoxRoom);
  b.room_lo = lo - room;
  b.room_hi = hi + room;
  b.roomy = true;
  // Goes straight to the broadphase, because updateSingleAabb() would work out its own box from
  // the shape and lose the room.
  bw.world->getBroadphase()->setAabb(b.co->getBroadphaseHandle(), b.room_lo, b.room_hi,
                                     bw.dispatcher.get());
}

void PhysicsWorld::Impl::write_back(Binding& b) {
  auto* body = b.rigid();
  // Kinematic bodies take their pose from the object, and sleeping ones have not moved, so neither
  // is copied back.
  if (!body || body->isStaticOrKinematicObject() || !body->isActive()) return;
  const float cap = b.body->max_angular_velocity;
  const btVector3 w = body->getAngularVelocity();
  // Shortens the spin without changing its axis: (0, 10, 0) under a cap of 7 becomes (0, 7, 0). A
  // cap of zero or less means no limit.
  if (cap > 0 && w.length() > cap) body->setAngularVelocity(w * (cap / w.length()));
  const btTransform& t = body->getWorldTransform();
  Transform& tr = b.object->transform();
  tr.set_position(gl(t.getOrigin()));
  tr.set_rotation(gl(t.getRotation()));
  // Read back from the transform rather than taken from Bullet, because conversion and a parent's
  // transform can round the values, and same_pose() would see that as a move.
  b.position = tr.position();
  b.rotation = tr.rotation();
}

void PhysicsWorld::on_fixed_step(double dt) {
  // The order matters: poses set by game code must reach Bullet before it steps, and results must
  // be in the transforms before any callback reads them. Zero substeps make Bullet advance once by
  // exactly dt, without interpolation.
  Impl& m = *impl_;
  sync_transforms();
  // Kinematic bodies are moved by their objects; the step gives them the velocity.
  m.bw.world->stepSimulation(btScalar(dt), 0, btScalar(dt));
  for (Binding* b : m.order)
    if (b->kind == Binding::Kind::Body) m.write_back(*b);
  m.find_contacts();
}

void PhysicsWorld::Impl::find_contacts() {
  std::set<Pair> now_triggers, now_collisions;
  btDispatcher& d = *bw.dispatcher;
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* mf = d.getManifoldByIndexInternal(i);
    auto* a = physics_detail::binding_of(mf->getBody0());
    auto* b = physics_detail::binding_of(mf->getBody1());
    // Colliders of one object are not reported to each other, such as a trigger around its own
    // controller.
    if (!a || !b || a->object == b->object) continue;
    const bool trigger = a->kind == Binding::Kind::Trigger || b->kind == Binding::Kind::Trigger;
    for (int k = 0; k < mf->getNumContacts(); ++k) {
      const btManifoldPoint& pt = mf->getContactPoint(k);
      // Bullet keeps contact points for shapes that are merely near. Triggers need real overlap,
      // bodies may be up to 0.01 apart: a gap of 0.005 counts as a collision but not as a trigger
      // overlap.
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      // The contact's indices pick the collider within a compound body.
      Pair p = ordered(a->collider_at(pt.m_index0), b->collider_at(pt.m_index1));
      (trigger ? now_triggers : now_collisions).insert(p);
      break;
    }
  }
  // Lists left over from the previous step are dropped here, so each step's events have to be
  // delivered before the next step.
  entered.clear();
  exited.clear();
  hit.clear();
  // Both sets are sorted alike, as set_difference requires. If the last step had pairs A and B and
  // this one has B and C, then C has entered, A has exited and B causes no call.
  std::set_difference(now_triggers.begin(), now_triggers.end(), triggers.begin(), triggers.end(),
                      std::back_inserter(entered));
  std::set_difference(triggers.begin(), triggers.end(), now_triggers.begin(), now_triggers.end(),
                      std::back_inserter(exited));
  std::set_difference(now_collisions.begin(), now_collisions.end(), collisions.begin(),
                      collisions.end(), std::back_inserter(hit));
  // Replaces the old sets only after all the differences are taken from them.
  triggers = std::move(now_triggers);
  collisions = std::move(now_collisions);
}

void PhysicsWorld::on_after_fixed_step() {
  Impl& m = *impl_;
  // A collider's binding is null while it is unregistered, which is how a pair gone stale is
  // recognised. Each side's object is given the other side's collider.
  auto send = [](std::vector<Pair> pairs, void (Component::*hook)(Component&)) {
    for (auto& [a, b] : pairs) {
      // An earlier callback may have switched either side off.
      if (!a->binding || !b->binding) continue;
      deliver(a->object(), *b, hook);
      // Checked again because the first delivery may itself have switched one of the two off.
      if (!a->binding || !b->binding) continue;
      deliver(b->object(), *a, hook);
    }
  };
  send(std::move(m.entered), &Component::on_trigger_enter);
  send(std::move(m.exited), &Component::on_trigger_exit);
  send(std::move(m.hit), &Component::on_collision_enter);
  m.entered.clear();
  m.exited.clear();
  m.hit.clear();
}

// ---- queries --------------------------------------------------------------------

namespace {

// Keeps the nearest hit along with the part of the shape that was struck, which Bullet's own
// callback does not record.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  QueryFilter filter;
  int part = -1;
  ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  // Takes the place of Bullet's group and mask test, so the filter alone decides what a query
  // meets.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  // A compound child's index rides in the triangle index of the shape info.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // Bullet passes on only hits no farther than the best so far, so the part stored last belongs
    // to the final hit. A shape without parts gives -1.
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  QueryFilter filter;
  std::vector<int> parts;
  AllRays(const btVector3& from, const btVector3& to, QueryFilter f)
      : AllHitsRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // One entry per hit, added together with the base class's own arrays, so a single index reads
    // them all in raycast_all().
    parts.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    return AllHitsRayResultCallback::addSingleResult(r, normal_in_world);
  }
};

// The counterpart of ClosestRay for a moving convex shape; the last part stored again belongs to
// the nearest hit.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  QueryFilter filter;
  int part = -1;
  ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  std::vector<Collider*> found;
  explicit Overlaps(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
  const btCollisionObject* probe = nullptr;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* other, int, int) override {
    // The probe can come on either side of a contact; the collider wanted is on the other one.
    if (other->getCollisionObject() == probe) other = a;
    auto* b = physics_detail::binding_of(other->getCollisionObject());
    Collider* c = b ? b->collider_at(other->m_index) : nullptr;
    // Bullet calls this for every contact point, so a collider may come up several times but is
    // listed once.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// Turns a Bullet hit into the engine's own form. The object must carry a binding, as it is used
// without a check.
RaycastHit make_hit(const btCollisionObject* co, int part, const btVector3& point,
                    const btVector3& normal, float distance) {
  RaycastHit h;
  auto* b = physics_detail::binding_of(co);
  h.point = gl(point);
  h.normal = glm::normalize(gl(normal));
  h.distance = distance;
  // Only a body's part is a collider index. On terrain or a mesh it tells which piece of the
  // surface was hit, and the binding has just one collider.
  h.collider = b->collider_at(b->kind == Binding::Kind::Body ? part : 0);
  h.object = b->object;
  h.rigidbody = b->body;
  return h;
}

// A ray's hit point is worked out in floats over the ray's length: a bound
// leaves room for that rounding.
float with_rounding_room(float top) { return top + 0.01f + std::abs(top) * 1e-5f; }

// The highest terrain sample around (x, z), in world height: the surface of
// the cells there is never above it. Only an upright terrain, inside its grid.
std::optional<float> terrain_top(const btCollisionObject& co, const TerrainCollider& t, float x,
                                 float z) {
  const btTransform& w = co.getWorldTransform();
  // A turned terrain has no simple grid lookup; the caller then falls back on its box.
  if (!(w.getBasis() == btMatrix3x3::getIdentity())) return std::nullopt;
  const TerrainData& d = *t.data();
  const int n = d.resolution();
  const float half = static_cast<float>(n - 1) * 0.5f;
  // Grid coordinates count from the corner sample while the terrain is centred on its origin. With
  // 5 samples, a cell size of 2 and the origin at 0, half is 2 and x = 1 gives 2.5, in the cell
  // between samples 2 and 3.
  const float fx = (x - w.getOrigin().x()) / d.cell_size() + half;
  const float fz = (z - w.getOrigin().z()) / d.cell_size() + half;
  // Written as a negation so that NaN, which fails every comparison, is turned away too.
  if (!(fx >= 0 && fx <= float(n - 1) && fz >= 0 && fz <= float(n - 1))) return std::nullopt;
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  float top = -kInfiniteDistance;
  const float* heights = d.heights().data();
  // A neighbour on each side too, for a point that rounds onto a cell's edge.
  const int i0 = std::max(ix - 1, 0), i1 = std::min(ix + 2, n - 1);
  for (int j = std::max(iz - 1, 0); j <= std::min(iz + 2, n - 1); ++j)
    for (int i = i0; i <= i1; ++i) top = std::max(top, heights[j * n + i]);
  // Bullet centres the heights between their least and greatest.
  return w.getOrigin().y() + (top - (d.min_height() + d.max_height()) * 0.5f);
}

// An upper bound for the object's height at (x, z), not the surface itself: the samples nearby for
// an upright terrain, the top of the exact box for everything else. A box from 0 to 10 gives
// 10.11.
float top_of(const btCollisionObject& co, float x, float z) {
  const Binding& b = *binding_of(&co);
  if (b.terrain && co.getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
    if (auto top = terrain_top(co, *b.terrain, x, z)) return *top;
  btVector3 lo, hi;
  co.getCollisionShape()->getAabb(co.getWorldTransform(), lo, hi);
  // The broadphase box may be roomier than the shape.
  if (x < lo.x() || x > hi.x() || z < lo.z() || z > hi.z()) return -kInfiniteDistance;
  // Bullet casts rays at solid shapes by iteration, which may stop a centimetre
  // or so outside the surface.
  return hi.y() + 0.1f + (hi.y() - lo.y()) * 1e-3f;
}

// Every collision object whose box stands over the column through (x, z).
struct Column : btBroadphaseAabbCallback {
  QueryFilter filter;
  float x, z;
  // Stays at this value when nothing stands over the point, which is how top_at() tells an empty
  // column.
  float top = -kInfiniteDistance;
  Column(QueryFilter f, float x_, float z_) : filter(f), x(x_), z(z_) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (filter.accepts(proxy))
      top = std::max(top,
                     top_of(*static_cast<const btCollisionObject*>(proxy->m_clientObject), x, z));
    return true;
  }
};

// Infinity and NaN both become the longest ray; a negative distance becomes 0.
float clamp_distance(float d) { return std::isfinite(d) ? std::max(0.0f, d) : kUnbounded; }

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float max_distance, LayerMask mask,
                                                QueryTriggers triggers) {
  // The direction may have any length, as it is normalised below and distances stay in world
  // units. One of almost no length points nowhere and hits nothing.
  if (glm::length(direction) < 1e-8f) return std::nullopt;
  if (impl_->synced_frame != Engine::current().time().frame_count) sync_transforms();
  const float d = clamp_distance(max_distance);
  const Vec3 dir = glm::normalize(direction);
  const btVector3 from = bt(origin), to = bt(origin + dir * d);
  ClosestRay cb(from, to, QueryFilter{mask, triggers == QueryTriggers::Collide});
  impl_->bw.world->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  // Bullet gives the hit as a fraction of the ray: 0.25 on a ray of 40 is a distance of 10.
  return make_hit(cb.m_collisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * d);
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const Vec3& origin, const Vec3& direction,
                                                  float max_distance, LayerMask mask,
                                                  QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  if (glm::length(direction) < 1e-8f) return out;
  if (impl_->synced_frame != Engine::current().time().frame_count) sync_transforms();
  const float d = clamp_distance(max_distance);
  const Vec3 dir = glm::normalize(direction);
  const btVector3 from = bt(origin), to = bt(origin + dir * d);
  AllRays cb(from, to, QueryFilter{mask, triggers == QueryTriggers::Collide});
  impl_->bw.world->rayTest(from, to, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
    out.push_back(make_hit(cb.m_collisionObjects[i], cb.parts[i], cb.m_hitPointWorld[i],
                           cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * d));
  // Sorting has to come before the filter below, which keeps the first hit it meets for each
  // collider.
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // One hit per collider: the nearest (a ray can cross a mesh or terrain twice).
  std::vector<RaycastHit> unique;
  for (auto& h : out)
    if (std::none_of(unique.begin(), unique.end(),
                     [&](const RaycastHit& u) { return u.collider == h.collider; }))
      unique.push_back(h);
  return unique;
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(const Vec3& origin, float radius,
                                                    const Vec3& direction, float max_distance,
                                                    LayerMask mask, QueryTriggers triggers) {
  if (glm::length(direction) < 1e-8f || radius <= 0) return std::nullopt;
  if (impl_->synced_frame != Engine::current().time().frame_count) sync_transforms();
  const float d = clamp_distance(max_distance);
  const Vec3 dir = glm::normalize(direction);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), bt(origin));
  const btTransform to(btQuaternion::getIdentity(), bt(origin + dir * d));
  ClosestSweep cb(from.getOrigin(), to.getOrigin(),
                  QueryFilter{mask, triggers == QueryTriggers::Collide});
  impl_->bw.world->convexSweepTest(&sphere, from, to, cb, 0);
  if (!cb.hasHit()) return std::nullopt;
  // The distance is how far the sphere's centre travels, not how far off the hit point is: a
  // sphere of radius 0.5 sent straight at a wall 10 away reports about 9.5.
  return make_hit(cb.m_hitCollisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * d);
}

float PhysicsWorld::top_at(float x, float z, LayerMask mask, QueryTriggers triggers) {
  if (impl_->synced_frame != Engine::current().time().frame_count) sync_transforms();
  // No bound can be given for such a point, so the answer is the highest one.
  if (!std::isfinite(x) || !std::isfinite(z)) return kInfiniteDistance;
  constexpr float kThin = 0.01f;
  Column cb(QueryFilter{mask, triggers == QueryTriggers::Collide}, x, z);
  // The broadphase only picks candidates around a thin column; top_of() then tests the point
  // against each shape's own box.
  impl_->bw.world->getBroadphase()->aabbTest(btVector3(x - kThin, -kUnbounded, z - kThin),
                                             btVector3(x + kThin, kUnbounded, z + kThin), cb);
  // An empty column keeps its negative infinite value; a top of 100 becomes about 100.011.
  return cb.top == -kInfiniteDistance ? cb.top : with_rounding_room(cb.top);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& center, float radius,
                                                    LayerMask mask, QueryTriggers triggers) {
  if (impl_->synced_frame != Engine::current().time().frame_count) sync_transforms();
  // A radius of zero or less still makes a tiny probe, so the call acts as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is not added to the world; contactTest() takes it from outside, and the callback
  // needs its address to tell it from what it meets.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
  Overlaps cb(QueryFilter{mask, triggers == QueryTriggers::Collide});
  cb.probe = &probe;
  impl_->bw.world->contactTest(&probe, cb);
  // A member of a local is not moved on return by itself; without this the list would be copied.
  return std::move(cb.found);
}

}  // namespace engine
