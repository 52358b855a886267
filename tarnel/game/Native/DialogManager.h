#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel::game {

class AndroidMessage;
class AndroidDialog;
class AndroidRateUsPopUp;

// Holds the three in-scene dialogs (set in scene data) and keeps them across scene loads once
// it has started; the dialogs' Create operations find them through Instance.
class DialogManager : public Component {
 public:
  static inline Ref<DialogManager> Instance;

  Ref<AndroidMessage> androidMessage;
  Ref<AndroidDialog> androidDialog;
  Ref<AndroidRateUsPopUp> androidRateUsPopUp;

  // Opens the store's rating page for this game.
  void RateGame();

 protected:
  void OnStart() override;
};

}  // namespace tarnel::game
