/*
 * Queues screenshot requests during a frame and writes them as PNG files when the frame ends. Each
 * request fetches pixels from the source, makes the album folder if needed, picks an unused number
 * and, on success, may notify the subscribed handlers. Failures are logged and the remaining
 * requests still run.
 */
#include "platform/device/screenshot_service.hpp"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A name is used as one entry of a folder, never as a path of its own.
bool is_plain_name(const std::string& name) {
  // Both kinds of slash are refused on every platform, and a NUL would cut the path short in C
  // calls.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// The first free number, so earlier pictures are never overwritten.
fs::path next_free_file(const fs::path& folder, const std::string& base_name) {
  for (int n = 1;; ++n) {
    // With shot1.png present and shot2.png not, base name "shot" gives shot2.png.
    fs::path candidate = folder / (base_name + std::to_string(n) + ".png");
    std::error_code ec;
    // A failed check counts as not existing, which ends the search instead of throwing.
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

}  // namespace

fs::path default_pictures_folder() {
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / "Pictures";
  return fs::current_path() / "Pictures";
}

ScreenPixels placeholder_pixels() {
  ScreenPixels p{8, 8, {}};
  // 8 x 8 pixels of 4 bytes make 256 bytes of mid grey; the loop below then makes every fourth
  // byte, the alpha, opaque.
  p.rgba.assign(static_cast<std::size_t>(p.width * p.height * 4), 128);
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

ScreenshotService::ScreenshotService()
    : source_(placeholder_pixels), pictures_(default_pictures_folder()) {}

bool ScreenshotService::save(const std::string& base_name, const std::string& album,
                             bool raise_finished) {
  if (!is_plain_name(base_name) || !is_plain_name(album)) {
    log_error("screenshot refused: bad name '" + base_name + "' in album '" + album + "'");
    return false;
  }
  pending_.push_back({base_name, album, raise_finished});
  return true;
}

int ScreenshotService::subscribe(FinishedHandler handler) {
  handlers_[next_handler_] = std::move(handler);
  return next_handler_++;
}

void ScreenshotService::unsubscribe(int id) { handlers_.erase(id); }

void ScreenshotService::on_end_frame() {
  // Taken out first, so a save() made by a handler waits for the next frame instead of changing
  // the list being walked.
  auto requests = std::move(pending_);
  pending_.clear();
  for (const auto& request : requests) {
    fs::path written;
    if (!write(request, written)) continue;
    if (request.raise_finished) raise(written);
  }
}

bool ScreenshotService::write(const Request& request, fs::path& written) {
  ScreenPixels pixels = source_ ? source_() : ScreenPixels{};
  // The PNG writer reads width * height * 4 bytes, so a shorter buffer must be stopped here.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<std::size_t>(pixels.width * pixels.height * 4)) {
    log_error("screenshot failed: no picture to save");
    return false;
  }
  fs::path folder = pictures_ / request.album;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    log_error("screenshot failed: cannot make " + folder.string() + ": " + ec.message());
    return false;
  }
  written = next_free_file(folder, request.base_name);
  if (!stbi_write_png(written.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                      pixels.width * 4)) {
    log_error("screenshot failed: cannot write " + written.string());
    return false;
  }
  return true;
}

void ScreenshotService::raise(const fs::path& file) {
  // Handlers may unsubscribe while the event runs.
  auto handlers = handlers_;
  // Walks the copy but checks the live map: a handler removed by an earlier one is skipped, and
  // one added meanwhile waits for the next file.
  for (auto& [id, handler] : handlers)
    if (handlers_.count(id)) handler(file);
}

ScreenshotService& screenshots() { return Engine::current().service<ScreenshotService>(); }

}  // namespace engine
