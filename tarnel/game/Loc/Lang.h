#pragma once

#include <optional>
#include <string>

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Shows the localised text of `locID` in the Text on its own scene object at creation, and
// again whenever Apply is called (a change of language applies it to every Lang).
// The text goes through the table's formatting with no arguments, so "{{" shows as "{" and a
// text with a placeholder is a format error: that is logged and the label keeps the text its
// scene gave it. So does a label created while no table is loaded.
//
// The five status texts of the score board are class-wide. They hold the built-in English
// texts until the first Lang created while a table is loaded replaces them from the table
// (keys "loading", "con_failed", "upl_ing", "upl_fail", "upl_comp"), once per process; a key
// the table lacks keeps its built-in text rather than showing the key to the player.
class Lang : public Component {
 public:
  std::u16string locID;

  static inline std::u16string strLoading = u"LOADING...";
  static inline std::u16string strConnectionFiled = u"WARNING!\nCONNECTION FAILED";
  static inline std::u16string strUploading = u"UPLOADING...";
  static inline std::u16string strUploadFiled = u"UPLOAD FAILED";
  static inline std::u16string strUploadComplete = u"UPLOAD COMPLETE";

  // The text a localised component shows for `id`: the table's text formatted with no
  // arguments, or none (logged) when no table is loaded or the text does not format. An id
  // the table lacks gives the id itself (logged by the table).
  static std::optional<std::u16string> ShownText(const std::u16string& id);

  // Shows the text of `locID` again, from the table loaded now (after a change of language,
  // or of `locID`).
  void Apply();

  // Puts the built-in status texts back, so that the next Lang replaces them again. For hosts
  // that run the game several times in one process (see GTXTManager::Shutdown).
  static void ResetStatusTexts();

 protected:
  void OnCreate() override;

 private:
  static void LoadStatusTexts();
  static inline bool s_statusTextsLoaded = false;
};

}  // namespace tarnel::game
