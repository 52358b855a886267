#pragma once

#include <string>
#include <string_view>

namespace tarnel {
class Engine;
}

namespace tarnel::game {

// The language the player picks in the game, in place of the device's. It is stored under the
// device language's own setting ("system_language", see DeviceLanguageService), so it holds at
// the next start too, and it applies at once: the table of the new language is loaded and every
// localised component of the active scene and of the objects kept across scenes shows its text
// again (Lang, LangTextMesh, MaterialLoc), the score board's status texts included.
class LanguageChoice {
 public:
  // `name` is a table name ("de", "zh_tw", "jp", ...) or a locale name ("ja_JP", "zh-Hant").
  // A table that cannot be loaded is logged and the language in use before stays, setting
  // and texts alike. Returns whether the new language is in use.
  static bool Choose(Engine& engine, std::string_view name);

  // Shows the current table's texts again in every localised component.
  static void ApplyEverywhere(Engine& engine);
};

}  // namespace tarnel::game
