/*
 * Encodes the render service's framebuffer as a PNG, writes it to the data folder under a
 * time-based name and, as a separate call left to the caller, shows the notice.
 */
#include <tarnel/game/Common/Screenshots.h>

#include <chrono>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/game/Common/CapScreen.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/PluginsExt/BubbleInfoUGUI.h>

namespace tarnel::game {

std::optional<std::filesystem::path> SaveScreenshot(Engine& engine) {
  const std::filesystem::path file =
      engine.dataFolder() / CapScreen::CaptureFileName(std::chrono::system_clock::now());
  const std::vector<uint8_t> png =
      CapScreen::EncodeScreen(engine.Service<RenderService>().framebuffer());
  // An empty encoding counts as a failure, and the short circuit then keeps an existing file from
  // being replaced with no data.
  if (png.empty() || !CapScreen::WriteFileReplacing(file, png)) return std::nullopt;
  Log::Info("CapScreen", "picPath:{}", file.string());
  return file;
}

void AnnounceScreenshot() {
  BubbleInfoUGUI::s_ShowText(Lang::ShownText(u"notice_screenshot").value_or(u"Screenshot saved"));
}

}  // namespace tarnel::game
