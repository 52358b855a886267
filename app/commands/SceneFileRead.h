#pragma once

#include <filesystem>
#include <memory>

#include <tarnel/engine/scene/SceneDocument.h>

namespace tarnel::app {

// Reads and checks one scene file the way the engine loads it: prefab names resolve in the
// nearest folder above it named "scenes" (else its own folder), resources in the assets folder
// above that. Prints each fault to standard error, one line each; nullptr when it has any.
std::unique_ptr<SceneDocument> ReadSceneFile(const std::filesystem::path& file);

}  // namespace tarnel::app
