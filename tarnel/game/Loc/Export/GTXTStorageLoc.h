#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>

namespace tarnel::game {

// The localised texts of the chosen language, by id, and the language itself.
//
// A storage gets its rows from the table reader (TxtComplete); ids compare exactly. A
// duplicate id is logged ("Found DUPLICATE id: " and the id) and the first row wins. When a
// table has read completely, that storage becomes Instance, which stays for the life of the
// process (a storage that goes away clears Instance if it was the one). Main thread only.
class GTXTStorageLoc : public g::txt::GTXTStorage {
 public:
  // The table resource of a language is "loc/loc_" followed by its name (LanguageName).
  enum class ELanguage : int32_t {
    en = 0,
    zh = 1,
    zh_tw = 2,
    jp = 3,
    ko = 4,
    fr = 5,
    ru = 6,
    de = 7,
    ar = 8
  };

  GTXTStorageLoc() = default;
  ~GTXTStorageLoc() override;
  GTXTStorageLoc(const GTXTStorageLoc&) = delete;
  GTXTStorageLoc& operator=(const GTXTStorageLoc&) = delete;

  static std::string_view LanguageName(ELanguage language);

  // languageType := PluginScript::GetLanguage(); returns it.
  static ELanguage InitLanguage();
  static ELanguage GetLanguage() { return languageType; }
  // Simplified (or unspecified) Chinese only: zh_tw is not.
  static bool IsChinese() { return languageType == ELanguage::zh; }

  // The text of `id` with "\n" pairs made line feeds. Without arguments that is the result;
  // with an argument list (even an empty one) it is composite-formatted with them, so "{{"
  // becomes "{" and a placeholder without its argument throws g::txt::GTXTFormatError. A
  // missing id logs "Not found loc string for id = " and the id and returns the id.
  std::u16string Get(std::u16string_view id) const;
  std::u16string Get(std::u16string_view id, std::span<const std::u16string> objs) const;
  // Whether the table holds `id` (no log line either way).
  bool Has(std::u16string_view id) const { return mDataDic.contains(id); }

  // `str` with every backslash-n pair replaced by a line feed.
  static std::u16string CleanStr(std::u16string_view str);

  void TxtComplete(g::txt::GTXTList dataList) override;

  // The rows by id. A key is a view of its own row's id, so the rows' ids must not change.
  std::unordered_map<std::u16string_view, g::txt::GTXTPtr<g::txt::TXTFactory::TXTloc>> mDataDic;

  // The storage of the loaded table; null until a table has loaded.
  static GTXTStorageLoc* Instance;
  // The chosen language; en until one is chosen.
  static ELanguage languageType;

 private:
  const std::pmr::u16string* Find(std::u16string_view id) const;
};

}  // namespace tarnel::game
