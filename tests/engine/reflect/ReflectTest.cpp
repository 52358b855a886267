/*
 * Exercises the reflection layer by name: macros register an enum, a record, a small class
 * hierarchy and two components, and the cases look fields and operations up in the registry to
 * read, write, append or invoke through untyped pointers. Results are compared with the real
 * members of a live Probe. A field is tied to the class that declares it, so an instance pointer
 * has to be cast up to that owner before an inherited field is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::reflecttest {

// The gap between 0 and 5 leaves numbers, such as 3, that fit the underlying type but are no value
// of the enum.
enum class Mood { Calm, Angry = 5 };
TARNEL_ENUM(Mood, Calm, Angry);

struct Range {
  int32_t low = 0;
  int32_t high = 0;
};
TARNEL_CLASS(Range);
TARNEL_FIELDS(Range, low, high);

class Step {
 public:
  // Steps are owned as unique_ptr<Step>, so deleting a Jump through it needs a virtual destructor;
  // it also makes the dynamic_cast in the list case possible.
  virtual ~Step() = default;
  std::string label;
};
TARNEL_CLASS(Step);
TARNEL_FIELDS(Step, label);

class Jump : public Step {
 public:
  float height = 0;
};
// Naming the base lets a lookup on Jump find Step's label and lets a list of Step accept a Jump.
TARNEL_CLASS(Jump, Step);
TARNEL_FIELDS(Jump, height);

// Has fields of many kinds that the layer handles, from plain values and object references to
// lists of values, records and owned objects.
class Probe : public Component {
 public:
  TARNEL_REFLECTED(Probe);
  bool flag = false;
  int32_t count = 0;
  float speed = 0;
  std::string label;
  std::u16string title;
  Color tint;
  Vector2 size;
  Vector3 place;
  Mood mood = Mood::Calm;
  SceneObject* target = nullptr;
  Ref<Probe> buddy;
  std::vector<int32_t> numbers;
  std::vector<SceneObject*> others;
  Range range;
  std::vector<Range> ranges;
  std::vector<std::unique_ptr<Step>> steps;

  void Ping() { ++pings; }
  void Add(int32_t amount) { count += amount; }
  void Name(const std::string& text) { label = text; }
  void Aim(SceneObject* object) { target = object; }
  int32_t secret() const { return m_secret; }
  int pings = 0;

 private:
  // Private, yet listed among the fields below; it is registered as "secret", without the prefix.
  int32_t m_secret = 0;
};
TARNEL_COMPONENT(Probe, Component);
TARNEL_FIELDS(Probe, flag, count, speed, label, title, tint, size, place, mood, target, buddy,
              numbers, others, range, ranges, steps, m_secret);
// The operations take no argument or one, and the kind of the argument follows from the method's
// signature.
TARNEL_OPERATIONS(Probe, Ping, Add, Name, Aim);

class Other : public Component {};
TARNEL_COMPONENT(Other, Component);

struct ReflectTest : ::testing::Test {
  // The members are initialised in this order, and later ones need earlier ones: the object needs
  // the engine, the probe its object, the instance its probe.
  Engine engine;
  const reflect::ClassInfo& probeClass = *reflect::Registry::Instance().FindClass("Probe");
  SceneObject* object = engine.CreateSceneObject("holder");
  Probe* probe = object->AddComponent<Probe>();
  reflect::Instance instance = reflect::Registry::Instance().Of(probe);

  // Returns whether the value was accepted; the reason for a refusal goes to error if one is
  // passed. An unknown field name fails the test and returns false.
  bool Set(std::string_view field, const reflect::Value& value, std::string* error = nullptr) {
    std::string e;
    const reflect::Field* f = probeClass.FindField(field);
    EXPECT_NE(f, nullptr) << field;
    if (!f) return false;
    // The field may come from a base class: "enabled" is not declared by Probe, so its setter
    // needs a pointer to the owner's part of the object.
    bool ok = f->Set(reflect::ClassInfo::Upcast(instance, f->owner()), value, e);
    if (error) *error = e;
    return ok;
  }
  // The field must exist. The round trip meets this by asserting Set on the same name first.
  reflect::Value Get(std::string_view field) {
    const reflect::Field* f = probeClass.FindField(field);
    return f->Get(reflect::ClassInfo::Upcast(instance, f->owner()));
  }
};

TEST_F(ReflectTest, ValueFieldsRoundTrip) {
  SceneObject* other = engine.CreateSceneObject("other");
  Probe* buddy = other->AddComponent<Probe>();
  // The values have the form in which Get returns them, so they can be compared directly: an enum
  // as its number (5 is Angry), a Ref as a Component*, and a list of objects with its null entry
  // kept.
  const std::vector<std::pair<const char*, reflect::Value>> cases = {
      {"flag", true},
      {"count", int32_t{42}},
      {"speed", 2.5f},
      {"label", "hello"},
      {"title", std::u16string(u"\u4f60\u597d")},
      {"tint", Color{0.1f, 0.2f, 0.3f, 0.4f}},
      {"size", Vector2{3, 4}},
      {"place", Vector3{1, 2, 3}},
      {"mood", int32_t{5}},
      {"target", other},
      {"buddy", static_cast<Component*>(buddy)},
      {"numbers", reflect::ValueList{int32_t{1}, int32_t{2}}},
      {"others", reflect::ValueList{other, static_cast<SceneObject*>(nullptr)}},
      {"secret", int32_t{7}},
      {"enabled", false},
  };
  for (const auto& [name, value] : cases) {
    ASSERT_TRUE(Set(name, value)) << name;
    EXPECT_EQ(Get(name), value) << name;
  }
  EXPECT_EQ(probe->secret(), 7);
  EXPECT_EQ(probe->buddy.get(), buddy);
  EXPECT_FALSE(probe->enabled());
}

TEST_F(ReflectTest, ConversionsAndRefusals) {
  std::string error;
  // An int is taken for a float, while the table below shows that 2.5f is not taken for an int.
  EXPECT_TRUE(Set("speed", int32_t{3}));
  EXPECT_EQ(probe->speed, 3.0f);
  EXPECT_TRUE(Set("mood", "Angry"));
  EXPECT_EQ(probe->mood, Mood::Angry);
  EXPECT_TRUE(Set("title", "plain"));
  EXPECT_EQ(probe->title, u"plain");

  struct Bad {
    const char* field;
    reflect::Value value;
    const char* message;
  };
  SceneObject* other = engine.CreateSceneObject("other");
  Other* notProbe = other->AddComponent<Other>();
  // The message names both the expected and the given kind, or the offending value; inside a list
  // it is prefixed with the index, so the "x" in second place gives "[1]".
  const std::vector<Bad> bad = {
      {"count", 2.5f, "expected int, got float"},
      {"flag", int32_t{1}, "expected bool, got int"},
      {"mood", "Sleepy", "'Sleepy' is not a value of Mood"},
      {"mood", int32_t{3}, "3 is not a value of Mood"},
      {"buddy", static_cast<Component*>(notProbe), "the component is not a Probe"},
      {"numbers", reflect::ValueList{int32_t{1}, "x"}, "[1]: expected int, got text"},
      {"range", int32_t{1}, "a Range is not set from a value"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(Set(c.field, c.value, &error)) << c.field;
    EXPECT_EQ(error, c.message) << c.field;
  }
  // A refused value leaves the field as it was: count was never set, and mood still has the Angry
  // assigned above.
  EXPECT_EQ(probe->count, 0);
  EXPECT_EQ(probe->mood, Mood::Angry);
}

TEST_F(ReflectTest, RecordsAndOwnedLists) {
  const reflect::Field* range = probeClass.FindField("range");
  ASSERT_EQ(range->type().kind, reflect::Kind::Record);
  const reflect::ClassInfo* rangeClass = range->type().classInfo();
  ASSERT_EQ(rangeClass->name(), "Range");
  // Points at the Range inside the probe, not at a copy, so a write through it shows up in
  // probe->range. No cast is needed, as Probe itself declares the field.
  void* nested = range->Address(instance.pointer);
  std::string error;
  ASSERT_TRUE(rangeClass->FindField("high")->Set(nested, int32_t{9}, error));
  EXPECT_EQ(probe->range.high, 9);

  const reflect::Field* ranges = probeClass.FindField("ranges");
  // With no class given, the list's own element type is added.
  reflect::Instance added = ranges->Append(instance.pointer, nullptr);
  ASSERT_TRUE(added);
  // The pointer leads into the vector's storage, so it has to be used before another Append can
  // move the elements.
  added.cls->FindField("low")->Set(added.pointer, int32_t{-1}, error);
  EXPECT_EQ(probe->ranges.at(0).low, -1);

  const reflect::Field* steps = probeClass.FindField("steps");
  ASSERT_EQ(steps->type().kind, reflect::Kind::OwnedList);
  const reflect::ClassInfo* jump = reflect::Registry::Instance().FindClass("Jump");
  // For an owned list the class decides what is created: a Jump, held through a pointer to Step.
  reflect::Instance made = steps->Append(instance.pointer, jump);
  ASSERT_TRUE(made);
  // An inherited field is reached through the base class's part of the instance.
  const reflect::Field* label = jump->FindField("label");
  ASSERT_TRUE(label->Set(reflect::ClassInfo::Upcast(made, label->owner()), "up", error));
  ASSERT_TRUE(jump->FindField("height")->Set(made.pointer, 1.5f, error));
  ASSERT_EQ(probe->steps.size(), 1u);
  auto* typed = dynamic_cast<Jump*>(probe->steps[0].get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->label, "up");
  EXPECT_EQ(typed->height, 1.5f);
  reflect::Instance back = steps->Element(instance.pointer, 0);
  // The element reports the class it was created as, not the Step that the list is declared with.
  EXPECT_EQ(back.cls, jump);
  // A class that is not a Step is refused.
  EXPECT_FALSE(steps->Append(instance.pointer, rangeClass));
  EXPECT_EQ(probe->steps.size(), 1u);
}

TEST_F(ReflectTest, OperationsByName) {
  std::string error;
  auto call = [&](const char* name, const reflect::Value& argument) {
    const reflect::Operation* op = probeClass.FindOperation(name);
    EXPECT_NE(op, nullptr) << name;
    return op && op->Invoke(instance.pointer, argument, error);
  };
  // An empty value stands for no argument.
  EXPECT_TRUE(call("Ping", {}));
  EXPECT_TRUE(call("Add", int32_t{4}));
  EXPECT_TRUE(call("Name", "named"));
  EXPECT_TRUE(call("Aim", object));
  EXPECT_EQ(probe->pings, 1);
  EXPECT_EQ(probe->count, 4);
  EXPECT_EQ(probe->label, "named");
  EXPECT_EQ(probe->target, object);
  // Text is converted for an enum or a wide string, but not for a number.
  EXPECT_FALSE(call("Add", "four"));
  EXPECT_EQ(error, "expected int, got text");
  EXPECT_EQ(probeClass.FindOperation("Add")->argument()->kind, reflect::Kind::Int);
  EXPECT_EQ(probeClass.FindOperation("Ping")->argument(), nullptr);
  EXPECT_EQ(probeClass.FindOperation("Missing"), nullptr);
}

TEST_F(ReflectTest, RegistryByNameAndFactories) {
  auto& registry = reflect::Registry::Instance();
  EXPECT_EQ(registry.FindClass("Probe"), &probeClass);
  EXPECT_EQ(registry.FindClass(typeid(Probe)), &probeClass);
  EXPECT_TRUE(probeClass.isComponent());
  EXPECT_TRUE(probeClass.DerivesFrom(*registry.FindClass("Component")));
  EXPECT_EQ(registry.FindEnum("Mood")->values().size(), 2u);
  EXPECT_EQ(registry.FindClass("NoSuchClass"), nullptr);
  // The holder already has the fixture's Probe; a second one of the same class can be added beside
  // it.
  Component* made = probeClass.AddTo(*object);
  ASSERT_NE(dynamic_cast<Probe*>(made), nullptr);
  // The base class is registered, so it can be looked up, but no instance can be made from it by
  // name.
  EXPECT_FALSE(registry.FindClass("Component")->creatable());
}

}  // namespace tarnel::reflecttest
