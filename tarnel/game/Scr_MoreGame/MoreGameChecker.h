#pragma once

#include <optional>
#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel::game {

// Keeps a local copy of the maker's catalogue of other games, refreshed once per process.
//
// The first checker created in a process makes the cache folder "moregame" inside the
// engine's data folder (an absolute path), starts the check and survives scene loads; later
// checkers stay inert. The check downloads the version text (appleMd5Url) and, only when it
// differs from the cached one, the catalogue (appleUrl); then HasGames says whether a cached
// catalogue can be read. Cached files are named after the last path segment of their URL and
// replaced whole; a name that is not a plain file name is refused and nothing is written.
// Failures are logged; an older catalogue stays usable. The check runs on this component: it
// stops, its request cancelled, if the checker's object is destroyed.
class MoreGameChecker : public Component {
 public:
  // The cache folder; unset until the first checker is created.
  static inline std::optional<std::u16string> LocalPath;
  // The catalogue and its version text; from the build settings (Init). Empty offers no games.
  static inline std::u16string appleUrl;
  static inline std::u16string appleMd5Url;
  // The first checker has started the check.
  static inline bool initialized = false;
  // A usable cached catalogue exists. Goes to true at most once per process.
  static inline bool HasGames = false;

  // Fills appleUrl and appleMd5Url from the build settings the first time it runs; later calls
  // do nothing. Creation runs it.
  static void Init();

  // LocalPath; when it is unset, logs "You need use 'MoreGameChecker' to check first!".
  static std::optional<std::u16string> GetLocalPath();
  // The cached catalogue file: LocalPath joined with the file name of appleUrl. Unset when
  // LocalPath is, or when appleUrl has no acceptable file name.
  static std::optional<std::u16string> GetLocalApple();

  // The check; the first checker starts it at creation. Without a cache folder (no checker
  // created yet) it logs and ends.
  Routine StartCheck();

 protected:
  void OnCreate() override;

 private:
  static inline bool s_urlsLoaded = false;
};

}  // namespace tarnel::game
