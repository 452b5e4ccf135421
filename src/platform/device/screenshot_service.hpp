#pragma once
// Screenshots as the device keeps them: PNG files in an album folder of the
// user's pictures folder, each named from a base name and a running number.
// A save asked for during a frame is taken at the end of that frame, once the
// frame is drawn, and may raise the finished event.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

class ScreenshotService : public Service {
 public:
  using PixelSource = std::function<ScreenPixels()>;
  using FinishedHandler = std::function<void(const std::filesystem::path& file)>;

  ScreenshotService();

  // Queues a save for the end of this frame. Names are single folder entries;
  // one that would leave the pictures folder is refused with an error.
  bool save(const std::string& base_name, const std::string& album, bool raise_finished);

  // The finished event: called with the written file after each save that asked for it.
  int subscribe(FinishedHandler handler);
  void unsubscribe(int id);

  // Where the frame's pixels come from; the renderer installs its back buffer here.
  void set_pixel_source(PixelSource source) { source_ = std::move(source); }
  // $XDG_PICTURES_DIR, else ~/Pictures, unless set (tests).
  void set_pictures_folder(std::filesystem::path folder) { pictures_ = std::move(folder); }
  const std::filesystem::path& pictures_folder() const { return pictures_; }

  void on_end_frame() override;

 private:
  struct Request {
    std::string base_name;
    std::string album;
    bool raise_finished = false;
  };
  bool write(const Request& request, std::filesystem::path& written);
  void raise(const std::filesystem::path& file);

  PixelSource source_;
  std::filesystem::path pictures_;
  std::vector<Request> pending_;
  std::map<int, FinishedHandler> handlers_;
  int next_handler_ = 1;
};

// The user's pictures folder as the desktop names it.
std::filesystem::path default_pictures_folder();
// A small flat picture until the renderer supplies the drawn frame.
ScreenPixels placeholder_pixels();
// Short form; created on first use.
ScreenshotService& screenshots();

}  // namespace engine
