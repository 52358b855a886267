// Every registered class of every layer (this program links them all), walked through the
// registry: each field of each creatable class is set from a value and read back, nested
// records and lists included, and every field and operation is found again by its name. A
// registration whose field cannot be set, does not keep its value, or hides another by name
// fails here with the class and field it belongs to.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/Texture2D.h>
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace reflect = tarnel::reflect;
using reflect::ClassInfo;
using reflect::Field;
using reflect::FieldType;
using reflect::Kind;
using reflect::Value;
using reflect::ValueList;

void WriteFile(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The classes a component field can point at come from one pool: one live component of every
// creatable component class, each on its own inactive object, so that none of them runs its
// creation step (singletons, requests, scene loads) while the test only sets data.
class ComponentPool {
 public:
  explicit ComponentPool(tarnel::Engine& engine) : m_engine(engine) {}

  // A live component that a field of `type` accepts; the `index`-th such one when there are
  // several, so that a list gets distinct elements where it can.
  tarnel::Component* For(const FieldType& type, size_t index) {
    std::vector<tarnel::Component*> fits;
    for (const ClassInfo* cls : reflect::Registry::Instance().classes()) {
      if (!cls->isComponent() || !cls->creatable()) continue;
      tarnel::Component* made = Get(*cls);
      if (made && type.accepts && type.accepts(made)) fits.push_back(made);
    }
    return fits.empty() ? nullptr : fits[index % fits.size()];
  }
  tarnel::SceneObject* Object(size_t index) {
    while (m_objects.size() <= index) m_objects.push_back(Inactive("target"));
    return m_objects[index];
  }

 private:
  tarnel::Component* Get(const ClassInfo& cls) {
    auto found = m_made.find(&cls);
    if (found != m_made.end()) return found->second;
    tarnel::Component* made = cls.AddTo(*Inactive(cls.name()));
    m_made[&cls] = made;
    return made;
  }
  tarnel::SceneObject* Inactive(std::string name) {
    tarnel::SceneObject* object = m_engine.CreateSceneObject(std::move(name));
    object->SetActive(false);
    return object;
  }

  tarnel::Engine& m_engine;
  std::map<const ClassInfo*, tarnel::Component*> m_made;
  std::vector<tarnel::SceneObject*> m_objects;
};

struct ReflectionRoundTripTest : ::testing::Test {
  ReflectionRoundTripTest() {
    // One resource of each kind, so that resource fields have a path to load and give back.
    tarnel::Texture2D texture(2, 2);
    const std::vector<uint8_t> png = texture.EncodePng();
    WriteFile(assets / "roundtrip/sprite.png", std::string(png.begin(), png.end()));
    WriteFile(assets / "roundtrip/material.json",
              R"({"name": "roundtrip", "color": [1, 0, 0, 1]})");
    const std::array<std::string_view, 1> font{"DejaVuSans.ttf"};
    if (auto file = tarnel::FontLibrary::Find(font)) {
      fs::copy_file(*file, assets / "roundtrip/font.ttf");
      hasFont = true;
    }
  }

  // A value of `type` for a field that now holds `current`: different from it where the type
  // has another value, so that a setter that does nothing is caught.
  std::optional<Value> Sample(const FieldType& type, const Value& current, size_t index) {
    switch (type.kind) {
      case Kind::Bool:
        return Value(!(current.As<bool>() && *current.As<bool>()));
      case Kind::Int:
        return Value(int32_t((current.As<int32_t>() ? *current.As<int32_t>() : 0) + 41 + index));
      case Kind::Float:
        return Value((current.As<float>() ? *current.As<float>() : 0.f) + 1.5f + index);
      case Kind::Text:
        return Value("round trip \xc3\xa9 " + std::to_string(index));
      case Kind::Text16:
        return Value(u"round trip \u00e9 " + std::u16string(1, u'0' + char16_t(index % 10)));
      case Kind::Color:
        return Value(tarnel::Color{0.25f, 0.5f, 0.75f, 0.125f * float(index + 1)});
      case Kind::Vector2:
        return Value(tarnel::Vector2{3.f + index, -4.f});
      case Kind::Vector3:
        return Value(tarnel::Vector3{1.f, 2.f + index, -3.f});
      case Kind::Enum: {
        const reflect::EnumInfo* info = type.enumInfo();
        if (!info || info->values().empty()) return std::nullopt;
        for (const auto& [name, number] : info->values())
          if (!current.As<int32_t>() || number != *current.As<int32_t>()) return Value(number);
        return Value(info->values().front().second);
      }
      case Kind::Object:
        return Value(pool.Object(index));
      case Kind::Component:
        if (tarnel::Component* target = pool.For(type, index)) return Value(target);
        return std::nullopt;
      case Kind::Resource: {
        const std::string kind = type.resourceKind ? type.resourceKind : "";
        if (kind == "font" && !hasFont) return Value("");
        return Value("roundtrip/" + kind);
      }
      case Kind::List: {
        ValueList list;
        for (size_t i = 0; i < 2; ++i) {
          auto element = Sample(*type.element, Value(), index + i);
          if (!element) return std::nullopt;
          list.push_back(*element);
        }
        return Value(list);
      }
      default:
        return std::nullopt;
    }
  }

  // Sets every field of the instance (`cls`'s own and inherited) and reads each back.
  void RoundTrip(const reflect::Instance& instance, const std::string& where, int depth = 0) {
    ASSERT_LT(depth, 8) << where << ": records nest too deep";
    for (const Field* field : instance.cls->AllFields()) {
      const std::string at = where + "." + field->name();
      EXPECT_EQ(instance.cls->FindField(field->name()), field)
          << at << ": the name finds another field (a base's field of the same name?)";
      void* owner = ClassInfo::Upcast(instance, field->owner());
      ASSERT_NE(owner, nullptr) << at;
      const FieldType& type = field->type();
      switch (type.kind) {
        case Kind::Record: {
          const ClassInfo* record = type.classInfo();
          ASSERT_NE(record, nullptr) << at << ": a record of an unregistered class";
          RoundTrip({field->Address(owner), record}, at, depth + 1);
          break;
        }
        case Kind::OwnedList: {
          const ClassInfo* base = type.classInfo();
          ASSERT_NE(base, nullptr) << at;
          const ClassInfo* made = FirstCreatableDerivedFrom(*base);
          if (!made) break;  // an abstract base whose classes live in another layer
          field->Clear(owner);
          reflect::Instance element = field->Append(owner, made);
          ASSERT_TRUE(element) << at << ": cannot append a " << made->name();
          EXPECT_EQ(field->Count(owner), 1u) << at;
          EXPECT_EQ(field->Element(owner, 0).cls, made) << at;
          RoundTrip(element, at + "[0]", depth + 1);
          break;
        }
        case Kind::Event: {
          EXPECT_TRUE(field->Listen(owner, [](const Value&) {})) << at << ": cannot be bound";
          break;
        }
        case Kind::List:
          if (type.element && type.element->kind == Kind::Record) {
            field->Clear(owner);
            reflect::Instance element = field->Append(owner, nullptr);
            ASSERT_TRUE(element) << at << ": cannot append a record";
            EXPECT_EQ(field->Count(owner), 1u) << at;
            RoundTrip(element, at + "[0]", depth + 1);
            break;
          }
          [[fallthrough]];
        default: {
          const Value before = field->Get(owner);
          std::optional<Value> value = Sample(type, before, 0);
          ASSERT_TRUE(value) << at << ": no sample value for a " << type.Describe();
          std::string error;
          EXPECT_TRUE(field->Set(owner, *value, error)) << at << ": " << error;
          EXPECT_TRUE(field->Get(owner) == *value) << at << ": does not read back its value";
          ++checkedFields;
        }
      }
    }
  }

  static const ClassInfo* FirstCreatableDerivedFrom(const ClassInfo& base) {
    for (const ClassInfo* cls : reflect::Registry::Instance().classes())
      if (cls->creatable() && !cls->isComponent() && cls->DerivesFrom(base)) return cls;
    return nullptr;
  }

  tarnel::test::TempDir dir{"tarnel-reflection-round-trip"};
  fs::path assets = dir.Path() / "assets";
  bool hasFont = false;
  tarnel::HeadlessHost host{
      tarnel::EngineOptions{.dataFolder = dir.Path() / "data", .assetsFolder = assets}};
  tarnel::Engine& engine = host.engine();
  ComponentPool pool{engine};
  int checkedFields = 0;
};

TEST_F(ReflectionRoundTripTest, EveryFieldOfEveryCreatableClassKeepsWhatItIsSet) {
  int components = 0;
  for (const ClassInfo* cls : reflect::Registry::Instance().classes()) {
    if (!cls->creatable()) continue;
    SCOPED_TRACE(cls->name());
    if (cls->isComponent()) {
      tarnel::SceneObject* object = engine.CreateSceneObject("holder of " + cls->name());
      object->SetActive(false);
      tarnel::Component* made = cls->AddTo(*object);
      ASSERT_NE(made, nullptr) << cls->name() << " is creatable but not added";
      const reflect::Instance instance = reflect::Registry::Instance().Of(made);
      ASSERT_EQ(instance.cls, cls) << cls->name() << " is found as another class";
      RoundTrip(instance, cls->name());
      ++components;
    } else {
      void* pointer = cls->Create();
      ASSERT_NE(pointer, nullptr) << cls->name();
      RoundTrip({pointer, cls}, cls->name());
      cls->Destroy(pointer);
    }
  }
  // The game's widgets alone are dozens; a registry that lost its classes is not a pass.
  EXPECT_GT(components, 60);
  EXPECT_GT(checkedFields, 400);
}

TEST_F(ReflectionRoundTripTest, EveryOperationAndFieldIsFoundByItsName) {
  std::set<std::string> names;
  for (const ClassInfo* cls : reflect::Registry::Instance().classes()) {
    SCOPED_TRACE(cls->name());
    EXPECT_TRUE(names.insert(cls->name()).second) << "two classes named " << cls->name();
    EXPECT_EQ(reflect::Registry::Instance().FindClass(cls->name()), cls);
    for (const auto& field : cls->fields())
      EXPECT_EQ(cls->FindField(field->name()), field.get()) << cls->name() << "." << field->name();
    for (const auto& operation : cls->operations()) {
      const std::string at = cls->name() + "." + operation->name();
      EXPECT_EQ(cls->FindOperation(operation->name()), operation.get()) << at;
      EXPECT_EQ(&operation->owner(), cls) << at;
      if (const FieldType* argument = operation->argument()) {
        EXPECT_FALSE(argument->Describe().empty()) << at;
        if (argument->kind == Kind::Enum) {
          EXPECT_NE(argument->enumInfo(), nullptr) << at;
        }
      }
    }
  }
}

}  // namespace
