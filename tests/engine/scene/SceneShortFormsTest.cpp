// The short forms of scene files read as the long ones they stand for, mixed in one file or
// not; a short form written wrong is a fault of the file like any other; and the formatter
// writes them, keys in order, a value on one line when it fits.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/scene/SceneFormat.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/UiEvent.h>
#include "support/TempDir.h"

namespace tarnel::shortformtest {

// A parameter as the machine's are: a constant or a variable's name.
struct Amount {
  // Stays 0 when a file names only a variable: "$score" gives value 0 and variable "score".
  int32_t value = 0;
  std::string variable;
};
// The JSON in the cases below spells these member names as keys, so a rename here has to be
// matched there.
TARNEL_CLASS(Amount);
TARNEL_FIELDS(Amount, value, variable);
// Its constant is itself text, so a leading '$' has to be doubled to stay part of it: "$$5 off" is
// the constant "$5 off", while "$who" is the variable "who".
struct Words {
  std::string value;
  std::string variable;
};
TARNEL_CLASS(Words);
TARNEL_FIELDS(Words, value, variable);
// A name only: no variable, so '$' means nothing to it.
struct Slot {
  std::string value;
};
TARNEL_CLASS(Slot);
TARNEL_FIELDS(Slot, value);

// Holds one field of each kind that has a short form, plus operations that bindings can call, so a
// single component type serves every test here.
class Dial : public Component {
 public:
  Amount amount;
  Words words;
  Slot slot;
  std::vector<Amount> steps;
  UiEvent<> onTurn;
  // Left out of TARNEL_FIELDS: it is filled by Note, Count and Tick while a test runs, and shows
  // which bindings ran, in what order and with which argument.
  std::vector<std::string> calls;
  // The tests call this after building a scene, so a binding read from "onTurn" is judged by what
  // it does and not by how it is stored.
  void Turn() { onTurn.Invoke(); }
  void Note(const std::string& text) { calls.push_back(text); }
  // The number is kept as text so that one list can hold the calls of all three operations; 3 is
  // recorded as "3".
  void Count(int32_t n) { calls.push_back(std::to_string(n)); }
  void Tick() { calls.push_back("tick"); }
};
TARNEL_COMPONENT(Dial, Component);
TARNEL_FIELDS(Dial, amount, words, slot, steps, onTurn);
// Bindings name these as "Dial.Note" in the short form, or as separate component and operation
// keys in the long one.
TARNEL_OPERATIONS(Dial, Turn, Note, Count, Tick);

// A dial's fields as one line, to compare what two spellings made.
std::string Show(const Dial& d) {
  // The event is not shown, since only invoking it tells what it holds. Steps print as value, '$',
  // variable, so [1, "$lane", 3] gives "steps 1$ 0$lane 3$". The labels have no colon, because the
  // parameter test takes ": " in this text as the sign of a fault.
  std::string out = "amount " + std::to_string(d.amount.value) + " $" + d.amount.variable +
                    ", words '" + d.words.value + "' $" + d.words.variable + ", slot '" +
                    d.slot.value + "', steps";
  for (const Amount& a : d.steps) out += " " + std::to_string(a.value) + "$" + a.variable;
  return out;
}

struct ShortForms : ::testing::Test {
  // Declared before the host, which takes the path while it is constructed; members are destroyed
  // in reverse, so the folder also outlasts the host.
  test::TempDir data{"tarnel-short-forms"};
  HeadlessHost host{EngineOptions{.dataFolder = data.Path()}};
  Engine& engine = host.engine();
  // Prefab texts by name, without an extension. A test fills this before calling Read, as the
  // reader finds nothing else.
  std::map<std::string, std::string> files;
  std::vector<SceneFault> faults;

  std::unique_ptr<SceneDocument> Read(const std::string& text) {
    // Each reading starts with an empty list, so a loop over cases never sees the faults of the
    // case before.
    faults.clear();
    // Stands in for the disk: it copies the text out of the map, or returns false with a reason
    // when the name is not there.
    auto reader = [this](std::string_view name, std::string& out, std::string& error) {
      auto it = files.find(std::string(name));
      if (it == files.end()) {
        error = "missing";
        return false;
      }
      out = it->second;
      return true;
    };
    return SceneDocument::Read("test", text, reader, faults);
  }
  std::string Messages() const {
    std::string out;
    for (const auto& f : faults) out += f.ToString() + "\n";
    return out;
  }
  // Builds a file of one object "D" with a Dial of these fields, and shows the dial.
  std::string DialOf(const std::string& fields) {
    auto document =
        Read(R"({"objects": [{"name": "D", "components": [{"type": "Dial", )" + fields + "}]}]}");
    // A rejected file yields its fault text in place of a dial, so callers have to tell the two
    // apart themselves.
    if (!document) return Messages();
    engine.Build([&](Scene& scene) { document->Populate(scene); });
    // The object just built is the last root, whatever earlier calls in the same test have left in
    // the scene.
    SceneObject* made = engine.activeScene().roots().back().get();
    return Show(*made->GetComponent<Dial>());
  }
};

TEST_F(ShortForms, ParametersReadAsTheirLongForms) {
  struct Case {
    const char* shortForm;
    const char* longForm;
  };
  // Each string is a piece of a component's fields, without braces, because DialOf puts it inside
  // an object. In "$$$" the first two signs stand for one and the third is plain text, which
  // leaves "$$". The last case uses short and long forms on both sides, each where the other does
  // not.
  const std::vector<Case> cases = {
      {R"("amount": 3)", R"("amount": {"value": 3})"},
      {R"("amount": "$score")", R"("amount": {"variable": "score"})"},
      {R"("words": "hi")", R"("words": {"value": "hi"})"},
      {R"("words": "$$5 off")", R"("words": {"value": "$5 off"})"},
      {R"("words": "$$$")", R"("words": {"value": "$$"})"},
      {R"("words": "$who")", R"("words": {"variable": "who"})"},
      {R"("slot": "$kept")", R"("slot": {"value": "$kept"})"},  // not a parameter
      {R"("steps": [1, "$lane", 3])",
       R"("steps": [{"value": 1}, {"variable": "lane"}, {"value": 3}])"},
      {R"("steps": [1, {"variable": "lane"}], "amount": {"value": 2}, "words": "$w")",
       R"("steps": [{"value": 1}, {"variable": "lane"}], "amount": 2, "words": {"variable": "w"})"},
  };
  for (const Case& c : cases) {
    const std::string shortDial = DialOf(c.shortForm);
    // Two readings that fail alike could also compare equal, so the next check makes sure that
    // this text is a dial and not a list of faults.
    EXPECT_EQ(shortDial, DialOf(c.longForm)) << c.shortForm;
    EXPECT_EQ(shortDial.find(": "), std::string::npos) << shortDial;  // no fault
  }
  // The pairs above prove only that two spellings agree; this fixed text proves that what they
  // agree on is right.
  EXPECT_EQ(DialOf(R"("amount": "$score", "words": "$$5")"),
            "amount 0 $score, words '$5' $, slot '', steps");
}

TEST_F(ShortForms, BindingListsCallTheOperationsTheirObjectsDo) {
  // The first list is all short forms, the second mixes them with objects, and both have to behave
  // the same. SetActive has no type before it, as it is an operation of the object itself and not
  // of a component.
  for (const char* bindings : {
           R"([["D", "Dial.Note", "hi"], ["D", "Dial.Count", 3], ["D", "Dial.Tick"],
               ["E", "SetActive", false]])",
           R"([{"target": "D", "component": "Dial", "operation": "Note", "argument": "hi"},
               ["D", "Dial.Count", 3], {"target": "D", "component": "Dial", "operation": "Tick"},
               {"target": "E", "operation": "SetActive", "argument": false}])"}) {
    SCOPED_TRACE(bindings);
    auto document = Read(R"({"objects": [{"name": "D", "components": [{"type": "Dial",
        "onTurn": )" + std::string(bindings) +
                         R"(}]}, {"name": "E"}]})");
    ASSERT_TRUE(document) << Messages();
    engine.Build([&](Scene& scene) { document->Populate(scene); });
    const auto& roots = engine.activeScene().roots();
    // D and E are the last two roots; counting from the end finds this pass's pair even if the
    // first pass left its own.
    SceneObject* d = roots[roots.size() - 2].get();
    d->GetComponent<Dial>()->Turn();
    // The list order matters: bindings run in the order the file gives them, and each argument
    // arrives with the type its operation takes.
    EXPECT_EQ(d->GetComponent<Dial>()->calls, (std::vector<std::string>{"hi", "3", "tick"}));
    EXPECT_FALSE(roots.back()->ownActive());
  }
}

TEST_F(ShortForms, SetChangesWhatOverridesChangeAndTheObjectsInsideAPrefab) {
  // The prefab gives starting values that differ from the defaults, so the checks can tell a value
  // that was kept from one that was never read.
  files["prefabs/button"] = R"({"objects": [{"name": "Button", "rect": {"sizeDelta": [200, 80]},
      "components": [{"type": "Dial", "amount": 1}],
      "children": [{"name": "Label", "rect": {}, "components": [{"type": "Dial", "words": "x"}]},
                   {"name": "Icon", "active": false}]}]})";
  // The prefab is named once with ".json" and once without, and both have to find the same entry
  // in files. Play uses only "set"; Quit has both "overrides" and "set" for the same amount.
  auto document = Read(R"({"objects": [
      {"prefab": "prefabs/button.json", "name": "Play", "set": {
         "Label/Dial.words": "play", "Dial.amount": "$clicks", "Dial.onTurn": [["Play", "Dial.Tick"]],
         "rect.anchoredPosition": [0, 120], "Label/rect.sizeDelta": [10, 20], "Icon/active": true}},
      {"prefab": "prefabs/button", "name": "Quit",
       "overrides": [{"component": "Dial", "fields": {"amount": 5, "slot": "s"}}],
       "set": {"Dial.amount": 6}}]})");
  ASSERT_TRUE(document) << Messages();
  engine.Build([&](Scene& scene) { document->Populate(scene); });
  const auto& roots = engine.activeScene().roots();
  SceneObject* play = roots[roots.size() - 2].get();
  SceneObject* quit = roots.back().get();
  // Naming a variable leaves the prefab's constant, as {"variable": ...} does.
  EXPECT_EQ(Show(*play->GetComponent<Dial>()), "amount 1 $clicks, words '' $, slot '', steps");
  // The "Label/" prefix sends the value to the child alone: its "x" becomes "play", while the
  // words of the root, checked above, stay empty.
  EXPECT_EQ(play->FindChild("Label")->GetComponent<Dial>()->words.value, "play");
  auto* rect = dynamic_cast<RectTransform*>(play->transform());
  // The cast gives null if the object was built with a plain transform, and the checks below would
  // then dereference it.
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 120}));
  // Only the named property of the rect changes: the position is new, and the size is still the
  // prefab's.
  EXPECT_EQ(rect->sizeDelta(), (Vector2{200, 80}));
  auto* label = dynamic_cast<RectTransform*>(play->FindChild("Label")->transform());
  EXPECT_EQ(label->sizeDelta(), (Vector2{10, 20}));
  EXPECT_TRUE(play->FindChild("Icon")->ownActive());
  // Switching Icon on for Play must not reach the prefab or its other instance.
  EXPECT_FALSE(quit->FindChild("Icon")->ownActive());
  play->GetComponent<Dial>()->Turn();
  EXPECT_EQ(play->GetComponent<Dial>()->calls, (std::vector<std::string>{"tick"}));
  // "set" comes after the overrides, which it leaves alone otherwise.
  EXPECT_EQ(Show(*quit->GetComponent<Dial>()), "amount 6 $, words '' $, slot 's', steps");
}

TEST_F(ShortForms, AShortFormWrittenWrongIsAFault) {
  // T has a plain transform and nothing here has a Text, which the cases on a wrong rect and a
  // missing component depend on.
  files["prefabs/p"] = R"({"objects": [{"name": "P", "components": [{"type": "Dial"}],
      "children": [{"name": "T", "transform": {}}]}]})";
  struct Case {
    const char* text;
    const char* fault;
  };
  // A message gives the file, the object's path, the place in it and the reason. An instance
  // without a name is reported by the prefab's, "P". Once a path is resolved the child is named,
  // as in "P/T"; a path that leads nowhere is reported on the instance itself.
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": "D", "components": [{"type": "Dial", "amount": "$"}]}]})",
       "test: D: Dial.amount: expected a variable's name after '$'"},
      {R"({"objects": [{"name": "D", "components": [{"type": "Dial", "amount": "3"}]}]})",
       "test: D: Dial.amount: expected int, got \"3\""},
      {R"({"objects": [{"name": "D", "components": [{"type": "Dial", "steps": [true]}]}]})",
       "test: D: Dial.steps[0]: expected int, got true"},
      {R"({"objects": [{"name": "D", "components": [{"type": "Dial", "onTurn": [["D"]]}]}]})",
       "test: D: Dial.onTurn[0]: a binding is [target path, \"Type.Operation\", argument] (the "
       "type and the argument may be left out) or an object"},
      {R"({"objects": [{"name": "D", "components": [{"type": "Dial",
          "onTurn": [["D", ".Tick"]]}]}]})",
       "test: D: Dial.onTurn[0]: no type before '.' in \".Tick\""},
      {R"({"objects": [{"name": "D", "components": [{"type": "Dial",
          "onTurn": [["D", "Dial.Count", "x"]]}]}]})",
       "test: D: Dial.onTurn[0]: argument: expected int, got \"x\""},
      {R"({"objects": [{"name": "D", "components": [{"type": "Dial",
          "onTurn": [["D", "Text.SetText", "x"]]}]}]})",
       "test: D: Dial.onTurn[0]: 'D' has no Text"},
      {R"({"objects": [{"prefab": "prefabs/p", "set": {"Nope/Dial.amount": 1}}]})",
       "test: P: set.Nope/Dial.amount: no object 'Nope' in the prefab"},
      {R"({"objects": [{"prefab": "prefabs/p", "set": {"Text.text": "a"}}]})",
       "test: P: set.Text.text: the object has no Text"},
      {R"({"objects": [{"prefab": "prefabs/p", "set": {"Dial.amout": 1}}]})",
       "test: P: Dial.amout: no field 'amout' on Dial"},
      {R"({"objects": [{"prefab": "prefabs/p", "set": {"amount": 1}}]})",
       "test: P: set.amount: expected \"[path/]Type.field\", \"[path/]rect.name\", "
       "\"[path/]transform.name\" or \"[path/]active\""},
      {R"({"objects": [{"prefab": "prefabs/p", "set": {"T/rect.pivot": [0, 0]}}]})",
       "test: P/T: set.T/rect.pivot: the object has a transform, not a rect"},
      {R"({"objects": [{"prefab": "prefabs/p", "set": {"T/active": 1}}]})",
       "test: P/T: set.T/active: expected true or false"},
      {R"({"objects": [{"prefab": "prefabs/p", "set": []}]})",
       "test: P: set: expected an object of \"[path/]Type.field\": value"},
  };
  for (const Case& c : cases) {
    auto document = Read(c.text);
    EXPECT_EQ(document, nullptr) << c.text;
    // Stops here on an empty list, since calling front() on one is undefined.
    ASSERT_FALSE(faults.empty()) << c.text;
    // Only the first fault is compared, so a case may raise more without failing.
    EXPECT_EQ(faults.front().ToString(), c.fault) << Messages();
  }
}

TEST_F(ShortForms, FormatterWritesTheShortFormsInOrderAndTheLongFormsBack) {
  // FormatScene is given no reader, so this entry serves only the readings at the end of the test.
  files["prefabs/button"] = R"({"objects": [{"name": "Button", "components": [{"type": "Dial"}],
      "children": [{"name": "Label", "components": [{"type": "Dial"}]}]}]})";
  // The keys are out of order on purpose, with children first and the type last, and the override
  // for Label comes before the one for the root.
  const std::string longForm = R"({"objects": [{"children": [
      {"prefab": "prefabs/button", "name": "Play", "overrides": [
        {"path": "Label", "component": "Dial", "fields": {"words": {"value": "$5"}}},
        {"component": "Dial", "fields": {"onTurn": [
          {"target": "D", "operation": "Note", "component": "Dial", "argument": "a long enough argument"},
          {"target": "D", "operation": "SetActive", "argument": true}]}}]}],
      "components": [{"steps": [{"value": 1}, {"variable": "lane"}], "slot": {"value": "$x"},
                      "amount": {"variable": "score"}, "type": "Dial"}], "name": "D"}]})";
  // Overrides become "set" entries, sorted with Dial.onTurn ahead of Label/Dial.words. The text
  // "$5" in words is written "$$5", but the slot's "$x" stays as it is, because a Slot has no
  // variable to confuse it with.
  const std::string expected = R"({
  "objects": [
    {
      "name": "D",
      "components": [{"type": "Dial", "amount": "$score", "slot": "$x", "steps": [1, "$lane"]}],
      "children": [
        {
          "name": "Play",
          "prefab": "prefabs/button",
          "set": {
            "Dial.onTurn": [["D", "Dial.Note", "a long enough argument"], ["D", "SetActive", true]],
            "Label/Dial.words": "$$5"
          }
        }
      ]
    }
  ]
}
)";
  Result<std::string> shortText = FormatScene(longForm);
  ASSERT_TRUE(shortText) << shortText.error().message;
  EXPECT_EQ(*shortText, expected);
  // Formatting text that is already formatted must change nothing.
  EXPECT_EQ(*FormatScene(*shortText), *shortText);
  Result<std::string> longText = FormatScene(*shortText, SceneForm::Long);
  ASSERT_TRUE(longText);
  EXPECT_NE(longText->find(R"("words": {"value": "$5"})"), std::string::npos) << *longText;
  EXPECT_NE(longText->find(R"("amount": {"variable": "score"})"), std::string::npos);
  EXPECT_NE(longText->find(R"("slot": {"value": "$x"})"), std::string::npos);
  // Going to the long form and back gives the same text, so neither direction loses anything the
  // short form says.
  EXPECT_EQ(*FormatScene(*longText), *shortText);
  for (const std::string& text : {longForm, *shortText, *longText})
    EXPECT_TRUE(Read(text)) << Messages();
  // Text that is not complete JSON comes back as an error result.
  EXPECT_FALSE(FormatScene("{\"objects\": ["));
}

}  // namespace tarnel::shortformtest
