#pragma once

// Sample input of GameNamespaceCheck.cmake (never compiled): the text library keeps its own
// namespace here, so this file has no fault.

namespace g::txt {
class Table {};
}  // namespace g::txt
