/*
 * Carries the cached catalogue from disk to the buttons. OnFrame polls until HasGames is true and
 * starts StartLoad, which stores the parsed list in the static GameList and calls onMoreGameLoad,
 * the lambda that OnStart bound to ShowButtons. Registration and loading can come in either order:
 * early buttons wait in m_buttons, late ones are switched on as they register.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameLoader.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <algorithm>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/services/WebRequest.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/game/Scr_MoreGame/MoreGameFiles.h>

namespace tarnel::game {

TARNEL_COMPONENT(MoreGameLoader, Component);
TARNEL_DESCRIBE(MoreGameLoader,
                "Reads the cached catalogue of other games and switches its buttons on.");
TARNEL_OPERATIONS(MoreGameLoader, RegisterLisenter, UnRegisterLisenter, ShowButton);

namespace {

constexpr const char* kModule = "MoreGame";
constexpr float kPollSeconds = 3;

}  // namespace

void MoreGameLoader::OnCreate() {
  Instance = this;
}

void MoreGameLoader::OnStart() {
  // Set 3 s back so that the first poll is due at once: started at 10, startTime is 7 and a frame
  // at 10.02 passes; the next poll comes after 13.02.
  startTime = Time::realTimeSinceStartUp() - kPollSeconds;
  needUpdate = true;
  onMoreGameLoad = [this](const std::vector<JsonListRecord>& list) { ShowButtons(list); };
  if (GameList) {
    needUpdate = false;
    onMoreGameLoad(*GameList);
  }
}

void MoreGameLoader::OnFrame() {
  if (!needUpdate) return;
  const float now = Time::realTimeSinceStartUp();
  if (now <= startTime + kPollSeconds) return;
  startTime = now;
  if (MoreGameChecker::HasGames) {
    // Cleared before the load starts, so later frames do not start StartLoad again, even when the
    // file fails to parse.
    needUpdate = false;
    StartRoutine(StartLoad(), "StartLoad");
  }
}

Routine MoreGameLoader::StartLoad() {
  const std::optional<std::u16string> file = MoreGameChecker::GetLocalApple();
  if (!file) co_return;
  WebRequest request = WebRequest::GetLocalFile(MoreGameFiles::FileUrl(*file));
  co_await request.Send();
  if (!request.error().empty()) {
    Log::Warning(kModule, "{}", request.error());
    co_return;
  }
  Result<std::vector<JsonListRecord>> list = JsonList::Parse(request.text());
  if (!list) {
    Log::Warning(kModule, "the cached catalogue is not a list of games: {}", list.error().message);
    co_return;
  }
  // Stored even when the list is empty, so loaders that start later do not read the file again.
  GameList = std::move(*list);
  request.Dispose();
  if (!GameList->empty()) Log::Info(kModule, "Load MoreGame Done!");
  if (onMoreGameLoad) onMoreGameLoad(*GameList);
}

bool MoreGameLoader::Offered(const std::optional<std::vector<JsonListRecord>>& list) {
  return list && !list->empty() && bSwitch;
}

void MoreGameLoader::ShowButtons(const std::vector<JsonListRecord>& list) {
  // Tests the list and bSwitch itself, because the load listener calls it without going through
  // Offered.
  if (list.empty() || !bSwitch) return;
  for (const Ref<SceneObject>& button : m_buttons)
    if (button) button->SetActive(true);
}

void MoreGameLoader::ShowButton() {
  if (Offered(GameList)) ShowButtons(*GameList);
}

void MoreGameLoader::RegisterLisenter(SceneObject* go) {
  if (!go) return;
  const Ref<SceneObject> ref = go;
  if (std::find(m_buttons.begin(), m_buttons.end(), ref) != m_buttons.end()) return;
  m_buttons.push_back(ref);
  if (Offered(GameList)) go->SetActive(true);
}

void MoreGameLoader::UnRegisterLisenter(SceneObject* go) {
  const Ref<SceneObject> ref = go;
  // An unknown button changes nothing, and a removed one keeps its current active state.
  std::erase(m_buttons, ref);
}

}  // namespace tarnel::game
