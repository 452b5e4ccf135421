/*
 * Folds the scene's objects, chosen stored values and the random generator's state into one 64-bit
 * number, and prints it as text for recordings. The order of the folding is part of the result, so
 * changing it or the fields makes older recordings differ.
 */
#include "app/state_checksum.hpp"

#include <bit>
#include <cstdio>

#include "economy/stored_keys.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/store/settings.hpp"

namespace app {
namespace {

// FNV-1a: simple, and the same on every machine for the same bytes.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // The extra byte is the terminating zero: it keeps "ab", "c" apart from "a", "bc".
  void text(const std::string& s) { bytes(s.data(), s.size() + 1); }
  // Hashes the float's bits, so 0.0 and -0.0 differ.
  void number(float f) { bytes(&f, sizeof f); }
  void number(int i) { bytes(&i, sizeof i); }
};

void add_object(Hash& h, const engine::SceneObject& o) {
  h.text(o.name());
  h.number(o.active_self() ? 1 : 0);
  const engine::Transform& t = o.transform();
  const engine::Vec3 p = t.position(), s = t.local_scale();
  const engine::Quat q = t.rotation();
  for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z}) h.number(f);
}

void add_stored_values(Hash& h) {
  auto& store = engine::settings();
  namespace k = game::keys;
  // A key not stored counts as 0.
  for (std::string_view key : {k::TotalCredits, k::Bullet_1, k::Bullet_2, k::Bullet_3, k::life,
                               k::Auto_Shoot1, k::Auto_Shoot2, k::SelfCreateAnimal})
    h.number(store.get_int(key, 0));
  // Only a level key's presence counts, not its value.
  for (int level = k::kFirstKeyedLevel; level <= k::kLastKeyedLevel; ++level)
    h.number(store.has_key(k::level_key(level)) ? 1 : 0);
}

}  // namespace

std::uint64_t state_checksum(engine::Engine& engine) {
  Hash h;
  for (const auto& o : engine.scene().objects())
    if (!o->marked_for_removal()) add_object(h, *o);
  add_stored_values(h);
  h.text(engine::Random::instance().state());
  return h.h;
}

std::string checksum_text(std::uint64_t sum) {
  char buf[17];
  // Sixteen zero-padded digits and the terminator fill buf: 255 gives 00000000000000ff.
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(sum));
  return buf;
}

}  // namespace app
