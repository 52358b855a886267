#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarnel::reflect {
class ClassInfo;
}

namespace tarnel::app {

// A part of the reference: the registered classes that derive from `root` (itself included),
// or, with no root, the component types. A class goes to the first section that takes it;
// those no section takes are listed last, as the records and parameters the others hold.
struct ReferenceSection {
  std::string title;
  std::string intro;  // a paragraph under the title
  const reflect::ClassInfo* root = nullptr;
};

// Writes the reference of every registered class and enum as Markdown: for each class its
// base, its description, its own fields (type, default value, enum values) and operations
// (argument type); then the enums. Classes are in name order within their section, fields in
// registration order, so the same registry always gives the same text. Needs a current engine
// (the defaults are read from default-made instances).
//
// Returns the names of the classes that have no description (they are written all the same).
std::vector<std::string> WriteComponentReference(std::ostream& out,
                                                 const std::vector<ReferenceSection>& sections);

}  // namespace tarnel::app
