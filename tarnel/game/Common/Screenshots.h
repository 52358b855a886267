#pragma once

#include <filesystem>
#include <optional>

namespace tarnel {
class Engine;
}

namespace tarnel::game {

// What a host's own screenshot key does (the window's F12) where no CapScreen takes the
// picture: saves the screen as last drawn, a PNG named as CapScreen names its captures, in the
// engine's data folder. Returns the file, or nothing (logged) when it could not be saved.
std::optional<std::filesystem::path> SaveScreenshot(Engine& engine);

// Tells the player that a screenshot was saved: the app-wide notice (BubbleInfoUGUI) shows
// "notice_screenshot" in their language. Nothing shows where the scenes have no notice.
void AnnounceScreenshot();

}  // namespace tarnel::game
