// Formatting a scene file changes how it is written, never what it builds: every shipped scene
// and every example, read as written, in the short forms, in the long forms and back, builds
// the same objects with the same field values (walked through the reflection registry), and
// formatting a formatted file changes nothing.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/scene/SceneFormat.h>
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace reflect = tarnel::reflect;
using reflect::Kind;

// Binary mode keeps line endings as they are on disk, so the formatter is given the file's exact
// bytes. A file that can't be opened reads as empty text.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Climbs from the object to its root, putting each parent's name in front, as in
// "Root/Panel/Title". Siblings that share a name share a path, so the path describes an object
// without identifying it uniquely.
std::string PathOf(const tarnel::SceneObject* object) {
  if (!object) return "null";
  std::string path = object->name();
  for (const tarnel::SceneObject* p = object->parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// Turns a value into text that can be compared between two engines. Object and component
// references become paths, because the pointers differ from one build to the next even when the
// scenes are equal.
std::string Show(const reflect::Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    // With no precision given, fmt writes the shortest digits that read back as the same float, so
    // two values that differ at all also differ in the text.
    std::string operator()(float v) const { return fmt::format("{}", v); }
    std::string operator()(const std::string& v) const { return '"' + v + '"'; }
    std::string operator()(const std::u16string& v) const {
      std::string out = "u\"";
      for (char16_t c : v)
        out += c < 128 ? std::string(1, char(c)) : fmt::format("\\u{:04x}", int(c));
      return out + '"';
    }
    std::string operator()(tarnel::Color v) const {
      return fmt::format("({}, {}, {}, {})", v.r, v.g, v.b, v.a);
    }
    std::string operator()(tarnel::Vector2 v) const { return fmt::format("({}, {})", v.x, v.y); }
    std::string operator()(tarnel::Vector3 v) const {
      return fmt::format("({}, {}, {})", v.x, v.y, v.z);
    }
    std::string operator()(tarnel::SceneObject* v) const { return PathOf(v); }
    std::string operator()(tarnel::Component* v) const {
      if (!v) return "null";
      // The class name tells apart components of different classes on one object. Two of the same
      // class there give the same text.
      const reflect::Instance instance = reflect::Registry::Instance().Of(v);
      return PathOf(v->sceneObject()) + ":" + (instance ? instance.cls->name() : "?");
    }
    std::string operator()(const reflect::ValueList& v) const {
      std::string out = "[";
      // Goes back through Show for each element, so a list inside a list is written too.
      for (const reflect::Value& element : v) out += Show(element) + ", ";
      return out + "]";
    }
  };
  return std::visit(Visitor{}, value.data);
}

// Every registered field of an instance, one line each, nested records and lists indented.
void ShowFields(void* instance, const reflect::ClassInfo& cls, const std::string& indent,
                std::string& out) {
  for (const reflect::Field* field : cls.AllFields()) {
    // A field may be declared by a class other than `cls`, such as a base. Its accessors need a
    // pointer to that class's part of the instance, which need not have the same address as the
    // whole.
    void* owner = reflect::ClassInfo::Upcast({instance, &cls}, field->owner());
    const reflect::FieldType& type = field->type();
    out += indent + field->name() + ":";
    // A record without class info has no fields to walk, so it falls through to Show at the end.
    if (type.kind == Kind::Record && type.classInfo()) {
      out += "\n";
      ShowFields(field->Address(owner), *type.classInfo(), indent + "  ", out);
    } else if (type.kind == Kind::OwnedList ||
               (type.kind == Kind::List && type.element->kind == Kind::Record)) {
      // Each element is written under the class it reports itself, not the one the list declares,
      // so a change of element type shows even when the fields match.
      out += "\n";
      for (size_t i = 0; i < field->Count(owner); ++i) {
        const reflect::Instance element = field->Element(owner, i);
        out += indent + "- " + element.cls->name() + "\n";
        ShowFields(element.pointer, *element.cls, indent + "    ", out);
      }
    } else if (type.kind == Kind::Event) {
      out += " (an event)\n";  // its bindings resolved, as the check says
    } else {
      out += " " + Show(field->Get(owner)) + "\n";
    }
  }
}

// Writes the object, its components in order, then its children depth first, so a change in order
// also counts as a difference. It returns void because ASSERT_TRUE needs that. A failed assertion
// leaves this call only, and the caller carries on with the next sibling.
void ShowObject(const tarnel::SceneObject& object, std::string& out) {
  out += PathOf(&object) + (object.ownActive() ? "" : " (inactive)") + "\n";
  for (const auto& component : object.components()) {
    const reflect::Instance instance = reflect::Registry::Instance().Of(component.get());
    ASSERT_TRUE(instance) << PathOf(&object);
    out += "  " + instance.cls->name() + "\n";
    ShowFields(instance.pointer, *instance.cls, "    ", out);
  }
  for (int i = 0; i < object.childCount(); ++i) ShowObject(*object.GetChild(i), out);
}

// LongThenShort catches what is lost on the way to the long form and only shows after shortening
// again.
enum class Variant { AsWritten, Short, Long, LongThenShort };

std::string Rewrite(const std::string& text, Variant variant) {
  // A formatting error is recorded with EXPECT, since ASSERT can't be used in a lambda that
  // returns a value. The input then stands in for the result so that the test can go on.
  auto form = [](const std::string& in, tarnel::SceneForm f) {
    tarnel::Result<std::string> out = tarnel::FormatScene(in, f);
    EXPECT_TRUE(out) << out.error().message;
    return out ? *out : in;
  };
  switch (variant) {
    case Variant::AsWritten:
      return text;
    case Variant::Short:
      return form(text, tarnel::SceneForm::Short);
    case Variant::Long:
      return form(text, tarnel::SceneForm::Long);
    case Variant::LongThenShort:
      return form(form(text, tarnel::SceneForm::Long), tarnel::SceneForm::Short);
  }
  return text;
}

struct SceneFormatTest : ::testing::Test {
  // The scene built from `file` with it and its prefabs written as `variant` says.
  std::string Built(const fs::path& folder, const std::string& name, Variant variant) {
    // Looks prefabs up by name under the scene's own folder and rewrites them in the same variant
    // as the scene, so a build never mixes forms. A missing prefab is reported through `error`.
    auto reader = [&](std::string_view prefab, std::string& text, std::string& error) {
      const fs::path path = folder / (std::string(prefab) + ".json");
      if (!fs::exists(path)) {
        error = "missing";
        return false;
      }
      text = Rewrite(ReadText(path), variant);
      return true;
    };
    std::vector<tarnel::SceneFault> faults;
    auto document = tarnel::SceneDocument::Read(
        name, Rewrite(ReadText(folder / (name + ".json")), variant), reader, faults);
    std::string out;
    // Faults come first in the text, under a prefix the test searches for. When no document could
    // be read, they are all that is returned.
    for (const auto& fault : faults) out += "fault: " + fault.ToString() + "\n";
    if (!document) return out;
    // An engine of its own each time, and the objects shown as the file made them, before
    // their creation steps: the game's start-up makes objects of its own, once a process.
    const tarnel::test::TempDir data{"tarnel-scene-format"};
    // Declared after the folder it is given, so it is destroyed first.
    tarnel::HeadlessHost host{tarnel::EngineOptions{.dataFolder = data.Path(),
                                                    .assetsFolder = TARNEL_SOURCE_DIR "/assets"}};
    // The objects are written out inside the callback, straight after Populate, because `out` has
    // to describe them before anything else runs on them.
    host.engine().Build([&](tarnel::Scene& scene) {
      document->Populate(scene);
      for (const auto& root : scene.roots()) ShowObject(*root, out);
    });
    return out;
  }
};

// The shipped scenes and prefabs, and the examples of the docs.
std::vector<std::pair<fs::path, std::string>> SceneFiles() {
  std::vector<std::pair<fs::path, std::string>> files;
  for (const fs::path& folder : {fs::path(TARNEL_SOURCE_DIR "/assets/scenes"),
                                 fs::path(TARNEL_SOURCE_DIR "/docs/examples/scenes")}) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
      // The name is relative to its folder, without extension and with forward slashes:
      // menus/Main.json becomes "menus/Main". Built joins the folder, the name and ".json" again
      // to find the file.
      fs::path name = entry.path().lexically_relative(folder);
      name.replace_extension();
      files.emplace_back(folder, name.generic_string());
    }
  }
  return files;
}

TEST_F(SceneFormatTest, EveryFormOfEverySceneBuildsTheSameObjects) {
  const auto files = SceneFiles();
  // Without a minimum, a wrong or empty folder would let the loop pass with nothing compared.
  ASSERT_GE(files.size(), 6u);
  for (const auto& [folder, name] : files) {
    SCOPED_TRACE(name);
    const std::string written = Built(folder, name, Variant::AsWritten);
    // Equal text is not enough: a scene that fails the same way in all four variants would compare
    // equal. The untouched file must therefore build without faults and yield at least one object.
    ASSERT_EQ(written.find("fault: "), std::string::npos) << written;
    ASSERT_NE(written, "");
    for (Variant variant : {Variant::Short, Variant::Long, Variant::LongThenShort}) {
      // On failure the trace shows the variant's number: 1 is Short, 2 is Long and 3 is
      // LongThenShort.
      SCOPED_TRACE(static_cast<int>(variant));
      EXPECT_EQ(Built(folder, name, variant), written);
    }
  }
}

TEST_F(SceneFormatTest, FormattingIsIdempotentAndLongFormsComeBackShort) {
  for (const auto& [folder, name] : SceneFiles()) {
    SCOPED_TRACE(name);
    const std::string text = ReadText(folder / (name + ".json"));
    const std::string short_ = Rewrite(text, Variant::Short);
    EXPECT_EQ(Rewrite(short_, Variant::Short), short_);
    const std::string long_ = Rewrite(text, Variant::Long);
    EXPECT_EQ(Rewrite(long_, Variant::Long), long_);
    // The short form must not depend on where the formatter started: shortening the long text
    // gives the same bytes as shortening the original.
    EXPECT_EQ(Rewrite(long_, Variant::Short), short_);
  }
}

}  // namespace
