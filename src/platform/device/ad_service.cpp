/*
 * Runs adverts through a small state machine driven by game time. A load starts a countdown that
 * on_advance steps down; at zero the advert becomes loaded or reports a failure, and a shown
 * advert counts down the same way until it ends. Each frame on_input lets a press close the advert
 * on screen, and on_overlay_end draws what is showing. The service owns the video but holds
 * interstitials and banners weakly, apart from an interstitial on screen. The provider is read
 * anew at each stage, so changing it affects adverts already under way.
 */
#include "platform/device/ad_service.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

AdService& ad_service() { return Engine::current().service<AdService>(); }

// ---- full-screen adverts ------------------------------------------------------

void FullScreenAd::begin_load(const std::string& unit_id) {
  // A loaded or showing advert ignores the request, while one still loading starts its delay again
  // from the full value.
  if (state_ == State::Showing || state_ == State::Loaded) return;
  if (!service_.provider()) {
    state_ = State::Idle;
    failed_to_load.emit("No advert provider reachable");
    return;
  }
  if (unit_id.empty()) {
    state_ = State::Idle;
    failed_to_load.emit("No ad unit identifier set");
    return;
  }
  state_ = State::Loading;
  remaining_ = service_.provider()->load_delay;
}

void FullScreenAd::begin_show() {
  state_ = State::Showing;
  // Without a provider the time is zero, so the advert ends at its next step.
  remaining_ = service_.provider() ? service_.provider()->show_seconds : 0;
  opening.emit();
  on_shown();
}

// Ending early skips on_watched, so a closed video pays no reward.
void FullScreenAd::close() {
  if (state_ != State::Showing) return;
  state_ = State::Idle;
  closed.emit();
}

// Makes at most one state change per call and drops any time left over. With a load_delay of 1 and
// steps of 0.4, remaining_ goes 0.6, 0.2, -0.2, so the third step finishes the load.
void FullScreenAd::step(double dt) {
  if (state_ != State::Loading && state_ != State::Showing) return;
  remaining_ -= dt;
  if (remaining_ > 0) return;
  if (state_ == State::Loading) {
    const std::optional<AdProvider>& p = service_.provider();
    if (!p || p->fail_loads) {
      state_ = State::Idle;
      failed_to_load.emit(p ? p->fail_message : "No advert provider reachable");
      return;
    }
    state_ = State::Loaded;
    // Only the video has a loaded event; an interstitial's owner has to ask is_loaded().
    if (auto* v = dynamic_cast<RewardBasedVideoAd*>(this)) v->loaded.emit();
    return;
  }
  // Watched to the end: the reward comes before the close.
  state_ = State::Idle;
  // The state is already Idle here, so a reward or close handler can request the next load without
  // begin_load ignoring it.
  on_watched();
  closed.emit();
}

bool InterstitialAd::is_loaded() const {
  return FullScreenAd::is_loaded() && service_.interstitial_allowed();
}

void InterstitialAd::show() {
  if (!is_loaded()) return;
  // Taken before begin_show emits opening, since a handler may drop the last outside pointer.
  // shared_from_this needs the advert to be held by a shared_ptr, as create_interstitial arranges.
  service_.on_screen_ = shared_from_this();
  service_.last_interstitial_ = service_.clock_;
  begin_show();
}

void RewardBasedVideoAd::on_watched() {
  const std::optional<AdProvider>& p = service_.provider();
  rewarded.emit(p ? p->reward_amount : 0, p ? p->reward_type : std::string());
}

void InterstitialAd::destroy() {
  if (state_ != State::Showing) state_ = State::Idle;
}

// ---- banners ------------------------------------------------------------------

void BannerView::load(const AdRequest&) {
  if (!service_.provider() || unit_.empty()) return;
  hidden_ = false;
  // A banner that is already loaded only becomes visible again, with no new delay.
  if (!loaded_) loading_ = service_.provider()->load_delay;
}

void BannerView::step(double dt) {
  if (loading_ < 0) return;
  loading_ -= dt;
  if (loading_ > 0) return;
  loading_ = -1;
  loaded_ = service_.provider() && !service_.provider()->fail_loads;
}

// ---- the service --------------------------------------------------------------

AdService::AdService() : video_(std::make_unique<RewardBasedVideoAd>(*this)) {}
AdService::~AdService() = default;

std::shared_ptr<InterstitialAd> AdService::create_interstitial(const std::string& unit_id) {
  auto ad = std::make_shared<InterstitialAd>(*this, unit_id);
  // Only a weak pointer is kept, so the caller must hold the result or the advert is gone before
  // it can load.
  interstitials_.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> AdService::create_banner(const std::string& unit_id, AdSize size,
                                                     AdPosition position) {
  auto b = std::make_shared<BannerView>(*this, unit_id, size, position);
  banners_.push_back(b);
  return b;
}

std::vector<std::shared_ptr<BannerView>> AdService::banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : banners_)
    if (auto b = w.lock()) out.push_back(b);
  return out;
}

FullScreenAd* AdService::showing() const {
  if (video_->is_showing()) return video_.get();
  for (auto& w : interstitials_)
    if (auto i = w.lock(); i && i->is_showing()) return i.get();
  return nullptr;
}

bool AdService::interstitial_allowed() const {
  if (!last_interstitial_ || !provider_) return true;
  // The cap counts from the start of the last show: with a cap of 60 and a show at clock 100, the
  // next is allowed from 160.
  return clock_ - *last_interstitial_ >= provider_->interstitial_cap_seconds;
}

void AdService::on_advance(double dt) {
  clock_ += dt;
  // An ended interstitial is let go here, not in close(), so it outlives its own closed handlers.
  if (on_screen_ && !on_screen_->is_showing()) on_screen_.reset();
  std::erase_if(interstitials_, [](auto& w) { return w.expired(); });
  std::erase_if(banners_, [](auto& w) { return w.expired(); });
  // Handlers may drop or create adverts while they run, so step copies.
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (auto& w : interstitials_)
    if (auto i = w.lock()) ads.push_back(i);
  video_->step(dt);
  for (auto& i : ads) i->step(dt);
  for (auto& b : banners()) b->step(dt);
}

// Measured from the right edge: on a screen 1280 wide the box spans x 1124 to 1264, leaving a
// margin of 16.
GuiRect AdService::close_box() { return {static_cast<float>(screen().width) - 156, 16, 140, 48}; }

namespace {

bool inside(const GuiRect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// A press that began this frame, by the mouse or a finger, in overlay coordinates.
bool pressed_in(const GuiRect& r) {
  Input& in = input();
  if (in.get_mouse_button_down(0) && inside(r, gui::screen_to_gui_point(in.mouse_position())))
    return true;
  for (const Touch& t : in.touches())
    if (t.phase == TouchPhase::Began && inside(r, gui::screen_to_gui_point(t.position)))
      return true;
  return false;
}

void box(const GuiRect& r, const Color& fill, const std::string& text, int font_size) {
  gui::set_color(fill);
  gui::draw_texture(r, "");
  gui::set_color({1, 1, 1, 1});
  gui::label(r, text, {font_size, {1, 1, 1, 1}, TextAnchor::MiddleCenter});
}

}  // namespace

void AdService::on_input() {
  FullScreenAd* ad = showing();
  // Set before the press is handled, so the interface stays covered for the frame in which that
  // press closes the advert.
  ui().set_covered(ad != nullptr);
  if (ad && pressed_in(close_box())) ad->close();
}

void AdService::on_overlay_end() {
  const Color before = gui::color();
  for (auto& b : banners())
    if (b->visible() && b->position() == AdPosition::TopLeft)
      box({0, 0, float(b->size().width), float(b->size().height)}, {0.16f, 0.22f, 0.42f, 1},
          "Advert", 18);
  // Drawn after the banners so that it covers them.
  if (const FullScreenAd* ad = showing()) draw_full_screen(*ad);
  gui::set_color(before);
}

// The video says what watching it pays, and looks unlike a plain advert.
void AdService::draw_full_screen(const FullScreenAd& ad) const {
  const float w = static_cast<float>(screen().width), h = static_cast<float>(screen().height);
  // Rounded up, so 4.2 seconds left reads 5 and the count shows 0 only once no time remains.
  const int left = static_cast<int>(std::ceil(ad.seconds_left()));
  const GuiStyle line{24, {1, 1, 1, 1}, TextAnchor::MiddleLeft};
  if (&ad == video_.get()) {
    box({0, 0, w, h}, {0.05f, 0.30f, 0.18f, 1}, "Rewarded video", 64);
    std::string pays = "Watch to the end to earn your reward";
    if (provider_) {
      char amount[32];
      // %g leaves out needless zeros: 10 prints as "10" and 2.5 as "2.5".
      std::snprintf(amount, sizeof amount, "%g", provider_->reward_amount);
      pays = "Watch to the end to earn " + std::string(amount) + " " + provider_->reward_type;
    }
    gui::label({24, h / 2 + 48, w - 48, 48}, pays,
               {28, {1, 0.92f, 0.3f, 1}, TextAnchor::MiddleCenter});
    gui::label({24, 16, 400, 48}, "Reward in " + std::to_string(left) + " s", line);
    box(close_box(), {0.45f, 0.45f, 0.45f, 1}, "Skip, no reward", 18);
    return;
  }
  box({0, 0, w, h}, {0.10f, 0.13f, 0.24f, 1}, "Advert", 64);
  gui::label({24, 16, 400, 48}, "Advert ends in " + std::to_string(left), line);
  box(close_box(), {0.55f, 0.16f, 0.14f, 1}, "Close X", 22);
}

}  // namespace engine
