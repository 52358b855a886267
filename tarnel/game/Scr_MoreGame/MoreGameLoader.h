#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>
#include <tarnel/platform/json/JsonList.h>

namespace tarnel {
class SceneObject;
}

namespace tarnel::game {

// Waits for the more-games check to report a usable cached catalogue (polling
// MoreGameChecker::HasGames in the first frame and then every 3 s of real time), reads and
// parses that file once into the class-wide GameList, and then switches on every button
// registered with it. A loader of a later scene reuses GameList without reading the file.
// Buttons are only ever switched on, and only while bSwitch is set and the list holds a game.
// A catalogue that cannot be read or parsed is logged and changes nothing.
class MoreGameLoader : public Component {
 public:
  using OnMoreGameLoad = std::function<void(const std::vector<JsonListRecord>&)>;

  static inline std::optional<std::vector<JsonListRecord>> GameList;
  static inline Ref<MoreGameLoader> Instance;
  static inline bool bSwitch = true;

  // Adds `go` once; switches it on at once when the games are known.
  void RegisterLisenter(SceneObject* go);
  void UnRegisterLisenter(SceneObject* go);
  // Switches on every registered button when the games are known.
  void ShowButton();
  // Reads and parses the cached catalogue, then tells the listener.
  Routine StartLoad();

  bool waiting() const { return needUpdate; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  static bool Offered(const std::optional<std::vector<JsonListRecord>>& list);
  void ShowButtons(const std::vector<JsonListRecord>& list);

  float startTime = 0;
  bool needUpdate = false;
  OnMoreGameLoad onMoreGameLoad;
  std::vector<Ref<SceneObject>> m_buttons;
};

}  // namespace tarnel::game
