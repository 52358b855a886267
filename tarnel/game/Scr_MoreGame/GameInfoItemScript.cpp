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
#include <tarnel/game/Scr_MoreGame/MoreGameCache.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/game/Scr_MoreGame/MoreGameFiles.h>

namespace tarnel::game {

TARNEL_COMPONENT(GameInfoItemScript, Component);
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

}  // namespace

void GameInfoItemScript::Init(const JsonListRecord& record) {
  const bool chinese = GTXTStorageLoc::GetLanguage() == GTXTStorageLoc::ELanguage::zh;
  const std::u16string* title = Lookup(record, chinese ? u"title_zh" : u"title_en");
  if (!title) return;
  if (m_Title) m_Title->text = *title;
  const std::u16string* desc = Lookup(record, chinese ? u"desc_zh" : u"desc_en");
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

  const bool cached = std::filesystem::is_regular_file(local);
  WebRequest request =
      WebRequest::Get(cached ? MoreGameFiles::FileUrl(ToUtf16(local.string())) : url);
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
  sceneObject()->engine().Service<Application>().OpenURL(m_AppleIdUrl);
}

}  // namespace tarnel::game
