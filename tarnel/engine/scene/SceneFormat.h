#pragma once

#include <string>
#include <string_view>

#include <tarnel/base/Result.h>

namespace tarnel {

// How a formatted scene file writes what has two spellings (docs/scenes.md).
enum class SceneForm {
  Short,  // 0.8 for {"value": 0.8}, "$score" for {"variable": "score"}, bindings as
          // [target, "Type.Operation", argument], a prefab instance's overrides as "set"
  Long,   // the object forms: {"value": ...}, {"variable": ...}, binding objects, "overrides"
};

// A scene file's text rewritten in one form, its keys in a fixed order (an object's name
// first, a component's type first and its fields in the order its class registers them) and
// two-space indentation, a value on one line when it fits in 100 columns. The file is read
// the same either way: the same objects with the same field values. Formatting a formatted
// text gives it back unchanged. Fails only on text that is not JSON; a file with faults is
// formatted as far as its shape allows (check it first to be sure of its meaning).
Result<std::string> FormatScene(std::string_view text, SceneForm form = SceneForm::Short);

}  // namespace tarnel
