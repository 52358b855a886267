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
// (simplified Chinese for zh, English otherwise), its icon through the more-games cache, and
// its App Store page (China storefront for zh, United States otherwise) opened by View.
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
