#pragma once

// Finding an operation or a property by name on what a scene file's reference names, the way
// CallOperation and PropertyDescriptor find it on a live object: for a check of the file.

#include <string>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/engine/reflect/ClassInfo.h>

namespace tarnel {
class Component;
class SceneObject;
}  // namespace tarnel

namespace tarnel::fsm {

// The object's name as the run-time messages give it ("'Score'", "the Text on 'Score'").
std::string DescribeReferent(const reflect::Referent& on);

// `name` is "Operation" or "Type.Operation": on a component, that component's; on a scene
// object, the object's own and then its components' in order.
Result<const reflect::Operation*> OperationOn(const reflect::Referent& on, std::string_view name);
// `name` is "field" or "Type.field": on a component, that component's; on a scene object, the
// object's own and then its components' in order.
Result<const reflect::Field*> PropertyOn(const reflect::Referent& on, std::string_view name);

// Whether an object argument or parameter `given` can go where `wanted` (an object or
// component type) is taken. A scene object passes for a component type when it carries one
// (the first of them is passed). Fails with what to write instead.
Result<void> FitsObject(const reflect::Referent& given, const reflect::FieldType& wanted);

// At run time: what a scene object passes where the component type `wanted` is taken: its
// first component of that type (nullptr when it has none, or for no object).
Component* ComponentPassedFor(SceneObject* object, const reflect::FieldType& wanted);

}  // namespace tarnel::fsm
