#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/Loc/Export/txt/GTXT.h"
#include "game/Loc/Export/txt/GTXTStorage.h"
#include "game/Loc/Export/txt/ReadRowExecuter.h"

namespace g::txt {

// The loaders of localisation tables. Both read with the localisation row filler: field 0 of
// a line is the row's id and field 1 its text; further fields are ignored, and a line with
// fewer than two fields (an empty line, a line without a tab) fails the whole table with
// GTXTOutOfRange naming the line. `gtxt` must be a TXTloc (else std::invalid_argument, before
// anything is read). Failures are those of GTXTStorage::ReadTXT; a missing resource or file
// throws GTXTNotFound. Main thread only.
class TXTFactory {
 public:
  // A row of a localisation table.
  class TXTloc : public GTXT {
   public:
    TXTloc() = default;
    std::unique_ptr<GTXT> Clone() const override { return std::make_unique<TXTloc>(*this); }

    std::u16string id;
    std::u16string val;
  };

  TXTFactory() = delete;

  // Reads the engine's built-in resource `resourcePath` ("loc/loc_en": no extension, see
  // tarnel::Resources) and releases its bytes afterwards. Needs a running engine.
  static void ResourcesLoad(std::string_view resourcePath, GTXTStorage& storage, const GTXT& gtxt);
  // Reads the table file at `path`.
  static void Load(const std::filesystem::path& path, GTXTStorage& storage, const GTXT& gtxt);

 private:
  static ReadRowExecuter MakeLocRowExecuter();
};

}  // namespace g::txt
