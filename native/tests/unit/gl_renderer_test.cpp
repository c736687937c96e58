// Which GL renderers are software rasterisers: the page paints on the CPU
// with them and on the GPU otherwise.
#include <gtest/gtest.h>

#include "shell/gtk/gl_renderer.hpp"

namespace zelvo::shell::gtk {
namespace {

TEST(GlRenderer, MesasSoftwareRasterisersAndNothingElse) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"", true},  // no context could be made: nothing to paint with on a GPU
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"virgl (Intel(R) UHD Graphics 620)", false},
  };
  for (const auto& [renderer, software] : cases) EXPECT_EQ(is_software_renderer(renderer), software) << renderer;
}

}  // namespace
}  // namespace zelvo::shell::gtk
