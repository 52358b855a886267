#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>

#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include <tarnel/game/Loc/PseudoLanguage.h>

namespace tarnel::game {

// Starts localisation: chooses the language and loads its table, once per process.
//
// The host calls GetInstance().Init() at start-up, before the first localised component is
// created (components made earlier keep the texts their scene gave them). A table that fails
// to load throws to the caller of Init (see TXTFactory); Init has then run all the same and
// does not try again, GTXTStorageLoc::Instance stays null and the game goes on in the
// components' built-in texts. Main thread only.
class GTXTManager {
 public:
  static constexpr std::string_view TXT_EXTENSION = ".xtxt";

  static GTXTManager& GetInstance();

  void Init();
  // Chooses the language again and loads its table in place of the loaded one (a language
  // picked in the game). Throws as Init does; the old table is gone either way.
  void Reload();

  // The loaded storages by type; set (possibly empty) once Init has run.
  std::optional<std::map<std::type_index, std::unique_ptr<g::txt::GTXTStorage>>> mDataDic;

  // The pseudo-language the loaded table was made in (None for a real language's table).
  PseudoLanguage pseudoLanguage() const { return mPseudo; }

  // Forgets the manager, the loaded table and the chosen language, as a new process would
  // start. For hosts that run the game several times in one process (tests, scripted runs);
  // Lang::ResetStatusTexts() does the same for the status texts.
  static void Shutdown();

 private:
  GTXTManager() = default;
  static std::unique_ptr<GTXTManager> mInstance;
  PseudoLanguage mPseudo = PseudoLanguage::None;
};

}  // namespace tarnel::game
