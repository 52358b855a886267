/*
 * Turns a rate or more-games request into a store link, opens it through the Application service
 * and shows the outcome as a notice. The versions of RateGame and MoreGame without arguments
 * gather the identifiers and start a routine on the shared instance; the routine calls the version
 * with arguments, which picks the link and ends in OpenStorePage.
 */
#include <tarnel/game/PluginsExt/StoreView.h>

#include <charconv>
#include <utility>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/PluginsExt/BubbleInfoUGUI.h>
#include <tarnel/game/PluginsExt/Globals.h>

namespace tarnel::game {

TARNEL_COMPONENT(StoreView, Component);
TARNEL_DESCRIBE(StoreView,
                "Opens the store page to rate the game or list the developer's other games.");

namespace {

void Open(const std::u16string& url) {
  StoreView::OpenStorePage(url);
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
         c == 0x00A0 || c == 0x3000;
}

}  // namespace

void StoreView::OnCreate() {
  if (!Instance) Instance = this;
}

void StoreView::OnRemove() {
  // A second view, which OnCreate did not register, must not clear the reference to the live one
  // when it goes.
  if (Instance.get() == this) Instance = nullptr;
}

StoreView* StoreView::GetInstance() {
  if (!Instance) {
    Engine& engine = Engine::Current();
    SceneObject* object = engine.CreateSceneObject("#StoreView");
    Instance = object->AddComponent<StoreView>();
    engine.MakePersistent(object);
  }
  return Instance.get();
}

void StoreView::OpenStorePage(const std::u16string& url) {
  using Opening = Application::UrlOpening;
  const Opening opening = Engine::Current().Service<Application>().OpenURL(url);
  // The player sees that the tap did something, whether or not a browser comes up.
  const auto [id, english] =
      opening == Opening::HandedToDesktop
          ? std::pair{u"notice_store_opening", u"Opening the store page…"}
      : opening == Opening::DesktopFailed
          ? std::pair{u"notice_link_failed", u"The store page could not be opened"}
          : std::pair{u"notice_links_off", u"Opening links is switched off"};
  // The text that Lang has for the id comes first; the English one is the fallback.
  BubbleInfoUGUI::s_ShowText(Lang::ShownText(id).value_or(english));
}

void StoreView::RateGame() {
  Globals::Init();
  // The configured identifier carries a leading blank that would break the link.
  std::u16string appId = Globals::BundleId;
  // A text of blanks alone gives npos, for which substr would throw; it becomes empty instead, and
  // RateGame with arguments then opens nothing.
  const size_t first = appId.find_first_not_of(u' ');
  appId = first == std::u16string::npos ? std::u16string() : appId.substr(first);
  if (StoreView* view = GetInstance()) view->StartRoutine(view->RateGameRoutine(appId, u"gp"));
}

void StoreView::MoreGame() {
  // The search by publisher does not use the app identifier, so it is passed empty.
  if (StoreView* view = GetInstance())
    view->StartRoutine(view->MoreGameRoutine(std::u16string(), DeveloperName()));
}

// The strings are taken by value so that the routine owns them: references could outlive the
// caller's locals if the body runs after the caller has returned.
Routine StoreView::RateGameRoutine(std::u16string appId, std::u16string storename) {
  RateGame(appId, storename);
  co_return;
}

Routine StoreView::MoreGameRoutine(std::u16string appId, std::u16string devId) {
  MoreGame(appId, devId);
  co_return;
}

void StoreView::RateGame(std::u16string_view appId, std::u16string_view storename) {
  if (appId.empty() || storename.empty()) return;
  const std::u16string id(appId);
  if (storename == u"gp")
    Open(u"market://details?id=" + id);
  else
    Open(u"amzn://apps/android?p=" + id);
}

void StoreView::MoreGame(std::u16string_view appId, std::u16string_view devId) {
  if (devId.empty())
    Open(u"amzn://apps/android?p=" + std::u16string(appId) + u"&showAll=1");
  else
    Open(u"market://search?q=pub:" + std::u16string(devId));
}

// " 42 " gives 42 and "+7" gives 7; "12a", a text of blanks alone and a number too large for
// int32_t give 0.
int32_t StoreView::StringToInt(std::u16string_view text) {
  if (text.empty()) return -1;
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  std::string digits;
  for (size_t i = first; i < last; ++i) {
    const char16_t c = text[i];
    // Refused before the cast to char, which would cut a wider code unit down to an unrelated
    // byte.
    if (c > 0x7F) return 0;
    digits += static_cast<char>(c);
  }
  // from_chars takes no leading '+', which a decimal integer text may carry.
  const char* begin = digits.data();
  const char* end = digits.data() + digits.size();
  if (begin != end && *begin == '+') {
    ++begin;
    // from_chars reads a minus itself, so without this test "+-5" would pass as -5.
    if (begin != end && *begin == '-') return 0;
  }
  int32_t value = 0;
  const auto [ptr, error] = std::from_chars(begin, end, value);
  // from_chars stops quietly at the first character that is no digit; ptr short of end reveals
  // such a rest.
  if (error != std::errc() || ptr != end || begin == end) return 0;
  return value;
}

std::u16string StoreView::DeveloperName() {
  return ToUtf16(BuildSettings::Current().developerName);
}

}  // namespace tarnel::game
