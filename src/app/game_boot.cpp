#include "app/game_boot.hpp"

#include <cstdio>
#include <memory>

#include "app/installed_assets.hpp"
#include "levels/level_check.hpp"
#include "outreach/store_pages.hpp"
#include "platform/anim/animator_graph.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/device/ad_service.hpp"
#include "platform/device/runtime_bridge.hpp"
#include "platform/device/screenshot_service.hpp"
#include "platform/input/input.hpp"
#include "platform/input/stored_bindings.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/store/settings.hpp"

namespace app {

std::filesystem::path assets_dir(const Options& options) {
  return options.assets_dir.empty() ? default_assets_dir()
                                    : std::filesystem::path(options.assets_dir);
}

std::filesystem::path main_scene_path(const Options& options) {
  return options.scene.empty() ? assets_dir(options) / "scenes" / "main.json"
                               : std::filesystem::path(options.scene);
}

namespace {

void open_store(engine::Engine& engine, const Options& options) {
  if (options.memory_store) {
    engine::install_settings(nullptr);
    // A mesh the game keeps on disk is read, never written; a built one stays in memory.
    engine::NavMesh::set_cache_folder(options.data_dir.empty()
                                          ? engine::NavMesh::user_cache_folder(options.app_folder)
                                          : std::filesystem::path{},
                                      true);
    // A run that keeps nothing leaves no pictures in the player's album either.
    engine.service<engine::ScreenshotService>().set_pictures_folder(
        std::filesystem::temp_directory_path() / "sniper-hunt-memory-run");
    return;
  }
  const std::filesystem::path data = options.data_dir.empty()
                                         ? engine::default_data_dir(options.app_folder)
                                         : std::filesystem::path(options.data_dir);
  engine::install_settings(engine::open_settings_store(data));
  // A run given its own folder keeps everything it writes there.
  engine::NavMesh::set_cache_folder(options.data_dir.empty()
                                        ? engine::NavMesh::user_cache_folder(options.app_folder)
                                        : data / "navmesh");
}

// The video's ad unit pays what the game grants for it, so the advert says so.
void configure_adverts(engine::Engine& engine, const Options& options) {
  engine::AdProvider provider;
  provider.reward_amount = 500;
  provider.reward_type = "Credits";
  if (options.advert_cap) provider.interstitial_cap_seconds = *options.advert_cap;
  engine.service<engine::AdService>().set_provider(provider);
}

}  // namespace

void boot_sounds(const Options& options) {
  engine::Log::instance().set_echo(!options.quiet);
  engine::load_sounds(assets_dir(options) / "sounds");
}

bool boot_after_sounds(engine::Engine& engine, const Options& options) {
  const std::filesystem::path assets = assets_dir(options);
  engine::Templates::instance().set_folder(assets / "templates");
  engine::AnimatorControllers::instance().set_folder(assets / "animators");
  open_store(engine, options);
  // The player's rebindings come from the store, so it opens first.
  engine::Input& input = engine.service<engine::Input>();
  input.screen().touch_device = options.touch;
  try {
    input.load_map(assets / "input.json");
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return false;
  }
  engine::apply_stored_bindings(input.map(), engine::settings());
  // The desktop has no phone runtime; sharing lands on the clipboard instead.
  engine.service<engine::BridgeService>().set_bridge(
      std::make_unique<engine::DesktopShareBridge>(game::host_activity_class()));
  configure_adverts(engine, options);
  return true;
}

bool boot(engine::Engine& engine, const Options& options) {
  boot_sounds(options);
  return boot_after_sounds(engine, options);
}

namespace {

void load_scene_with(engine::Engine& engine, const std::string& name, engine::Scene::Loader file) {
  // The navigation mesh is built as the scene loads, before any animal needs it.
  engine.load_scene(name, [file = std::move(file), name](engine::Scene& scene) {
    file(scene);
    game::check_levels_can_be_won(scene, name);
    scene.service<engine::NavMesh>();
  });
}

}  // namespace

void load_scene(engine::Engine& engine, const std::filesystem::path& scene_file) {
  load_scene_with(engine, scene_file.string(), engine::scene_file_loader(scene_file));
}

void load_scene(engine::Engine& engine, const std::filesystem::path& scene_file,
                std::future<engine::Json> read_ahead) {
  load_scene_with(engine, scene_file.string(),
                  engine::scene_file_loader(scene_file, std::move(read_ahead)));
}

void set_advert_cap(engine::Engine& engine, double seconds) {
  auto& ads = engine.service<engine::AdService>();
  if (!ads.provider()) return;
  engine::AdProvider p = *ads.provider();
  p.interstitial_cap_seconds = seconds;
  ads.set_provider(p);
}

void shut_down(engine::Engine& engine) {
  engine.reset_scene();
  engine::settings().flush();
}

}  // namespace app
