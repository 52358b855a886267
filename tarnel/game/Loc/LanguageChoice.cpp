/*
 * Switches the game's language while it runs: stores the choice, reloads the text table, then has
 * the localised components read it again. A load that fails restores the former setting and loads
 * once more, so setting and table stay in step. The components are refreshed last because they
 * read whichever table is then loaded.
 */
#include <tarnel/game/Loc/LanguageChoice.h>

#include <exception>
#include <memory>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/services/DeviceLanguage.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/Loc/LangLayout.h>
#include <tarnel/game/Loc/LangTextMesh.h>
#include <tarnel/game/Loc/MaterialLoc.h>

namespace tarnel::game {

namespace {

constexpr const char* kModule = "Loc";

bool LoadTable() {
  try {
    GTXTManager::GetInstance().Reload();
    // A reload that returns without throwing still counts as failed if it leaves no table
    // instance.
    return GTXTStorageLoc::Instance != nullptr;
  } catch (const std::exception& e) {
    Log::Error(kModule, "the text table could not be loaded: {}", e.what());
    return false;
  }
}

void ApplyUnder(SceneObject& root) {
  // Inactive objects are included because LangTextMesh, MaterialLoc and LangLayout otherwise apply
  // only at creation: a hidden screen would later open in the old language.
  constexpr auto all = TreeSearch::WithInactive;
  for (Lang* lang : root.ComponentsInTree<Lang>(all)) lang->Apply();
  for (LangTextMesh* mesh : root.ComponentsInTree<LangTextMesh>(all)) mesh->Apply();
  for (MaterialLoc* material : root.ComponentsInTree<MaterialLoc>(all)) material->Apply();
  for (LangLayout* layout : root.ComponentsInTree<LangLayout>(all)) layout->Apply();
}

}  // namespace

bool LanguageChoice::Choose(Engine& engine, std::string_view name) {
  SettingsStore& settings = engine.Service<SettingsStore>();
  const std::string key(DeviceLanguageService::kSettingKey);
  // Read before the setting is overwritten; an empty string is taken below as no language stored.
  const std::string before = settings.GetString(key);
  if (Result<void> stored = settings.SetString(key, name); !stored) {
    Log::Error(kModule, "the language '{}' could not be stored: {}", name, stored.error().message);
    return false;
  }
  // LoadTable is given no name: the reload finds the language through the setting, so the setting
  // has to be stored first.
  const bool loaded = LoadTable();
  if (!loaded) {
    Log::Warning(kModule, "keeping the language in use before ('{}')", before);
    // With nothing stored before, the key is deleted rather than set to an empty text, so the
    // device's language decides again.
    const bool putBack =
        before.empty() ? settings.DeleteKey(key) : settings.SetString(key, before).has_value();
    if (!putBack) Log::Error(kModule, "the language setting could not be put back");
    // Loads again under the restored setting; the method still returns false, the outcome of the
    // first load.
    LoadTable();
  }
  // Runs after a failed choice too, since the table has been reloaded by then either way.
  Lang::ResetStatusTexts();
  ApplyEverywhere(engine);
  if (loaded)
    Log::Info(kModule, "language chosen: {} ({})", name,
              GTXTStorageLoc::LanguageName(GTXTStorageLoc::GetLanguage()));
  return loaded;
}

void LanguageChoice::ApplyEverywhere(Engine& engine) {
  for (const std::unique_ptr<SceneObject>& root : engine.activeScene().roots()) ApplyUnder(*root);
  for (const std::unique_ptr<SceneObject>& root : engine.persistentScene().roots())
    ApplyUnder(*root);
}

}  // namespace tarnel::game
