/*
 * Passes a component's requests on to its object, scene and scheduler, and decides when a change
 * of enabled_ reaches the component as a callback. enabled_ holds what was asked for,
 * enable_delivered_ whether on_enable was sent with no on_disable since. Routines and calls are
 * scheduled with the component as owner, which is how they are stopped later.
 */
#include "platform/core/component.hpp"

#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

bool Component::is_active_and_enabled() const { return enable_delivered_ && !removed_; }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation or after removal only the wish is kept, with no callback.
  if (!object_ || !created_ || removed_) return;
  if (enabled && object_->active_in_hierarchy() && !enable_delivered_) {
    // Set before the callback, so an on_enable that calls set_enabled(false) still gets its
    // on_disable.
    enable_delivered_ = true;
    object_->scene().note_enabled(*this);
    on_enable();
  } else if (!enabled && enable_delivered_) {
    enable_delivered_ = false;
    object_->scene().note_live(*this);
    on_disable();
  }
}

RoutineHandle Component::start_routine(Routine routine) {
  // A routine cannot run on an object that is switched off.
  if (!object_ || !object_->active_in_hierarchy() || removed_) return {};
  return scene().scheduler().start(*this, std::move(routine));
}

void Component::stop_all_routines() { scene().scheduler().stop_routines_of(*this); }

CallHandle Component::invoke(std::string_view action, double delay) {
  return invoke_repeating(action, delay, 0);
}

CallHandle Component::invoke_repeating(std::string_view action, double delay, double interval) {
  // Looked up now, so an unknown name is logged at once and gives an empty handle.
  const ClassInfo::Handler* handler = class_info().find(action);
  if (!handler) {
    log_error("Trying to invoke " + std::string(type_name()) + "." + std::string(action) +
              " which has no such action.");
    return {};
  }
  // A copy, so the scheduled call holds no pointer into the class's handlers.
  auto h = *handler;
  return scene().scheduler().schedule(
      *this, std::string(action), [this, h] { h(*this, {}); }, delay, interval);
}

CallHandle Component::invoke(std::function<void()> call, double delay) {
  return scene().scheduler().schedule(*this, {}, std::move(call), delay, 0);
}

void Component::cancel_invoke(std::string_view action) {
  scene().scheduler().cancel_calls_of(*this, action);
}

bool Component::is_invoking(std::string_view action) const {
  // With no object there is no scene to ask, so the answer is false.
  return object_ && object_->scene().scheduler().has_calls_of(*this, action);
}

bool Component::call(std::string_view name, const Arg& arg) {
  const ClassInfo::Handler* handler = class_info().find(name);
  if (!handler) return false;
  (*handler)(*this, arg);
  return true;
}

}  // namespace engine
