// The loader that reads a table from the engine's resources. It lives in the game library
// because it needs a running engine; the text-table library under it knows no engine.
#include <string>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Resources.h>
#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTError.h>

namespace g::txt {

void TXTFactory::ResourcesLoad(std::string_view resourcePath, GTXTStorage& storage,
                               const GTXT& gtxt) {
  // Made at the first load and shared by every later one.
  static const ReadRowExecuter executer = MakeLocRowExecuter();
  RequireLocPrototype(gtxt);
  if (!tarnel::Engine::HasCurrent())
    throw GTXTNotFound("no engine is running to load the resource " + std::string(resourcePath));
  tarnel::Result<tarnel::ResourceBytes> resource =
      tarnel::Engine::Current().Service<tarnel::Resources>().LoadBytes(resourcePath);
  if (!resource) throw GTXTNotFound(resource.error().message);
  GTXTStorage::ReadTXT(resource->bytes, storage, gtxt, executer);
}

}  // namespace g::txt
