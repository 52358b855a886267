// Share links of Sys.
#include <random>
#include <string>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/Url.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/PluginsExt/Globals.h>

namespace tarnel::game {

namespace {

constexpr std::u16string_view kFacebookFeed = u"http://www.facebook.com/dialog/feed";
constexpr std::u16string_view kFacebookHome = u"http://www.facebook.com/";
constexpr std::u16string_view kVkShare = u"http://vk.com/share.php";

// The draw of a share picture, one generator per engine.
class ShareRandom {
 public:
  // Seeded once at construction; later draws continue the same sequence.
  explicit ShareRandom(Engine& /*engine*/) : m_generator(std::random_device{}()) {}
  // The bounds are inclusive, so 4 pictures give 0 to 3. count must be at least 1, since count - 1
  // would wrap around for 0.
  size_t Index(size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(m_generator);
  }

 private:
  std::mt19937 m_generator;
};

void Open(std::u16string_view url) {
  Engine::Current().Service<Application>().OpenURL(url);
}

}  // namespace

// The list is built once, on the first call, and the returned reference stays valid for later
// callers. A server address that changed after that call would not be picked up.
const std::vector<std::u16string>& Sys::ShareImages() {
  // Filled at first use: the pictures live on the game's own server.
  static const std::vector<std::u16string> shareImages = [] {
    const std::u16string base = Globals::AD_SERVER() + u"/share/share";
    return std::vector<std::u16string>{base + u"1.jpg", base + u"2.jpg", base + u"3.jpg",
                                       base + u"4.jpg"};
  }();
  return shareImages;
}

std::u16string Sys::GetShareImage() {
  const std::vector<std::u16string>& images = ShareImages();
  // Drawn anew on each call, so successive shares can carry different pictures or the same one
  // again.
  return images[Engine::Current().Service<ShareRandom>().Index(images.size())];
}

std::u16string Sys::FacebookShareUrl(std::u16string_view appId, std::u16string_view url,
                                     std::u16string_view title, std::u16string_view caption,
                                     std::u16string_view description, std::u16string_view picture) {
  std::u16string address(kFacebookFeed);
  address += u"?app_id=";
  // Appended as it is, so the id must hold no characters with a meaning in a query string.
  address += appId;
  // Escaping keeps a link's own "&" and "=" inside this parameter; unescaped, the part after an
  // "&" would be read as a further parameter of the dialog.
  address += u"&link=" + EscapeURL(url);
  address += u"&name=" + EscapeURL(title);
  address += u"&caption=" + EscapeURL(caption);
  address += u"&description=" + EscapeURL(description);
  address += u"&picture=" + EscapeURL(picture);
  address += u"&redirect_uri=" + EscapeURL(kFacebookHome);
  return address;
}

// Depends only on its arguments and the fixed dialog address, as FacebookShareUrl does; the random
// choice of picture is left to the callers, so equal arguments give equal addresses.
std::u16string Sys::VkShareUrl(std::u16string_view url, std::u16string_view title,
                               std::u16string_view description, std::u16string_view picture) {
  std::u16string address(kVkShare);
  address += u"?url=" + EscapeURL(url);
  address += u"&title=" + EscapeURL(title);
  address += u"&description=" + EscapeURL(description);
  address += u"&image=" + EscapeURL(picture);
  address += u"&noparse=true";
  return address;
}

void Sys::ShareFacebook(std::u16string_view appId, std::u16string_view url,
                        std::u16string_view title, std::u16string_view caption,
                        std::u16string_view description) {
  // The picture is drawn here and passed in, which keeps the address builder free of randomness.
  const std::u16string picture = GetShareImage();
  Open(FacebookShareUrl(appId, url, title, caption, description, picture));
}

void Sys::ShareVk(std::u16string_view url, std::u16string_view title,
                  std::u16string_view description) {
  const std::u16string picture = GetShareImage();
  Open(VkShareUrl(url, title, description, picture));
}

Routine Sys::ShareTwitter() {
  // The await also makes this function a coroutine, which its Routine return type needs.
  co_await NextFrame();
}

}  // namespace tarnel::game
