/*
 * Runs the frame loop and owns the scenes, the services, the frame hooks and the registry of live
 * components. Step drives one frame in a fixed order and ends by carrying out the destruction
 * requested with Destroy. Component callbacks are guarded by the flags m_created, m_started and
 * m_enabledNotified, which are changed before the callback runs so that a nested call cannot
 * deliver it twice. Scene loads end in ReplaceActiveScene, at once or at the start of the next
 * Step, and Build holds back the create steps until the scene is complete.
 */
#include <tarnel/engine/core/Engine.h>

#include <algorithm>
#include <cstdlib>

#include <tarnel/base/DataFolder.h>
#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>

namespace tarnel {

namespace {
// The engine that the class-wide helpers of the game talk to (see Engine::Current).
Engine* s_current = nullptr;
}  // namespace

Engine::Engine(EngineOptions options)
    : m_options(std::move(options)),
      m_dataFolder(m_options.dataFolder.empty() ? DefaultDataFolder() : m_options.dataFolder),
      m_assetsFolder(m_options.assetsFolder.empty() ? DefaultAssetsFolder()
                                                    : m_options.assetsFolder),
      m_screenWidth(m_options.screenWidth),
      m_screenHeight(m_options.screenHeight),
      m_persistent(std::make_unique<Scene>(*this, "Persistent", -1)),
      m_activeScene(std::make_unique<Scene>(*this, "Unnamed", -1)),
      m_previous(s_current) {
  // The newest engine becomes the current one, and its destructor puts the previous one back, so
  // nested engines must be destroyed in reverse order of creation.
  s_current = this;
  std::error_code error;
  std::filesystem::create_directories(m_dataFolder, error);
  // A failure is logged and the engine carries on without the folder.
  if (error)
    Log::Error("Engine", "cannot create the data folder {}: {}", m_dataFolder.string(),
               error.message());
}

Engine::~Engine() {
  // Scenes go first so that components can still use services in OnRemove.
  auto destroyScene = [this](std::unique_ptr<Scene>& scene) {
    while (!scene->m_roots.empty()) DestroyNow(scene->m_roots.back().get());
  };
  destroyScene(m_activeScene);
  destroyScene(m_persistent);
  // Hooks go before the services, since what they captured may refer to one. Services are then
  // dropped last added first, so a service can rely on those added before it.
  m_hooks.clear();
  while (!m_services.empty()) m_services.pop_back();
  s_current = m_previous;
}

Engine& Engine::Current() {
  if (!s_current) {
    Log::Error("Engine", "no engine is running");
    std::abort();
  }
  return *s_current;
}

bool Engine::HasCurrent() {
  return s_current != nullptr;
}

void Engine::SetScreenSize(int width, int height) {
  // SetScreenSize(0, 720) stores 1 by 720.
  m_screenWidth = std::max(1, width);
  m_screenHeight = std::max(1, height);
}

void Engine::Step(double realSeconds) {
  // A clock that stepped back counts as no time passed.
  if (realSeconds < 0) realSeconds = 0;
  m_time.frameCount++;
  m_time.realDeltaTime = static_cast<float>(realSeconds);
  // Scaled and real time run side by side: a step of 0.02 s at a timeScale of 0.5 adds 0.01 to
  // `time` and 0.02 to the real clock. At a scale of 0 only the real clock moves.
  m_time.deltaTime = static_cast<float>(realSeconds * m_time.timeScale);
  m_time.realTimeSinceStartUp += realSeconds;
  m_time.time += realSeconds * m_time.timeScale;

  RunHooks(FramePhase::BeginFrame);
  if (m_pendingScene >= 0) {
    // The request is cleared before the builder runs, so a LoadSceneAsync made during the build is
    // kept for the next frame.
    int index = std::exchange(m_pendingScene, -1);
    SceneBuilder builder = std::exchange(m_pendingBuilder, {});
    ReplaceActiveScene(index, builder);
  }
  // After the scene swap, so that components of a new scene start in the frame that loaded it.
  RunStarts();
  RunFrameSteps(false);
  m_routines.ResumeFrame();
  RunFrameSteps(true);
  RunHooks(FramePhase::Render);
  m_time.inEndOfFrame = true;
  m_routines.ResumeEndOfFrame();
  m_time.inEndOfFrame = false;
  RunHooks(FramePhase::EndFrame);
  // Last, so objects passed to Destroy during the frame still exist for its rendering and its end
  // hooks.
  FlushDestroyed();
}

void Engine::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < m_hooks.size(); ++i)
    if (m_hooks[i].first == phase) m_hooks[i].second();
}

void Engine::AddService(std::type_index type, void* pointer, std::shared_ptr<void> owner) {
  m_services.push_back({type, pointer, std::move(owner)});
}

bool Engine::RefuseProvide(std::type_index type) {
  Log::Error("Engine", "cannot provide service {}: one is already in use (or none was given)",
             type.name());
  return false;
}

void Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  m_hooks.emplace_back(phase, std::move(hook));
}

void Engine::RunStarts() {
  // The count is taken once: a component that an OnStart adds is beyond it and starts in the next
  // frame. Indices are used because the list may grow during the loop.
  const size_t count = m_components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = m_components[i];
    // A slot is null when its component was destroyed earlier in this frame.
    if (c && !c->m_started && c->m_created && c->isLive()) {
      c->m_started = true;
      c->OnStart();
    }
  }
}

void Engine::RunFrameSteps(bool late) {
  const size_t count = m_components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = m_components[i];
    // A component enabled for the first time during this pass has not started yet, so it gets no
    // frame call before the next frame's RunStarts.
    if (c && c->m_started && c->isLive()) late ? c->OnLateFrame() : c->OnFrame();
  }
}

void Engine::Register(Component* component) {
  component->m_engine = this;
  // Lets Unregister find the slot without a search.
  component->m_registryIndex = m_components.size();
  m_components.push_back(component);
}

void Engine::Unregister(Component* component) {
  // The slot is cleared now and compacted at the end of the frame, so loops over the registry
  // stay valid while components go.
  m_components[component->m_registryIndex] = nullptr;
  m_componentsDirty = true;
  // This queue holds plain pointers, so a component that goes by another way, such as with its
  // object, must be taken out of it.
  if (component->m_destroyPending) std::erase(m_destroyComponents, component);
}

void Engine::RunCreateSteps(Component* component) {
  if (m_buildDepth > 0) {
    // A component may come here several times during one build; the flag keeps it in the queue
    // once.
    if (!component->m_createPending) {
      component->m_createPending = true;
      m_pendingCreate.emplace_back(component);
    }
    return;
  }
  if (!component->m_created) {
    component->m_created = true;
    component->OnCreate();
  }
  // Looked at again after OnCreate, which may have disabled the component, or switched it off and
  // on so that OnActivate has already been delivered.
  if (component->isLive() && !component->m_enabledNotified) {
    component->m_enabledNotified = true;
    component->OnActivate();
  }
}

void Engine::NotifyEnabled(Component* component, bool enabled) {
  if (enabled) {
    if (!component->m_created) {
      RunCreateSteps(component);
    } else if (!component->m_enabledNotified && component->isLive()) {
      component->m_enabledNotified = true;
      component->OnActivate();
    }
  } else if (component->m_enabledNotified) {
    component->m_enabledNotified = false;
    component->OnDeactivate();
  }
}

void Engine::Build(const std::function<void(Scene&)>& build) {
  ++m_buildDepth;
  build(*m_activeScene);
  // Builds can nest; only the outermost one goes on to run the create steps.
  if (--m_buildDepth > 0) return;
  // Create steps run in creation order; they may add components, whose steps run at once.
  std::vector<Ref<Component>> pending = std::move(m_pendingCreate);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  m_pendingCreate.clear();
  for (Ref<Component>& ref : pending) {
    Component* c = ref.get();
    if (!c) continue;  // destroyed while the build ran
    c->m_createPending = false;
    // A component on an inactive object is passed over with m_created still false, so a later
    // RunCreateSteps begins with OnCreate.
    if (c->sceneObject()->activeInTree()) RunCreateSteps(c);
  }
}

SceneObject* Engine::CreateSceneObject(std::string name) {
  return m_activeScene->CreateSceneObject(std::move(name));
}

SceneObject* Engine::Find(std::string_view name) const {
  // The active scene hides a persistent object of the same name.
  if (SceneObject* found = m_activeScene->Find(name)) return found;
  return m_persistent->Find(name);
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  m_sceneBuilders.emplace_back(std::move(name), std::move(builder));
  // An empty preparer keeps both lists the same length; a build index is a position in both.
  m_scenePreparers.emplace_back();
}

void Engine::RegisterPreparedScene(std::string name, ScenePreparer prepare) {
  m_sceneBuilders.emplace_back(std::move(name), SceneBuilder{});
  m_scenePreparers.push_back(std::move(prepare));
}

SceneBuilder Engine::PrepareScene(int buildIndex) {
  const ScenePreparer& prepare = m_scenePreparers[buildIndex];
  // The index must already be checked, as LoadScene and LoadSceneAsync do. A preparer, where there
  // is one, takes the place of the stored builder.
  return prepare ? prepare() : m_sceneBuilders[buildIndex].second;
}

int Engine::IndexOf(std::string_view name) const {
  // With duplicate names the first one registered wins.
  for (size_t i = 0; i < m_sceneBuilders.size(); ++i)
    if (m_sceneBuilders[i].first == name) return static_cast<int>(i);
  return -1;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("Scene", "no scene with build index {}", buildIndex);
    return false;
  }
  SceneBuilder builder = PrepareScene(buildIndex);
  // An empty builder from a preparer means no load: the active scene has not been touched yet and
  // stays.
  if (!builder) return false;
  ReplaceActiveScene(buildIndex, builder);
  return true;
}

bool Engine::LoadScene(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene", "no scene named '{}'", name);
    return false;
  }
  return LoadScene(index);
}

bool Engine::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("Scene", "no scene with build index {}", buildIndex);
    return false;
  }
  SceneBuilder builder = PrepareScene(buildIndex);
  if (!builder) return false;
  // Preparation has already run; only the swap waits for the next Step. A second request before
  // then replaces this one.
  m_pendingScene = buildIndex;
  m_pendingBuilder = std::move(builder);
  return true;
}

bool Engine::LoadSceneAsync(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene", "no scene named '{}'", name);
    return false;
  }
  return LoadSceneAsync(index);
}

void Engine::ReplaceActiveScene(int buildIndex, const SceneBuilder& builder) {
  while (!m_activeScene->m_roots.empty()) DestroyNow(m_activeScene->m_roots.back().get());
  // The persistent scene is left alone. The new scene must be in place before Build, which hands
  // the active scene to the builder.
  m_activeScene = std::make_unique<Scene>(*this, m_sceneBuilders[buildIndex].first, buildIndex);
  Log::Info("Scene", "loaded '{}' ({})", m_activeScene->name(), buildIndex);
  Build(builder);
}

void Engine::MakePersistent(SceneObject* object) {
  if (!object) return;
  if (object->parent()) {
    Log::Warning("Scene", "MakePersistent only works for root objects ('{}' has a parent)",
                 object->name());
    return;
  }
  Scene* from = object->scene();
  if (from == m_persistent.get()) return;
  auto& roots = from->m_roots;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == object; });
  if (it == roots.end()) return;
  // Taken out before the erase, which would otherwise delete the object. It moves with its
  // children and no lifecycle callback runs here.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots.erase(it);
  owned->SetSceneRecursive(m_persistent.get());
  m_persistent->m_roots.push_back(std::move(owned));
}

void Engine::Destroy(SceneObject* object) {
  if (!object || object->m_destroyPending) return;
  // Marks the object so that a repeated request is ignored; it stays in the tree until
  // FlushDestroyed.
  object->m_destroyPending = true;
  m_destroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->m_destroyPending) return;
  component->m_destroyPending = true;
  m_destroyComponents.push_back(component);
}

namespace {
// Stops the routines of the whole subtree, children before their parent, and calls no component
// callback itself.
void NotifyDestroyed(SceneObject* object, RoutineScheduler& routines) {
  for (auto& child : std::vector<SceneObject*>([&] {
         std::vector<SceneObject*> v;
         for (int i = 0; i < object->childCount(); ++i) v.push_back(object->GetChild(i));
         return v;
       }()))
    NotifyDestroyed(child, routines);
  for (auto& c : object->components()) routines.StopAll(c.get());
}
}  // namespace

void Engine::DestroyNow(SceneObject* object) {
  Ref<SceneObject> alive(object);
  // Deactivate the subtree first (OnDeactivate, routines stopped), then OnRemove.
  NotifyDestroyed(object, m_routines);
  std::vector<Component*> all;
  for (Component* c : object->ComponentsInTree<Component>(TreeSearch::WithInactive))
    all.push_back(c);
  // Two passes over the subtree: all of its OnDeactivate calls come before the first OnRemove.
  for (Component* c : all) {
    Ref<Component> ref(c);
    if (ref && c->m_enabledNotified) {
      c->m_enabledNotified = false;
      c->OnDeactivate();
    }
  }
  for (Component* c : all) {
    Ref<Component> ref(c);
    if (ref && c->m_created) {
      c->m_created = false;
      c->OnRemove();
    }
    // Stops again, for routines that the callbacks started after the first stop.
    if (ref) m_routines.StopAll(c);
  }
  // A callback may have destroyed the object already, leaving nothing to detach.
  if (!alive) return;
  auto& siblings = object->parent() ? object->parent()->m_children : object->scene()->m_roots;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == object; });
  if (it != siblings.end()) {
    // Moved out and erased before it is deleted, so the destructors run while the sibling list is
    // whole and no longer holds the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
  }
}

void Engine::FlushDestroyed() {
  // Destruction may request more destruction (OnRemove handlers); it happens in this frame.
  while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
    // Worked on as a local batch: requests made by the callbacks land in the emptied member queue
    // and are handled by the next turn of the loop.
    auto components = std::move(m_destroyComponents);
    m_destroyComponents.clear();
    for (Component* c : components) {
      // Read now, because the component is gone once its entry leaves the owner's list.
      SceneObject* owner = c->sceneObject();
      if (c->m_enabledNotified) {
        c->m_enabledNotified = false;
        c->OnDeactivate();
      }
      if (c->m_created) {
        c->m_created = false;
        c->OnRemove();
      }
      m_routines.StopAll(c);
      auto& list = owner->m_components;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
      }
    }
    // Held as Refs because one entry can take another with it: if a parent and its child are both
    // queued, destroying the parent leaves the child's Ref empty.
    std::vector<Ref<SceneObject>> objects = std::move(m_destroyObjects);
    m_destroyObjects.clear();
    for (auto& ref : objects)
      if (ref) DestroyNow(ref.get());
  }
  if (m_componentsDirty) {
    // Done here, outside the frame passes, because it moves slots. Of three slots with the middle
    // one cleared, the last component goes from index 2 to 1; the order of the rest is kept.
    std::erase(m_components, nullptr);
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_registryIndex = i;
    m_componentsDirty = false;
  }
}

}  // namespace tarnel
