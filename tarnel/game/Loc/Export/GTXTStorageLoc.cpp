/*
 * Keeps the rows of one language's table and answers lookups by id. TxtComplete takes the rows
 * over from the reader and makes this storage the current one. Both Get overloads then go through
 * Find and convert the stored text on each call, leaving the row unchanged. The chosen language is
 * static, so it outlives any one storage.
 */
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>

#include <typeinfo>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/game/Loc/Export/CompositeFormat.h>
#include <tarnel/game/Native/PluginScript.h>

namespace tarnel::game {

GTXTStorageLoc* GTXTStorageLoc::Instance = nullptr;
GTXTStorageLoc::ELanguage GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::en;

GTXTStorageLoc::~GTXTStorageLoc() {
  // A newer storage may already have taken over, and its pointer must survive.
  if (Instance == this) Instance = nullptr;
}

std::string_view GTXTStorageLoc::LanguageName(ELanguage language) {
  switch (language) {
    case ELanguage::en:
      return "en";
    case ELanguage::zh:
      return "zh";
    case ELanguage::zh_tw:
      return "zh_tw";
    case ELanguage::jp:
      return "jp";
    case ELanguage::ko:
      return "ko";
    case ELanguage::fr:
      return "fr";
    case ELanguage::ru:
      return "ru";
    case ELanguage::de:
      return "de";
    case ELanguage::ar:
      return "ar";
  }
  return "en";
}

GTXTStorageLoc::ELanguage GTXTStorageLoc::InitLanguage() {
  languageType = PluginScript::GetLanguage();
  return languageType;
}

const std::pmr::u16string* GTXTStorageLoc::Find(std::u16string_view id) const {
  auto it = mDataDic.find(id);
  if (it != mDataDic.end()) return &it->second->val;
  Log::Warning("Loc", "Not found loc string for id = {}", ToUtf8(id));
  return nullptr;
}

std::u16string GTXTStorageLoc::Get(std::u16string_view id) const {
  const std::pmr::u16string* val = Find(id);
  return val ? CleanStr(*val) : std::u16string(id);
}

std::u16string GTXTStorageLoc::Get(std::u16string_view id,
                                   std::span<const std::u16string> objs) const {
  const std::pmr::u16string* val = Find(id);
  // Line feeds are made before the arguments go in, so a backslash-n pair inside an argument stays
  // as it is.
  return val ? g::txt::CompositeFormat(CleanStr(*val), objs) : std::u16string(id);
}

std::u16string GTXTStorageLoc::CleanStr(std::u16string_view str) {
  std::u16string out;
  out.reserve(str.size());
  for (size_t i = 0; i < str.size(); ++i) {
    if (str[i] == u'\\' && i + 1 < str.size() && str[i + 1] == u'n') {
      out += u'\n';
      ++i;
    } else {
      out += str[i];
    }
  }
  return out;
}

void GTXTStorageLoc::TxtComplete(g::txt::GTXTList dataList) {
  using TXTloc = g::txt::TXTFactory::TXTloc;
  mDataDic.reserve(mDataDic.size() + dataList.size());
  for (auto& row : dataList) {
    if (!row) continue;
    // The reader's rows are exactly TXTloc; the cast is for rows derived from it.
    g::txt::GTXT& any = *row;
    auto* loc =
        typeid(any) == typeid(TXTloc) ? static_cast<TXTloc*>(&any) : dynamic_cast<TXTloc*>(&any);
    if (loc == nullptr) continue;
    // The key views the id inside the row object, which stays put when ownership moves. A new slot
    // holds null until the row is stored below; a duplicate stays in dataList and is destroyed
    // with it.
    auto [it, added] = mDataDic.try_emplace(loc->id);
    if (!added) {
      Log::Warning("Loc", "Found DUPLICATE id: {}", ToUtf8(loc->id));
      continue;
    }
    // The deleter must travel with the row, since a pooled row gives its share of the pool back
    // through it.
    const g::txt::GTXTDeleter deleter = row.get_deleter();
    row.release();
    it->second = g::txt::GTXTPtr<TXTloc>(loc, deleter);
  }
  Instance = this;
}

}  // namespace tarnel::game
