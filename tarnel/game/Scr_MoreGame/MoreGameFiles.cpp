#include <tarnel/game/Scr_MoreGame/MoreGameFiles.h>

namespace tarnel::game {

std::u16string MoreGameFiles::FileUrl(std::u16string_view path) {
  while (!path.empty() && path.front() == u'/') path.remove_prefix(1);
  std::u16string url = u"file:///";
  url += path;
  return url;
}

}  // namespace tarnel::game
