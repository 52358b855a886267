#pragma once

namespace tarnel {
class Engine;
}

namespace tarnel::app {

// The scene `tarnel play` shows when the assets hold no scene build list: a canvas with a
// title, a button that counts taps into the player's best score (saved with its tamper hash,
// as a run would), a "Quit" button that asks the application to quit, the player record's
// loader and the screen capture of the C key. Object paths: "HostCanvas/Title",
// "HostCanvas/TapButton" (its label "HostCanvas/TapButton/Label"), "HostCanvas/Best",
// "HostCanvas/QuitButton". The hosts' own tests run it, so it stays small and stable.
void RegisterHostScene(Engine& engine);

}  // namespace tarnel::app
