/*
 * Finds badly placed texts by running the game headless, once for each language and screen size,
 * and measuring what it would draw. A run loads the scenes in turn; for each panel it hides the
 * others, steps the engine until things settle, then walks the canvas from its root. The walk
 * reports faults of single texts and collects boxes, which are compared pair by pair afterwards.
 * All findings gather in one vector, each a copy of a base naming scene, panel, language and size.
 * Language tables are static state, so runs must follow one another.
 */
#include "app/play/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <stdlib.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Control.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/UiTree.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Lang.h>
#include "app/play/PlaySession.h"

namespace tarnel::app {

namespace {

namespace fs = std::filesystem;

// Nothing listens here: the game's requests fail at once and it shows its offline texts.
constexpr const char* kNoServer = "http://127.0.0.1:9";
constexpr double kFrame = 1.0 / 60;
// At 1/60 s a frame this is 0.75 s of game time per panel; a longer animation would be measured
// while still moving.
constexpr int kSettleFrames = 45;
// Pixels a text may stray by before it counts (boxes come from scaled canvas units).
constexpr float kSlack = 1.0f;

class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp writes the real name over the X's, so it needs a writable buffer of our own.
    std::string pattern = (fs::temp_directory_path() / "tarnel-lint-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload keeps a file system error from being thrown out of the destructor.
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

// Climbs from the object and puts each parent's name in front, up to and including `top`. With a
// null `top` it goes on to the root, giving for example "Canvas/Panel/Title".
std::string PathOf(const SceneObject& object, const SceneObject* top) {
  std::string path = object.name();
  for (const SceneObject* p = object.parent(); p; p = p->parent()) {
    path = p->name() + "/" + path;
    if (p == top) break;
  }
  return path;
}

// An object counts as below itself. Walk needs this for a text on the panel object, and Overlaps
// for a control and a text that share one object.
bool IsBelow(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* p = &object; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The shared strip must be wider than the slack on both axes: spans 0..10 and 9..20 share 1 px
  // and do not count, 0..10 and 8..20 share 2 px and do.
  bool Overlaps(const Box& o) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > kSlack &&
           std::min(y1, o.y1) - std::max(y0, o.y0) > kSlack;
  }
  bool Inside(const Box& o) const {
    return x0 >= o.x0 - kSlack && y0 >= o.y0 - kSlack && x1 <= o.x1 + kSlack && y1 <= o.y1 + kSlack;
  }
};

// A RectTransform's rectangle in framebuffer pixels, upright around its mapped centre (as Text
// draws it).
Box PixelBox(const RectTransform& rt, const UiNodeState& state) {
  const Rect r = rt.rect();
  const Vector2 centre = state.toPixels.Map({r.x + r.width / 2, r.y + r.height / 2});
  // A mirrored node has a negative scale; the absolute value keeps x0 at or below x1, as Overlaps
  // and Inside expect.
  const float w = std::fabs(r.width * state.toPixels.scaleX());
  const float h = std::fabs(r.height * state.toPixels.scaleY());
  return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
}

// Holds plain pointers into the running scene, so the list must be used before the engine steps
// again.
struct Placed {
  const SceneObject* object = nullptr;
  Box box;
  const Text* text = nullptr;  // null for a control
};

// Checks one panel and serves once: Walk fills m_placed, then Overlaps compares what is in it.
// Calling Overlaps first would find nothing.
class ScreenCheck {
 public:
  ScreenCheck(const SceneObject& screen, ScreenSize size, LayoutFinding base,
              std::vector<LayoutFinding>& findings)
      : m_screen(screen), m_size(size), m_base(std::move(base)), m_findings(findings) {}

  // Starts at the canvas although only the panel is looked at, because each node's state is
  // derived from its parent's. An inactive node ends its whole branch.
  void Walk(const SceneObject& node, const UiNodeState& state) {
    if (!node.activeInTree()) return;
    if (IsBelow(node, m_screen)) Look(node, state);
    for (int i = 0; i < node.childCount(); ++i) {
      const SceneObject& child = *node.GetChild(i);
      Walk(child, UiNodeState::Of(child, state));
    }
  }

  void Overlaps() {
    for (size_t i = 0; i < m_placed.size(); ++i)
      for (size_t j = i + 1; j < m_placed.size(); ++j) {
        const Placed& a = m_placed[i];
        const Placed& b = m_placed[j];
        // A button's own label lies on the button by design, so pairs where one object is an
        // ancestor of the other are passed over.
        if (IsBelow(*a.object, *b.object) || IsBelow(*b.object, *a.object)) continue;
        if (!a.box.Overlaps(b.box)) continue;
        // Of two texts, the one walked first is named as the label; of two controls, the later
        // one, and the finding then carries no text.
        const Placed& label = a.text ? a : b;
        const Placed& other = a.text ? b : a;
        Report(*label.object, label.text, "overlaps " + PathOf(*other.object, nullptr));
      }
  }

 private:
  void Report(const SceneObject& object, const Text* text, std::string problem) {
    LayoutFinding finding = m_base;
    finding.object = PathOf(object, nullptr);
    finding.problem = std::move(problem);
    if (text) finding.text = ToUtf8(text->text);
    m_findings.push_back(std::move(finding));
  }

  void Look(const SceneObject& node, const UiNodeState& state) {
    const auto* rt = node.GetComponent<RectTransform>();
    if (!rt) return;
    // Recorded before the text tests, so that a control without a text still takes part in the
    // overlap check.
    if (node.GetComponent<Control>()) m_placed.push_back({&node, PixelBox(*rt, state), nullptr});
    const auto* text = node.GetComponent<Text>();
    if (!text || !text->enabled() || text->text.empty() || text->fontSize <= 0) return;
    if (!(text->color.a > 0) || !(state.alpha > 0)) return;
    const Box box = PixelBox(*rt, state);
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    const FittedText fit = text->FitInPixels(w, h, state.toPixels.scaleY());
    // A shortened text is not tested for width as well, but word breaks, height and edges are
    // tested separately, so one text can give several findings.
    if (fit.shortened)
      Report(node, text,
             "does not fit even at its smallest size: shows \"" + ToUtf8(fit.text) + "\"");
    else if (fit.metrics.width > w + kSlack)
      Report(node, text,
             "runs out of its box (" + std::to_string(std::lround(fit.metrics.width)) + " of " +
                 std::to_string(std::lround(w)) + " px wide)");
    if (fit.metrics.wordBreaks > 0) Report(node, text, "breaks a line inside a word");
    if (fit.metrics.height > h + kSlack)
      Report(node, text,
             "is taller than its box (" + std::to_string(std::lround(fit.metrics.height)) + " of " +
                 std::to_string(std::lround(h)) + " px)");
    // Where the lines land, aligned in the box as Font draws them.
    const TextStyle style = text->StyleAt(state.toPixels.scaleY());
    // The area the lines cover, not the whole box, so that the empty part of a roomy box does not
    // count as an overlap. For a box from 100 to 300 and a text 120 px wide, centred gives 140 to
    // 260 and right-aligned 180 to 300.
    Box ink;
    ink.x0 = box.x0;
    if (style.align == TextAlign::Center) ink.x0 += (w - fit.metrics.width) / 2;
    if (style.align == TextAlign::Right) ink.x0 += w - fit.metrics.width;
    ink.x1 = ink.x0 + fit.metrics.width;
    ink.y0 = box.y0;
    if (style.verticalAlign == TextVerticalAlign::Middle) ink.y0 += (h - fit.metrics.height) / 2;
    if (style.verticalAlign == TextVerticalAlign::Bottom) ink.y0 += h - fit.metrics.height;
    ink.y1 = ink.y0 + fit.metrics.height;
    const Box screen{0, 0, static_cast<float>(m_size.width), static_cast<float>(m_size.height)};
    if (!ink.Inside(screen)) Report(node, text, "is cut by the edge of the screen");
    if (state.clipped && !ink.Inside({state.clip.x, state.clip.y, state.clip.x + state.clip.width,
                                      state.clip.y + state.clip.height}))
      Report(node, text, "is cut by a mask above it");
    m_placed.push_back({&node, ink, text});
  }

  const SceneObject& m_screen;
  ScreenSize m_size;
  LayoutFinding m_base;
  std::vector<LayoutFinding>& m_findings;
  std::vector<Placed> m_placed;
};

std::vector<Canvas*> RootCanvases(Engine& engine) {
  std::vector<Canvas*> canvases;
  // Canvases kept across scene loads are on screen too, so the persistent scene is searched as
  // well.
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (const auto& root : scene->roots())
      for (Canvas* canvas : root->ComponentsInTree<Canvas>(TreeSearch::WithInactive))
        if (canvas->isRootCanvas()) canvases.push_back(canvas);
  return canvases;
}

// The panels of the screen: the children of root canvases that hold a text.
std::vector<SceneObject*> Panels(const std::vector<Canvas*>& canvases) {
  std::vector<SceneObject*> panels;
  for (Canvas* canvas : canvases) {
    SceneObject* top = canvas->sceneObject();
    for (int i = 0; i < top->childCount(); ++i) {
      SceneObject* child = top->GetChild(i);
      // Inactive texts count, so a panel that starts hidden is checked too.
      if (child->FirstInTree<Text>(TreeSearch::WithInactive)) panels.push_back(child);
    }
  }
  return panels;
}

// A panel that the game brings on screen itself (a keyboard sliding up) has an operation
// "Show" without argument on one of its components: it is called as the game would.
void ShowAsTheGameDoes(SceneObject& panel) {
  for (const auto& component : panel.components()) {
    const reflect::Instance instance = reflect::Registry::Instance().Of(component.get());
    if (!instance) continue;
    const reflect::Operation* show = instance.cls->FindOperation("Show");
    if (!show || show->argument()) continue;
    std::string error;
    // The operation may belong to a base class, so the instance is first cast to the class that
    // owns it. Only the first component with a fitting "Show" is called.
    show->Invoke(reflect::ClassInfo::Upcast(instance, show->owner()), reflect::Value{}, error);
    return;
  }
}

void CheckScene(Engine& engine, const std::string& sceneName, const LayoutFinding& base,
                ScreenSize size, std::vector<LayoutFinding>& findings) {
  const std::vector<Canvas*> canvases = RootCanvases(engine);
  const std::vector<SceneObject*> panels = Panels(canvases);
  for (SceneObject* panel : panels) {
    // Just one panel is active at a time, so texts of different panels are not measured against
    // each other.
    for (SceneObject* other : panels) other->SetActive(other == panel);
    for (Canvas* canvas : canvases)
      if (IsBelow(*panel, *canvas->sceneObject())) canvas->sceneObject()->SetActive(true);
    ShowAsTheGameDoes(*panel);
    // Panels slide and fade in: the check looks once they have settled.
    for (int frame = 0; frame < kSettleFrames; ++frame) engine.Step(kFrame);
    // The canvases and panels were collected from the scene as loaded; once another is active, the
    // remaining panels are given up.
    if (engine.activeScene().name() != sceneName) return;  // the scene moved on by itself
    LayoutFinding screenBase = base;
    screenBase.screen = PathOf(*panel, nullptr);
    ScreenCheck check(*panel, size, screenBase, findings);
    for (Canvas* canvas : canvases) {
      if (!IsBelow(*panel, *canvas->sceneObject())) continue;
      check.Walk(*canvas->sceneObject(), UiNodeState::OfCanvas(*canvas, engine.screenHeight()));
    }
    check.Overlaps();
  }
}

void CheckRun(const std::string& language, ScreenSize size, std::vector<LayoutFinding>& findings) {
  // Declared first and so destroyed last: the folder is removed only after the engine and session
  // that use it are gone.
  ScratchFolder data;
  PlayOptions options;
  options.headless = true;
  options.serverUrl = kNoServer;
  options.width = size.width;
  options.height = size.height;
  options.dataFolder = data.path();
  options.language = language;
  // Each run starts as a new process would: no table, no language chosen yet.
  game::GTXTManager::Shutdown();
  game::Lang::ResetStatusTexts();
  PlaySession session(options);
  Engine engine(session.engineOptions());
  const int scenes = session.Begin(engine);
  for (int i = 0; i < scenes; ++i) {
    engine.LoadSceneAsync(i);
    // Gives the requested load a frame to take effect before the active scene's name is read.
    engine.Step(kFrame);
    LayoutFinding base;
    base.scene = engine.activeScene().name();
    base.language = language;
    base.width = size.width;
    base.height = size.height;
    CheckScene(engine, base.scene, base, size, findings);
  }
  // Cleared again so that the last run leaves no language behind in the process.
  game::GTXTManager::Shutdown();
  game::Lang::ResetStatusTexts();
}

}  // namespace

// Gives one line, for example: Menu Canvas/Panel de 720x1280: Canvas/Panel/Title breaks a line
// inside a word ["Neues Spiel"]. Line breaks in the text become blanks to keep it so.
std::string LayoutFinding::ToString() const {
  std::string line = scene + " " + screen + " " + language + " " + std::to_string(width) + "x" +
                     std::to_string(height) + ": " + object + " " + problem;
  if (!text.empty()) {
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    line += " [\"" + shown + "\"]";
  }
  return line;
}

std::vector<std::string> LayoutLanguages() {
  return {"en", "zh", "zh_tw", "jp", "ko", "fr", "ru", "de", "ar", "xa", "xr"};
}

std::vector<ScreenSize> LayoutScreenSizes() {
  return {{720, 1280}, {1080, 1920}, {1000, 900}};
}

// The defaults make 11 languages times 3 sizes, 33 runs, each with an engine of its own. Findings
// come in run order: all sizes of one language, then the next. An empty list of either gives no
// runs and no findings.
std::vector<LayoutFinding> CheckLayout(const LayoutCheckOptions& options) {
  std::vector<LayoutFinding> findings;
  for (const std::string& language : options.languages)
    for (const ScreenSize size : options.sizes) {
      if (options.onRun) options.onRun(language, size);
      CheckRun(language, size, findings);
    }
  return findings;
}

}  // namespace tarnel::app
