#include <tarnel/game/Scr_MoreGame/GameInfoItemScript.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/WebRequest.h>
#include <tarnel/engine/ui/RawImage.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/PluginsExt/StoreView.h>
#include <tarnel/game/Scr_MoreGame/MoreGameCache.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/game/Scr_MoreGame/MoreGameFiles.h>

namespace tarnel::game {

TARNEL_COMPONENT(GameInfoItemScript, Component);
TARNEL_DESCRIBE(GameInfoItemScript,
                "One row of the game info page: title, description, icon and store link.");
TARNEL_FIELDS(GameInfoItemScript, m_Title, m_Desc, m_RawImage, m_AppleIdUrl);
TARNEL_OPERATIONS(GameInfoItemScript, View);

namespace {

constexpr const char* kModule = "MoreGame";
constexpr std::u16string_view kStoreChina = u"https://apps.apple.com/cn/app/id";
constexpr std::u16string_view kStoreUnitedStates = u"https://apps.apple.com/us/app/id";

const std::u16string* Lookup(const JsonListRecord& record, const std::u16string& key) {
  auto found = record.find(key);
  if (found != record.end()) return &found->second;
  Log::Warning(kModule, "a game of the catalogue has no '{}'", ToUtf8(key));
  return nullptr;
}

// The key of a text in the player's language: "_zh" for simplified Chinese, the language's
// own table name when the catalogue has a text of that name, else "_en".
std::u16string TextKey(const JsonListRecord& record, std::u16string_view prefix,
                       GTXTStorageLoc::ELanguage language) {
  std::u16string own(prefix);
  own += ToUtf16(GTXTStorageLoc::LanguageName(language));
  if (language == GTXTStorageLoc::ELanguage::zh || record.contains(own)) return own;
  return std::u16string(prefix) + u"en";
}

}  // namespace

void GameInfoItemScript::Init(const JsonListRecord& record) {
  const GTXTStorageLoc::ELanguage language = GTXTStorageLoc::GetLanguage();
  const bool chinese = language == GTXTStorageLoc::ELanguage::zh;
  const std::u16string* title = Lookup(record, TextKey(record, u"title_", language));
  if (!title) return;
  if (m_Title) m_Title->text = *title;
  const std::u16string* desc = Lookup(record, TextKey(record, u"desc_", language));
  if (!desc) return;
  if (m_Desc) m_Desc->text = *desc;
  const std::u16string* appleId = Lookup(record, u"apple_id");
  if (!appleId) return;
  m_AppleIdUrl = std::u16string(chinese ? kStoreChina : kStoreUnitedStates) + *appleId;
  const std::u16string* icon = Lookup(record, u"icon");
  if (!icon) return;
  StartRoutine(SetIcon(*icon), "SetIcon");
}

Routine GameInfoItemScript::SetIcon(std::u16string url) {
  const std::optional<std::u16string> folder = MoreGameChecker::GetLocalPath();
  const std::optional<std::string> name = MoreGameCache::FileNameOf(url);
  if (!folder || !name) co_return;
  const std::filesystem::path local = std::filesystem::path(ToUtf8(*folder)) / *name;

  // The icon's address comes from the downloaded catalogue: Get fetches it from the web only,
  // and the cached copy is read only when it is a regular file of the cache itself.
  const bool cached = MoreGameCache::Holds(local);
  WebRequest request =
      cached ? WebRequest::GetLocalFile(MoreGameFiles::FileUrl(ToUtf16(local.string())))
             : WebRequest::Get(url);
  co_await request.Send();
  if (!request.error().empty()) {
    Log::Warning(kModule, "icon {} failed: {}", request.url(), request.error());
    co_return;
  }
  Result<Texture2D> texture = Texture2D::FromPng(request.data());
  if (!texture) {
    // Not kept in the cache either, so the next display asks the network again.
    Log::Warning(kModule, "icon {} is not a picture: {}", request.url(), texture.error().message);
    co_return;
  }
  if (!cached) MoreGameCache::ReplaceFile(local, request.data());
  request.Dispose();
  if (m_RawImage) m_RawImage->texture = std::make_shared<Texture2D>(std::move(*texture));
}

void GameInfoItemScript::View() {
  StoreView::OpenStorePage(m_AppleIdUrl);
}

}  // namespace tarnel::game
