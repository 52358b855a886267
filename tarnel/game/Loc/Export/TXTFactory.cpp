#include <tarnel/game/Loc/Export/TXTFactory.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include <tarnel/game/Loc/Export/txt/GTXTPool.h>
#include <tarnel/game/Loc/Export/txt/GTXTUtf8.h>

namespace g::txt {

namespace {

// A text row is an id, a tab and the text; further fields are ignored.
void RequireIdAndText(size_t fields, bool firstEmpty) {
  if (fields < 2)
    throw std::out_of_range(firstEmpty
                                ? "empty row; a text row is an id, a tab and the text"
                                : "row without a tab; a text row is an id, a tab and the text");
}

class LocRowFiller final : public Utf8RowFiller {
 public:
  void Fill(GTXT& row, std::span<const std::u16string>,
            std::span<const std::u16string> data) const override {
    RequireIdAndText(data.size(), data.front().empty());
    auto& loc = static_cast<TXTFactory::TXTloc&>(row);
    loc.id = data[0];
    loc.val = data[1];
  }
  GTXTPtr<GTXT> MakeRow(const GTXT& prototype, GTXTPool& pool, std::span<const std::u16string>,
                        std::span<const std::string_view> data,
                        GTXTTextDecoder& decoder) const override {
    RequireIdAndText(data.size(), data.front().empty());
    const std::u16string_view id = decoder.View(data[0], 0);
    const std::u16string_view val = decoder.View(data[1], 1);
    // The fields that a clone would bring are all overwritten, so a plain TXTloc is made
    // with its texts at once.
    if (typeid(prototype) == typeid(TXTFactory::TXTloc))
      return pool.Make<TXTFactory::TXTloc>(id, val, pool.Resource());
    GTXTPtr<GTXT> row = prototype.Clone();
    auto& loc = static_cast<TXTFactory::TXTloc&>(*row);
    loc.id = id;
    loc.val = val;
    return row;
  }
};

}  // namespace

GTXTPtr<GTXT> TXTFactory::TXTloc::CloneInto(GTXTPool& pool) const {
  // A row type derived from this one would be cut down to a TXTloc here; its own Clone()
  // copies it whole.
  if (typeid(*this) != typeid(TXTloc)) return nullptr;
  return pool.Make<TXTloc>(*this, pool.Resource());
}

void TXTFactory::RequireLocPrototype(const GTXT& gtxt) {
  if (dynamic_cast<const TXTloc*>(&gtxt) == nullptr)
    throw std::invalid_argument("a localisation table needs a TXTFactory::TXTloc row prototype");
}

ReadRowExecuter TXTFactory::MakeLocRowExecuter() {
  return Utf8RowExecuter(std::make_shared<const LocRowFiller>());
}

void TXTFactory::Load(const std::filesystem::path& path, GTXTStorage& storage, const GTXT& gtxt) {
  static const ReadRowExecuter executer = MakeLocRowExecuter();
  RequireLocPrototype(gtxt);
  GTXTStorage::ReadTXT(path, storage, gtxt, executer);
}

}  // namespace g::txt
