// The window's default icon: the 32-pixel image of the application icon,
// decoded at build time from native/icons/ into plain pixels.
#pragma once

#include <cstdint>
#include <span>

namespace zelvo::assets {

struct WindowIcon {
  int width;
  int height;
  // 8-bit RGBA, not premultiplied, rows top to bottom, no row padding
  // (stride = width * 4): 4,096 bytes for 32 by 32.
  std::span<const std::uint8_t> rgba;
};

const WindowIcon& default_window_icon();

}  // namespace zelvo::assets
