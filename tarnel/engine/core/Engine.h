#pragma once

#include <concepts>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/RoutineScheduler.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/core/TimeState.h>

namespace tarnel {

class Component;
class SceneObject;

struct EngineOptions {
  // Per-user data folder (settings, device identifier, caches, screenshots). Empty: the
  // default folder ($TARNEL_HOME, else $XDG_DATA_HOME/tarnel, else ~/.local/share/tarnel).
  std::filesystem::path dataFolder;
  // Folder of the resources loaded by path. Empty: the default (build tree, then install tree).
  std::filesystem::path assetsFolder;
  int screenWidth = 720;
  int screenHeight = 1280;
};

// Where in a frame a service hook runs. A frame step is, in order:
//   BeginFrame hooks, scene load completion, OnStart, OnFrame, routines, OnLateFrame, Render hooks,
//   end-of-frame routines, EndFrame hooks, deferred destruction.
enum class FramePhase { BeginFrame, Render, EndFrame };

// The world: scenes, objects, components, routines, clocks and the services (settings, web,
// resources, ...). Exactly one engine is current at a time on the main thread; the game's
// class-wide helpers reach it through Engine::Current(), the way they reach the engine's
// static services. A host (headless or window) owns the engine and steps it.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine. Calling it with no engine alive is a programming error (aborts).
  static Engine& Current();
  static bool HasCurrent();

  const EngineOptions& options() const { return m_options; }
  const std::filesystem::path& dataFolder() const { return m_dataFolder; }
  const std::filesystem::path& assetsFolder() const { return m_assetsFolder; }

  // One frame: the clocks advance by `realSeconds` (game time by that times the time scale).
  void Step(double realSeconds);

  TimeState& time() { return m_time; }
  const TimeState& time() const { return m_time; }
  RoutineScheduler& routines() { return m_routines; }

  // Screen size in pixels; the window host updates it on resize.
  int screenWidth() const { return m_screenWidth; }
  int screenHeight() const { return m_screenHeight; }
  void SetScreenSize(int width, int height);

  // Scenes. Registration order is the build index (0, 1, ...).
  void RegisterScene(std::string name, SceneBuilder builder);
  // A scene whose content is made ready before the active scene goes (a scene file, read and
  // checked): `prepare` returns the builder, or an empty one (after a log line) to refuse the
  // load, the active scene staying. LoadSceneAsync prepares at once and builds in the next step.
  using ScenePreparer = std::function<SceneBuilder()>;
  void RegisterPreparedScene(std::string name, ScenePreparer prepare);
  int sceneCount() const { return static_cast<int>(m_sceneBuilders.size()); }
  // Loads a registered scene synchronously, replacing the active one (objects kept across
  // loads stay). Returns false with a log line for an unknown scene.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  // Asynchronous load: the scene is replaced at the start of the next frame step. Returns
  // false with a log line for an unknown scene. A second request before then replaces the first.
  bool LoadSceneAsync(int buildIndex);
  bool LoadSceneAsync(std::string_view name);
  bool sceneLoadPending() const { return m_pendingScene >= 0; }
  Scene& activeScene() { return *m_activeScene; }
  Scene& persistentScene() { return *m_persistent; }
  // Creates objects in the active scene with OnCreate deferred to the end of `build`.
  void Build(const std::function<void(Scene&)>& build);
  // Creates a root object in the active scene.
  SceneObject* CreateSceneObject(std::string name);
  // An active object by name in any loaded scene, or nullptr.
  SceneObject* Find(std::string_view name) const;
  template <typename T>
  T* FindComponent() const;

  // Keeps a root object (and everything below it) across scene loads.
  void MakePersistent(SceneObject* object);
  // Destruction happens at the end of the frame: OnDeactivate, OnRemove, then the object is gone.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);

  // Services: one instance per type, destroyed with the engine in reverse order of creation.
  // Service<S>() returns the instance, making it on first use:
  // - an implementation given earlier with Provide<S>() (a host or a test chooses it);
  // - else, when S can be made from the engine, S(Engine&);
  // - else, when S declares `static std::shared_ptr<S> MakeDefault(Engine&)` (an interface with
  //   a default implementation of its own choosing), that.
  // An interface with neither a provided nor a default implementation does not compile.
  template <typename S>
  S& Service() {
    if (S* found = FindService<S>()) return *found;
    std::shared_ptr<S> owned;
    if constexpr (std::is_constructible_v<S, Engine&>) {
      owned = std::make_shared<S>(*this);
    } else {
      static_assert(HasDefaultService<S>,
                    "an interface service needs Provide<S>() or S::MakeDefault(Engine&)");
      owned = S::MakeDefault(*this);
    }
    S* raw = owned.get();
    AddService(typeid(S), raw, std::move(owned));
    return *raw;
  }
  template <typename S>
  S* FindService() {
    for (auto& entry : m_services)
      if (entry.type == typeid(S)) return static_cast<S*>(entry.pointer);
    return nullptr;
  }
  // Chooses the implementation of service S. Refused with a log line (returns false) once S
  // exists: callers may hold references to the one in use.
  template <typename S, typename Impl>
  bool Provide(std::shared_ptr<Impl> implementation) {
    static_assert(std::is_base_of_v<S, Impl>);
    if (FindService<S>() != nullptr || !implementation) return RefuseProvide(typeid(S));
    S* raw = implementation.get();
    AddService(typeid(S), raw, std::move(implementation));
    return true;
  }
  void AddFrameHook(FramePhase phase, std::function<void()> hook);

  // Every live component, in creation order (for queries and tests).
  const std::vector<Component*>& components() const { return m_components; }

 private:
  friend class SceneObject;
  friend class Component;

  void Register(Component* component);
  void Unregister(Component* component);
  void RunCreateSteps(Component* component);
  void NotifyEnabled(Component* component, bool enabled);
  void RunStarts();
  void RunFrameSteps(bool late);
  void RunHooks(FramePhase phase);
  void FlushDestroyed();
  void DestroyNow(SceneObject* object);
  void ReplaceActiveScene(int buildIndex, const SceneBuilder& builder);
  SceneBuilder PrepareScene(int buildIndex);
  int IndexOf(std::string_view name) const;

  void AddService(std::type_index type, void* pointer, std::shared_ptr<void> owner);
  bool RefuseProvide(std::type_index type);

  template <typename S>
  static constexpr bool HasDefaultService = requires(Engine& engine) {
    { S::MakeDefault(engine) } -> std::convertible_to<std::shared_ptr<S>>;
  };

  struct ServiceEntry {
    std::type_index type;
    void* pointer;
    std::shared_ptr<void> owner;
  };

  EngineOptions m_options;
  std::filesystem::path m_dataFolder;
  std::filesystem::path m_assetsFolder;
  TimeState m_time;
  RoutineScheduler m_routines{m_time};
  int m_screenWidth;
  int m_screenHeight;
  std::vector<std::pair<std::string, SceneBuilder>> m_sceneBuilders;
  std::unique_ptr<Scene> m_persistent;
  std::unique_ptr<Scene> m_activeScene;
  std::vector<ScenePreparer> m_scenePreparers;  // per build index; empty for builder scenes
  int m_pendingScene = -1;
  SceneBuilder m_pendingBuilder;
  int m_buildDepth = 0;
  std::vector<Ref<Component>> m_pendingCreate;
  std::vector<Component*> m_components;
  bool m_componentsDirty = false;
  // Weak: a scene replaced before the frame's end takes its pending objects with it.
  std::vector<Ref<SceneObject>> m_destroyObjects;
  std::vector<Component*> m_destroyComponents;
  std::vector<ServiceEntry> m_services;
  // A deque: a hook may register another hook (a service made on first use) while it runs.
  std::deque<std::pair<FramePhase, std::function<void()>>> m_hooks;
  Engine* m_previous = nullptr;
};

}  // namespace tarnel

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>

namespace tarnel {
template <typename T>
T* Engine::FindComponent() const {
  for (Component* c : m_components)
    if (c && c->sceneObject()->activeInTree())
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

}  // namespace tarnel
