#pragma once
// The advertising service. On the desktop a local provider stands in: an advert
// loads after a short delay or fails with a message, a full-screen advert or a
// video covers the screen for a few seconds with a countdown, and a banner sits
// where it was placed. Stepped by game time so tests drive it frame by frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/service.hpp"
#include "platform/ui/gui.hpp"

namespace engine {

// The local provider's behaviour. Like a real network it caps how often a
// full-screen advert may show: within the cap a loaded one reports not loaded.
struct AdProvider {
  double load_delay = 1;
  double show_seconds = 5;
  bool fail_loads = false;
  std::string fail_message = "No fill";
  double interstitial_cap_seconds = 60;
  // What the video's ad unit pays, as the network reports it.
  double reward_amount = 10;
  std::string reward_type = "coins";
};

struct AdRequest {};

// A list of handlers; a subscription ends when its token is dropped.
template <class... A>
class AdEvent {
 public:
  using Token = std::shared_ptr<std::function<void(A...)>>;
  [[nodiscard]] Token subscribe(std::function<void(A...)> f) {
    auto t = std::make_shared<std::function<void(A...)>>(std::move(f));
    handlers_.push_back(t);
    return t;
  }
  // Handlers subscribed while it runs wait for the next one; those dropped
  // meanwhile may still be called once.
  void emit(A... a) {
    std::vector<Token> live;
    for (auto& w : handlers_)
      if (auto t = w.lock()) live.push_back(t);
    std::erase_if(handlers_, [](auto& w) { return w.expired(); });
    for (auto& t : live) (*t)(a...);
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& w : handlers_) n += !w.expired();
    return n;
  }

 private:
  std::vector<std::weak_ptr<std::function<void(A...)>>> handlers_;
};

class AdService;

// One loadable full-screen advert: an interstitial or the rewarded video.
class FullScreenAd {
 public:
  bool is_loaded() const { return state_ == State::Loaded; }
  bool is_showing() const { return state_ == State::Showing; }
  double seconds_left() const { return remaining_; }
  // The player closes it before its end.
  void close();

  AdEvent<> opening, closed;
  AdEvent<const std::string&> failed_to_load;

 protected:
  friend class AdService;
  explicit FullScreenAd(AdService& s) : service_(s) {}

 public:
  virtual ~FullScreenAd() = default;

 protected:
  void begin_load(const std::string& unit_id);
  void begin_show();
  void step(double dt);
  virtual void on_shown() {}
  virtual void on_watched() {}
  enum class State { Idle, Loading, Loaded, Showing } state_ = State::Idle;
  AdService& service_;
  double remaining_ = 0;
};

class InterstitialAd : public FullScreenAd, public std::enable_shared_from_this<InterstitialAd> {
 public:
  InterstitialAd(AdService& s, std::string unit_id) : FullScreenAd(s), unit_(std::move(unit_id)) {}
  void load(const AdRequest&) { begin_load(unit_); }
  // Loaded and outside the provider's frequency cap.
  bool is_loaded() const;
  // The service keeps an advert on screen alive until it ends, whoever drops it.
  void show();
  // Drops a loaded or loading advert; one on screen plays on to its end.
  void destroy();
  const std::string& unit_id() const { return unit_; }

 private:
  std::string unit_;
};

// The single shared rewarded-video object.
class RewardBasedVideoAd : public FullScreenAd {
 public:
  explicit RewardBasedVideoAd(AdService& s) : FullScreenAd(s) {}
  void load(const AdRequest&, const std::string& unit_id) { begin_load(unit_id); }
  void show() {
    if (is_loaded()) begin_show();
  }

  AdEvent<> loaded, started, left_application;
  AdEvent<double, const std::string&> rewarded;

 private:
  void on_shown() override { started.emit(); }
  void on_watched() override;
};

enum class AdPosition { TopLeft, Top, Bottom };
struct AdSize {
  int width = 320, height = 50;
};
inline constexpr AdSize kBannerSize{};

class BannerView {
 public:
  BannerView(AdService& s, std::string unit_id, AdSize size, AdPosition position)
      : service_(s), unit_(std::move(unit_id)), size_(size), position_(position) {}
  void load(const AdRequest&);
  void hide() { hidden_ = true; }
  bool visible() const { return loaded_ && !hidden_; }
  AdPosition position() const { return position_; }
  AdSize size() const { return size_; }

 private:
  friend class AdService;
  void step(double dt);
  AdService& service_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  double loading_ = -1;  // seconds until loaded; negative: not loading
  bool loaded_ = false, hidden_ = false;
};

class AdService : public Service {
 public:
  AdService();
  ~AdService() override;
  // No provider: every request fails with a message.
  void set_provider(std::optional<AdProvider> p) { provider_ = p; }
  const std::optional<AdProvider>& provider() const { return provider_; }
  void initialize(const std::string& app_id) { initialized_.push_back(app_id); }
  const std::vector<std::string>& initialized_with() const { return initialized_; }

  RewardBasedVideoAd& rewarded_video() { return *video_; }
  std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id);
  std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                            AdPosition position);
  // The advert on screen, if any.
  FullScreenAd* showing() const;
  std::vector<std::shared_ptr<BannerView>> banners() const;
  // Where the player closes a full-screen advert early (overlay coordinates).
  static GuiRect close_box();
  // Whether the frequency cap lets an interstitial show now.
  bool interstitial_allowed() const;

  // Between the input and the interface: an advert on screen takes the presses.
  static constexpr int kOrder = -95;
  int order() const override { return kOrder; }
  void on_input() override;
  void on_advance(double dt) override;
  void on_overlay_end() override;

 private:
  friend class FullScreenAd;
  friend class InterstitialAd;
  friend class BannerView;
  friend class RewardBasedVideoAd;
  void draw_full_screen(const FullScreenAd& ad) const;
  std::optional<AdProvider> provider_ = AdProvider{};
  std::vector<std::string> initialized_;
  std::unique_ptr<RewardBasedVideoAd> video_;
  std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
  std::shared_ptr<InterstitialAd> on_screen_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  double clock_ = 0;
  std::optional<double> last_interstitial_;
};

AdService& ad_service();

}  // namespace engine
