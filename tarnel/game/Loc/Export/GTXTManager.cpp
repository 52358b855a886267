/*
 * Picks the language, fills a storage from its table, rewrites the texts if a pseudo-language is
 * in use, and then keeps the storage. A completed load has already published the storage through
 * GTXTStorageLoc::Instance while Init still holds it locally; the manager's map becomes its owner
 * last. The optional around that map doubles as the flag that Init has run.
 */
#include <tarnel/game/Loc/Export/GTXTManager.h>

#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/DeviceLanguage.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/PseudoLanguage.h>

namespace tarnel::game {

std::unique_ptr<GTXTManager> GTXTManager::mInstance;

GTXTManager& GTXTManager::GetInstance() {
  if (!mInstance) mInstance.reset(new GTXTManager());
  return *mInstance;
}

void GTXTManager::Init() {
  if (mDataDic) return;
  mDataDic.emplace();
  mPseudo = PseudoLanguage::None;
  GTXTStorageLoc::ELanguage lang = GTXTStorageLoc::InitLanguage();
  std::string name = "loc/loc_" + std::string(GTXTStorageLoc::LanguageName(lang));
  Log::Info("Loc", "language {}: loading {}", GTXTStorageLoc::LanguageName(lang), name);
  auto storage = std::make_unique<GTXTStorageLoc>();
  g::txt::TXTFactory::TXTloc prototype;
  g::txt::TXTFactory::ResourcesLoad(name, *storage, prototype);
  // A pseudo-language reads as English to the game and is made from its table here.
  if (Engine::HasCurrent())
    if (const PseudoLanguage pseudo =
            PseudoLanguageOf(Engine::Current().Service<DeviceLanguageService>().LocaleName());
        pseudo != PseudoLanguage::None) {
      Log::Info("Loc", "pseudo-language {}: made from the English table",
                pseudo == PseudoLanguage::Accented ? "xa" : "xr");
      mPseudo = pseudo;
      for (auto& [id, row] : storage->mDataDic) row->val = Pseudolocalize(row->val, pseudo);
    }
  // Moving the pointer leaves the storage at its address, so Instance stays valid.
  mDataDic->emplace(std::type_index(typeid(GTXTStorageLoc)), std::move(storage));
}

void GTXTManager::Reload() {
  // Destroying the old storage clears Instance if it was the current one, and the empty optional
  // lets Init past its early return.
  mDataDic.reset();
  Init();
}

void GTXTManager::Shutdown() {
  mInstance.reset();
  GTXTStorageLoc::Instance = nullptr;
  GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::en;
}

}  // namespace tarnel::game
