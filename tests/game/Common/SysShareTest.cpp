/*
 * Checks the links and the text the game makes for sharing a score. The share functions open their
 * link through the engine's Application service, and the tests read it back from that service's
 * list of opened addresses. Each test has its own fixture, so the one entry it finds is the link
 * it opened itself. The picture in a link is drawn at random, so links are compared in pieces
 * around it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/Url.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using online_test::Saved;

namespace {

using namespace tarnel::game;

class ShareTest : public keyboard_test::HostScene {
 protected:
  const std::vector<std::string>& Opened() {
    return engine.Service<tarnel::Application>().openedUrls();
  }
  // Returns the text from behind `key` up to the next "&". For the last parameter find gives npos,
  // and substr cuts the oversized length at the end of the string. A missing key gives a marker
  // that matches no picture, so the caller's check fails instead of substr throwing.
  static std::string After(const std::string& url, const std::string& key) {
    const size_t at = url.find(key);
    if (at == std::string::npos) return "<missing>";
    const size_t from = at + key.size();
    return url.substr(from, url.find('&', from) - from);
  }
  Saved<int32_t> m_best{VelGlobals::bestScore};
};

TEST_F(ShareTest, VkEscapesEveryValueInItsOrder) {
  const std::u16string name = u"Zo\u00EB & J #1";
  Sys::ShareVk(u"http://x.org/a?b=c", u"A & B", u"I get 5 score in game 'Tarnel'. " + name);
  ASSERT_EQ(Opened().size(), 1u);
  const std::string& url = Opened()[0];
  // rfind with position 0 can match only at the start, so this is a test for a prefix. It ends
  // where the random picture begins.
  EXPECT_EQ(url.rfind("http://vk.com/share.php?url=http%3a%2f%2fx.org%2fa%3fb%3dc&title=A+%26+B"
                      "&description=I+get+5+score+in+game+%27Tarnel%27.+Zo%c3%ab+%26+J+%231"
                      "&image=",
                      0),
            0u)
      << url;
  EXPECT_TRUE(url.ends_with("&noparse=true")) << url;
  // Any entry of the list may have been drawn, so the link's picture is looked up among all of
  // them in escaped form.
  std::set<std::string> pictures;
  for (const std::u16string& image : Sys::ShareImages())
    pictures.insert(tarnel::ToUtf8(tarnel::EscapeURL(image)));
  EXPECT_TRUE(pictures.contains(After(url, "&image="))) << url;
}

// The "&" inside the id stays as it is, while "#", spaces and ë in the other values are escaped.
// The id must therefore be passed in the form the address needs.
TEST_F(ShareTest, FacebookPassesTheAppIdAsItIsAndEscapesTheRest) {
  Sys::ShareFacebook(u"12&34", u"http://t.org/", u"My name", u"a#b", u"\u00E9 x");
  ASSERT_EQ(Opened().size(), 1u);
  const std::string& url = Opened()[0];
  EXPECT_EQ(url.rfind("http://www.facebook.com/dialog/feed?app_id=12&34&link=http%3a%2f%2ft.org%2f"
                      "&name=My+name&caption=a%23b&description=%c3%a9+x&picture=http%3a%2f%2f",
                      0),
            0u)
      << url;
  EXPECT_TRUE(url.ends_with("&redirect_uri=http%3a%2f%2fwww.facebook.com%2f")) << url;
}

TEST_F(ShareTest, TheSharePictureIsDrawnFromEveryEntry) {
  const std::vector<std::u16string>& images = Sys::ShareImages();
  ASSERT_EQ(images.size(), 4u);
  std::set<std::u16string> seen;
  // The loop stops once every picture has turned up. If the four are equally likely, the chance of
  // still missing one after 400 draws is about 4 * 0.75^400, which is practically zero.
  for (int i = 0; i < 400 && seen.size() < images.size(); ++i) seen.insert(Sys::GetShareImage());
  EXPECT_EQ(seen, std::set<std::u16string>(images.begin(), images.end()));
  for (const std::u16string& image : images) EXPECT_TRUE(image.ends_with(u".jpg"));
}

// The routine needs a component to run on, here a bare Menu2D. It is still running right after the
// start and gone after one frame.
TEST_F(ShareTest, TwitterEndsAfterOneFrameAndOpensNothing) {
  auto* menu = engine.CreateSceneObject("Menu")->AddComponent<Menu2D>();
  const tarnel::RoutineHandle handle = menu->StartRoutine(Sys::ShareTwitter());
  EXPECT_TRUE(engine.routines().IsRunning(handle));
  host.Step();
  EXPECT_FALSE(engine.routines().IsRunning(handle));
  EXPECT_TRUE(Opened().empty());
}

// GetDesc takes the score from VelGlobals::bestScore, which the fixture puts back afterwards.
// Quotes inside the title are neither escaped nor doubled.
TEST_F(ShareTest, TheShareTextGroupsTheBestScoreAndKeepsTheTitleVerbatim) {
  auto* menu = engine.CreateSceneObject("Menu")->AddComponent<Menu2D>();
  VelGlobals::bestScore = 12345;
  EXPECT_EQ(menu->GetDesc(u"Tarnel"), u"I get 12 345 score in game 'Tarnel'. Can you beat me?");
  VelGlobals::bestScore = 0;
  EXPECT_EQ(menu->GetDesc(u"\"Q's\""), u"I get 0 score in game '\"Q's\"'. Can you beat me?");
}

}  // namespace
