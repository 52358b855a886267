#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>
#include <tarnel/platform/json/JsonList.h>

namespace tarnel {
class RawImage;
class Text;
}  // namespace tarnel

namespace tarnel::game {

// One row of the game info page: a game's title and description in the current language
// ("title_zh" and "desc_zh" for simplified Chinese; for another language the texts named
// after its table, "title_de", "desc_jp", ..., where the record has them, else "title_en" and
// "desc_en"), its icon through the more-games cache, and its App Store page (China storefront
// for zh, United States otherwise) opened by View, with a short notice of what became of it.
//
// The icon is read from the cache folder when a file of its name is there; otherwise it is
// downloaded and, once it decodes as a picture, written there. An icon that cannot be fetched
// or decoded is logged and leaves the row's placeholder. The icon routine runs on this row.
class GameInfoItemScript : public Component {
 public:
  Ref<Text> m_Title;
  Ref<Text> m_Desc;
  Ref<RawImage> m_RawImage;
  std::u16string m_AppleIdUrl;

  // Fills the row from a catalogue record. A key the record lacks is logged and ends Init
  // there: what was filled before stays.
  void Init(const JsonListRecord& record);
  Routine SetIcon(std::u16string url);
  // Opens m_AppleIdUrl.
  void View();
};

}  // namespace tarnel::game
