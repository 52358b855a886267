/*
 * Loads localisation tables into a storage, from a built-in resource or from a file. Both loaders
 * check the row prototype first and then give GTXTStorage::ReadTXT the same row filler, which it
 * runs on a fresh clone of the prototype for each line after the header.
 */
#include "game/Loc/Export/TXTFactory.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/Resources.h"
#include "game/Loc/Export/txt/GTXTError.h"

namespace g::txt {

namespace {

void RequireLocPrototype(const GTXT& gtxt) {
  // Rows are clones of this prototype, so this check is what makes the filler's unchecked
  // static_cast to TXTloc valid.
  if (dynamic_cast<const TXTFactory::TXTloc*>(&gtxt) == nullptr)
    throw std::invalid_argument("a localisation table needs a TXTFactory::TXTloc row prototype");
}

}  // namespace

ReadRowExecuter TXTFactory::MakeLocRowExecuter() {
  return [](GTXT& row, std::span<const std::u16string>, std::span<const std::u16string> data) {
    // A line always yields at least one field, so front() exists; ReadTXT adds the line number to
    // this message.
    if (data.size() < 2)
      throw std::out_of_range(data.front().empty()
                                  ? "empty row; a text row is an id, a tab and the text"
                                  : "row without a tab; a text row is an id, a tab and the text");
    auto& loc = static_cast<TXTloc&>(row);
    loc.id = data[0];
    loc.val = data[1];
  };
}

void TXTFactory::ResourcesLoad(std::string_view resourcePath, GTXTStorage& storage,
                               const GTXT& gtxt) {
  // Made at the first load and shared by every later one.
  static const ReadRowExecuter executer = MakeLocRowExecuter();
  RequireLocPrototype(gtxt);
  if (!tarnel::Engine::HasCurrent())
    throw GTXTNotFound("no engine is running to load the resource " + std::string(resourcePath));
  tarnel::ResourceBytes resource =
      tarnel::Engine::Current().Service<tarnel::Resources>().LoadBytes(resourcePath);
  if (!resource.ok()) throw GTXTNotFound(resource.error);
  // The bytes belong to `resource`, which must outlive this call.
  GTXTStorage::ReadTXT(resource.bytes, storage, gtxt, executer);
}

void TXTFactory::Load(const std::filesystem::path& path, GTXTStorage& storage, const GTXT& gtxt) {
  static const ReadRowExecuter executer = MakeLocRowExecuter();
  RequireLocPrototype(gtxt);
  GTXTStorage::ReadTXT(path, storage, gtxt, executer);
}

}  // namespace g::txt
