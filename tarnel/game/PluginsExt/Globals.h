#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarnel::game {

// The configuration of the build as the game uses it: version, title, store and service
// identifiers, the store page and the score and ad server's base address, plus the folder for
// the game's own files and a few screen-shape questions.
//
// The fields that come from the build settings (loaded at program start) are filled by Init()
// the first time any operation of this class runs. Code that reads those fields directly calls
// Init() first; it is cheap and does nothing after the first time.
class Globals {
 public:
  static inline std::u16string version = u"1.0";
  static inline std::u16string fbID;
  static inline std::u16string APPLE_ID;
  // As configured: with its one leading blank.
  static inline std::u16string BundleId;
  // The server base address in standard Base64.
  static inline std::u16string CONSTANTS;
  // The store page; its id is BundleId without the blank.
  static inline std::u16string APP_URL;
  // The decoded server base address; unset until AD_SERVER() first runs.
  static inline std::optional<std::u16string> __AD_SERVER;

  static void Init();

  // "Tarnel": the game parameter of the server requests and the share texts.
  static std::u16string GameTitle() { return u"Tarnel"; }
  // The server base address (scheme and host, no trailing slash), decoded from CONSTANTS once;
  // later changes of CONSTANTS have no effect.
  static const std::u16string& AD_SERVER();
  // Makes `address` (scheme and host, no trailing slash) the server base address instead of the
  // one of the build settings: a player that runs its own server, or is pointed at another.
  // Call it before the game's first request: the score board's addresses are made once, from
  // the address of that time.
  static void OverrideServer(std::u16string address) {
    Init();
    __AD_SERVER = std::move(address);
  }

  // Standard Base64 to text (the bytes read as UTF-8). Blanks and line breaks are skipped; a
  // text that is not Base64 gives an empty text and a log line.
  static std::u16string Base64ToString(std::u16string_view text);
  // The UTF-8 bytes of the text in standard Base64 with padding.
  static std::u16string StringToBase64(std::u16string_view text);

  // As Sys::InitLine.
  static void InitLine(std::string_view name, std::u16string_view value, int32_t type);

  // The folder for the game's own files (downloads, screenshots), ending in "/", inside the
  // running engine's data folder: "<data>/app.data/", or "<data>/Documents/" on a Windows
  // Phone player. Created when missing; a failure to create it is logged.
  static std::u16string GetLocalDataPath();

  // Screen shapes from the running engine's screen size (height / width of a landscape screen).
  static bool isIPad();
  static bool isiPhone8();
  static bool isiPhone5();

 private:
  static inline bool s_initialised = false;
};

}  // namespace tarnel::game
