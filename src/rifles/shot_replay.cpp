/*
 * Replays the last logged shot with the game's time stopped, moving its own camera beside the
 * bullet while lines trace the flight. on_update offers the button when the log's count changes,
 * opens on the key and, while open, advances follow. ShowShotReplay saves the time scale, view,
 * random state, hud alphas and own pose, and CloseShotReplay puts them back, so a new change made
 * for a replay needs both halves. on_disable closes as well, so the pause does not outlast the
 * component.
 */
#include "rifles/shot_replay.hpp"

#include <algorithm>
#include <vector>

#include "game/menu_support.hpp"
#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input.hpp"
#include "platform/kits/bullet_camera.hpp"
#include "platform/kits/shot_log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "rifles/shot_replay_text.hpp"

namespace game {
namespace {

// Sideways and up as the shooter saw them.
struct Axes {
  engine::Vec3 right, up;
};
Axes axes_of(const engine::Vec3& aim) {
  // With the aim straight up or down the cross product vanishes and cannot be normalised, so a
  // fixed right is used. The aim is taken to be of unit length, which gives up the same length.
  engine::Vec3 right = glm::cross(engine::kUp, aim);
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : engine::kRight;
  return {right, glm::cross(aim, right)};
}

// The path up to a share of its length, and the point reached there.
std::vector<engine::Vec3> path_up_to(const std::vector<engine::Vec3>& path, float share,
                                     engine::Vec3& reached) {
  // The path needs at least one point. With steps of 3 and 1 and a share of 0.5, left is 2, so the
  // result stops two thirds along the first step.
  float total = 0;
  for (std::size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
  float left = total * share;
  std::vector<engine::Vec3> out{path.front()};
  reached = path.front();
  for (std::size_t i = 1; i < path.size(); ++i) {
    const float step = glm::length(path[i] - path[i - 1]);
    if (step >= left) {
      // A step of almost no length would divide by nearly zero, so its end point is used.
      reached = step > 1e-6f ? path[i - 1] + (path[i] - path[i - 1]) * (left / step) : path[i];
      out.push_back(reached);
      return out;
    }
    left -= step;
    out.push_back(path[i]);
  }
  // A single-point path ends here, as does a full share when rounding leaves a little over.
  reached = path.back();
  return out;
}

std::vector<engine::Vec3> cross_at(const engine::Vec3& at, const Axes& a, float size) {
  // One continuous line: it returns to the centre before the upright arm, so no diagonal joins the
  // two.
  return {at - a.right * size, at + a.right * size, at, at + a.up * size, at - a.up * size};
}

}  // namespace

void ShotReplay::describe(engine::ClassBuilder& b) {
  b.on("ShowShotReplay", &ShotReplay::ShowShotReplay)
      .on("CloseShotReplay", &ShotReplay::CloseShotReplay);
}

void ShotReplay::fields(engine::Fields& f) {
  f("button", button)("panel", panel)("hud", hud)("figuresText", figuresText)("pathLine", pathLine)(
      "aimLine", aimLine)("aimMark", aimMark)("hitMark", hitMark)("slowMotion", slowMotion)(
      "maxReplayTime", maxReplayTime)("minReplayTime", minReplayTime)("viewOffset", viewOffset)(
      "markSize", markSize);
}

void ShotReplay::on_created() { log_ = &engine::ShotLog::of(scene()); }

engine::Camera* ShotReplay::camera() const { return object().get_component<engine::Camera>(); }

void ShotReplay::on_enable() {
  if (open_) return;
  if (engine::Camera* c = camera()) c->set_enabled(false);
  clear_lines();
}

void ShotReplay::on_update() {
  engine::Input& in = engine::input();
  if (!open_) {
    if (log_->count() == seen_) {
      if (seen_ > 0 && in.get_button_down("ShotReplay")) ShowShotReplay();
      return;
    }
    seen_ = log_->count();
    set_panel(button, true);
    return;
  }
  // Opening holds the virtual input, so the closing press is read through that hold.
  if (in.get_button_down_through_hold("ShotReplay") || in.get_button_down_through_hold("Cancel")) {
    CloseShotReplay();
    return;
  }
  // Scaled time stands still during a replay, so progress runs on unscaled time.
  const double played = engine::time().unscaled_time - opened_at_;
  follow(*log_->last(), static_cast<float>(std::min(played / length_, 1.0)));
}

void ShotReplay::on_late_update() {
  if (!open_) return;
  // The manager locks the pointer while the hunt is on; the Back button needs it.
  engine::screen().cursor_locked = false;
  // After the panels' own fades have set them.
  for (std::size_t i = 0; i < hud.size(); ++i)
    if (engine::CanvasGroup* g = hud_group(i)) g->alpha = 0;
}

engine::CanvasGroup* ShotReplay::hud_group(std::size_t i) const {
  return hud[i] ? hud[i]->get_component<engine::CanvasGroup>() : nullptr;
}

void ShotReplay::on_disable() { CloseShotReplay(); }

bool ShotReplay::allowed() const {
  if (!log_ || !log_->last() || !camera()) return false;
  // The slow-motion camera owns the time scale while it follows a bullet.
  if (engine::BulletCamera* follower = engine::BulletCamera::find(scene());
      follower && follower->following())
    return false;
  // Closing releases the hold, so a replay must not open while something else has it.
  if (engine::input().virtual_input_held()) return false;
  const SniperManager* m = SniperManager::Instance.get();
  return m && SniperManager::_GameStarted && !SniperManager::GameEnd &&
         m->gameMode == GameMode::Playing && !m->hunt_over() && !m->menu.isGameOver &&
         m->menu.inHome && !m->menu.paused;
}

void ShotReplay::ShowShotReplay() {
  if (open_ || !allowed()) return;
  const engine::ShotRecord& shot = *log_->last();
  open_ = true;
  engine::Time& t = engine::time();
  // Saved before it is zeroed, as closing restores this value and does not assume 1.
  time_scale_ = t.time_scale;
  t.time_scale = 0;
  engine::input().hold_virtual_input(true);
  view_ = engine::Camera::main(scene());
  if (view_) {
    view_position_ = view_->transform().local_position();
    view_rotation_ = view_->transform().local_rotation();
    view_fov_ = view_->fieldOfView;
  }
  // The manager draws a number every frame of a hunt, time or no time.
  draws_ = engine::Random::instance().save();
  hud_alpha_.clear();
  // One entry per hud element, with 1 where there is no group, so the indices still match on
  // closing.
  for (std::size_t i = 0; i < hud.size(); ++i)
    hud_alpha_.push_back(hud_group(i) ? hud_group(i)->alpha : 1);
  own_position_ = transform().local_position();
  own_rotation_ = transform().local_rotation();
  opened_at_ = t.unscaled_time;
  // A flight of 0.5 s with slowMotion 4 lasts 2 s if the limits allow. minReplayTime must not
  // exceed maxReplayTime, and should be above zero because on_update divides by this length.
  length_ = std::clamp(static_cast<double>(shot.time_of_flight * slowMotion),
                       static_cast<double>(minReplayTime), static_cast<double>(maxReplayTime));
  show_lines(shot);
  if (figuresText) figuresText->text = shot_replay_text(shot);
  set_panel(panel, true);
  camera()->set_enabled(true);
  follow(shot, 0);
}

void ShotReplay::CloseShotReplay() {
  // on_disable also calls this with no replay open; going on would write stale saved values over
  // live ones.
  if (!open_) return;
  open_ = false;
  if (engine::Camera* c = camera()) c->set_enabled(false);
  set_panel(panel, false);
  clear_lines();
  transform().set_local_position(own_position_);
  transform().set_local_rotation(own_rotation_);
  // The rifle eases its zoom a little every frame, time or no time: its view
  // goes back to where it was.
  if (engine::Camera* v = view_.get()) {
    v->transform().set_local_position(view_position_);
    v->transform().set_local_rotation(view_rotation_);
    v->fieldOfView = view_fov_;
  }
  view_.reset();
  for (std::size_t i = 0; i < hud.size() && i < hud_alpha_.size(); ++i)
    if (engine::CanvasGroup* g = hud_group(i)) g->alpha = hud_alpha_[i];
  if (draws_) engine::Random::instance().restore(*draws_);
  draws_.reset();
  engine::time().time_scale = time_scale_;
  engine::input().hold_virtual_input(false);
}

void ShotReplay::show_lines(const engine::ShotRecord& shot) {
  const engine::ShotFigures f = shot.figures();
  const Axes a = axes_of(shot.aim);
  if (aimLine) aimLine->show({shot.muzzle, f.aim_point + shot.aim * 2.0f});
  if (aimMark) aimMark->show(cross_at(f.aim_point, a, markSize));
  // Stays empty until follow reaches full progress, which takes the empty list as the sign that
  // the mark is still to be drawn.
  if (hitMark) hitMark->positions.clear();
}

void ShotReplay::clear_lines() {
  for (engine::LineRenderer* l : {pathLine.get(), aimLine.get(), aimMark.get(), hitMark.get()})
    if (l) l->positions.clear();
}

// The bullet at this share of its flight, and the view beside it.
void ShotReplay::follow(const engine::ShotRecord& shot, float progress) {
  const Axes a = axes_of(shot.aim);
  engine::Vec3 at{0};
  std::vector<engine::Vec3> flown = path_up_to(shot.path(), progress, at);
  if (pathLine) pathLine->show(std::move(flown));
  if (hitMark && progress >= 1 && hitMark->positions.empty())
    hitMark->show(cross_at(shot.end, a, markSize));
  // The offset runs along the shot's own axes, so the view keeps to the same side of the bullet
  // whichever way it flies, looking half a unit ahead of it.
  const engine::Vec3 eye =
      at + a.right * viewOffset.x + a.up * viewOffset.y + shot.aim * viewOffset.z;
  transform().set_position_and_rotation(eye, engine::look_rotation(at + shot.aim * 0.5f - eye));
}

ENGINE_REGISTER_COMPONENT(ShotReplay);

}  // namespace game
