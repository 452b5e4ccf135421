#pragma once
// The shot replay: once a shot has ended, the player may watch it again from
// beside its path, slowed down: the path with its drop and drift, the aim
// line and where the crosshair was at that distance, where it struck and the
// figures. The hunt stands still meanwhile (time stopped, the game's keys
// held back) and gets its time scale, view camera, keys and random draws back
// as they were.
// Closed, it costs a comparison a frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/data/fields.hpp"

namespace engine {
class Camera;
class CanvasGroup;
class LineRenderer;
class ShotLog;
class ShotRecord;
class Text;
}  // namespace engine

namespace game {

class ShotReplay : public engine::Component {
  ENGINE_COMPONENT(ShotReplay)
 public:
  engine::ObjectRef button;  // on the hunting display; shown once a shot has ended
  engine::ObjectRef panel;   // the replay's own, over everything while it shows
  // Panels of the hunt kept out of sight meanwhile, by their canvas groups.
  std::vector<engine::ObjectRef> hud;
  engine::Ref<engine::Text> figuresText;
  engine::Ref<engine::LineRenderer> pathLine, aimLine, aimMark, hitMark;
  float slowMotion = 20;    // the flight takes this many times as long...
  float maxReplayTime = 8;  // ...but never more than this many seconds
  float minReplayTime = 1.5f;
  engine::Vec3 viewOffset{1.2f, 0.25f, -1.0f};  // right of, above and behind the bullet
  float markSize = 0.15f;

  // Button actions; the "ShotReplay" key does either, Escape closes.
  void ShowShotReplay();
  void CloseShotReplay();

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_enable() override;
  void on_update() override;
  void on_late_update() override;
  void on_disable() override;

  bool showing() const { return open_; }
  // Whether the replay would open now: a shot has ended and the hunt is on.
  bool allowed() const;

 private:
  void follow(const engine::ShotRecord& shot, float progress);
  engine::Camera* camera() const;
  void show_lines(const engine::ShotRecord& shot);
  void clear_lines();
  engine::CanvasGroup* hud_group(std::size_t i) const;

  engine::ShotLog* log_ = nullptr;  // the scene's, which outlives its objects
  std::uint64_t seen_ = 0;
  bool open_ = false;
  double opened_at_ = 0, length_ = 1;
  // What the hunt had when the replay opened.
  double time_scale_ = 1;
  engine::Ref<engine::Camera> view_;
  engine::Vec3 view_position_{0}, own_position_{0};
  engine::Quat view_rotation_{1, 0, 0, 0}, own_rotation_{1, 0, 0, 0};
  float view_fov_ = 60;
  std::optional<engine::Random::Saved> draws_;
  std::vector<float> hud_alpha_;
};

}  // namespace game
