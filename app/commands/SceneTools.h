#pragma once

#include <CLI/CLI.hpp>

// The scene command's authoring tools, each in a file of its own (SceneCommand.cpp adds them).
namespace tarnel::app {

// `tarnel scene docs [--out FILE]`: the reference of components and machine actions.
void AddSceneDocsCommand(CLI::App& scene, int& exitCode);
// `tarnel scene fmt FILE... [--check] [--in-place] [--long]`: files rewritten in one form.
void AddSceneFormatCommand(CLI::App& scene, int& exitCode);
// `tarnel scene graph FILE [--machine NAME] [--svg FILE]`: a scene's state machines as diagrams.
void AddSceneGraphCommand(CLI::App& scene, int& exitCode);

}  // namespace tarnel::app
