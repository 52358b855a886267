/*
 * Registers the declaration type for reflection and turns a list of declarations into live
 * variables. Unlike the typed adders of VariableSet, this path never overwrites a variable that is
 * already there.
 */
#include <tarnel/platform/fsm/VariableDecl.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::fsm {

TARNEL_ENUM(VariableType, Bool, Int, Float, Text, Vector, Object);
TARNEL_CLASS(VariableDecl);
TARNEL_DESCRIBE(VariableDecl,
                "A machine variable as scene data declares it: its name, type and first value.");
TARNEL_FIELDS(VariableDecl, name, type, boolValue, intValue, floatValue, textValue, vectorValue,
              objectValue, componentValue);

void Declare(const std::vector<VariableDecl>& decls, VariableSet& set, std::string_view where) {
  for (const VariableDecl& d : decls) {
    // If code added an int "lives" with 5, a declared int "lives" of 3 is skipped silently. The
    // same test makes the first of two equal names in the list win.
    if (set.Find(d.name)) {
      if (set.Find(d.name)->type != d.type)
        Log::Error("Fsm", "{}: variable '{}' exists already as {}, not {}", where, d.name,
                   VariableTypeName(set.Find(d.name)->type), VariableTypeName(d.type));
      continue;
    }
    Variable* v = set.Add(d.name, d.type);
    // Add cannot have returned nullptr, as the name was just found to be free. All members are
    // copied whatever the type; typed access reads only the matching one.
    v->boolValue = d.boolValue;
    v->intValue = d.intValue;
    v->floatValue = d.floatValue;
    v->textValue = d.textValue;
    v->vectorValue = d.vectorValue;
    if (d.componentValue)
      v->objectValue = d.componentValue.get();
    else
      v->objectValue = d.objectValue.get();
  }
}

}  // namespace tarnel::fsm
