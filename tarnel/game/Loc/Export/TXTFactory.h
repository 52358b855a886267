#pragma once

#include <filesystem>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>

#include <tarnel/game/Loc/Export/txt/GTXT.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include <tarnel/game/Loc/Export/txt/ReadRowExecuter.h>

namespace g::txt {

// The loaders of localisation tables. Both read with the localisation row filler: field 0 of
// a line is the row's id and field 1 its text; further fields are ignored, and a line with
// fewer than two fields (an empty line, a line without a tab) fails the whole table with
// GTXTOutOfRange naming the line. `gtxt` must be a TXTloc (else std::invalid_argument, before
// anything is read). Failures are those of GTXTStorage::ReadTXT; a missing resource or file
// throws GTXTNotFound. Main thread only.
class TXTFactory {
 public:
  // A row of a localisation table. A row that the reader made lives, with its texts, in the
  // pool of its table (GTXTPool), which goes with the table's last row; keep a text beyond its
  // row by copying it (copies use the ordinary heap), not by moving it out.
  class TXTloc : public GTXT {
   public:
    TXTloc() = default;
    // A copy never takes over the other row's memory, so there is no separate move.
    TXTloc(const TXTloc& other) = default;
    TXTloc& operator=(const TXTloc& other) = default;
    // A copy of `other` whose texts allocate from `memory`.
    TXTloc(const TXTloc& other, std::pmr::memory_resource* memory)
        : GTXT(other), id(other.id, memory), val(other.val, memory) {}
    // A row of `id` and `val` whose texts allocate from `memory`.
    TXTloc(std::u16string_view id, std::u16string_view val, std::pmr::memory_resource* memory)
        : id(id, memory), val(val, memory) {}

    std::unique_ptr<GTXT> Clone() const override { return std::make_unique<TXTloc>(*this); }
    GTXTPtr<GTXT> CloneInto(GTXTPool& pool) const override;

    std::pmr::u16string id;
    std::pmr::u16string val;
  };

  TXTFactory() = delete;

  // Reads the engine's built-in resource `resourcePath` ("loc/loc_en": no extension, see
  // tarnel::Resources) and releases its bytes afterwards. Needs a running engine, so it is
  // defined in the game library (TXTFactoryResources.cpp); the rest needs only the tables.
  static void ResourcesLoad(std::string_view resourcePath, GTXTStorage& storage, const GTXT& gtxt);
  // Reads the table file at `path`.
  static void Load(const std::filesystem::path& path, GTXTStorage& storage, const GTXT& gtxt);

  // A new localisation row filler, the one each loader makes at its first use: field 0 to
  // `id`, field 1 to `val`, std::out_of_range for a line of fewer than two fields (the reader
  // adds the line). Rows must be TXTloc. It is a Utf8RowFiller, so the reader decodes only
  // those two fields, straight into the row.
  static ReadRowExecuter MakeLocRowExecuter();

 private:
  // std::invalid_argument unless `gtxt` is a TXTloc.
  static void RequireLocPrototype(const GTXT& gtxt);
};

}  // namespace g::txt
