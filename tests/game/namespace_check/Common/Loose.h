#pragma once

// Sample input of GameNamespaceCheck.cmake (never compiled): each declaration below breaks the
// rule once, in the order the check reports them.

namespace tarnel {
class Image;
inline int Helper() { return 1; }
}  // namespace tarnel

class Loose {};

namespace {
int hidden = 0;
}  // namespace

namespace g::txt {
class Borrowed;
}  // namespace g::txt

namespace tarnel::game {

class Scoped {};

}  // namespace tarnel::game
