#pragma once

// Checking (and later writing) the values a scene file gives: fields, transforms, bindings.

#include <string>
#include <vector>

#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/engine/scene/SceneData.h>

namespace tarnel::scene {

class ValueWriter {
 public:
  enum class Mode { Check, Create };
  ValueWriter(Mode mode, std::vector<SceneFault>& faults) : m_mode(mode), m_faults(faults) {}

  // Check mode: every value of every layer; instances only for classes with validation hooks.
  // Create mode: sets the values on `node.created` and its components.
  void WriteNode(const Node& node);

 private:
  struct Where {
    const Scope* scope;
    const Node* node;
    std::string field;
  };
  void WriteTransform(const Node& node);
  void WriteComponent(const Node& node, size_t index);
  void WriteFields(const Json& json, const reflect::ClassInfo& cls, void* instance,
                   const Where& where, int depth);
  void WriteField(const reflect::Field& field, const Json& json, void* owner, const Where& where,
                  int depth);
  void WriteOwnedList(const reflect::Field& field, const Json& json, void* owner,
                      const Where& where, int depth);
  void WriteRecordList(const reflect::Field& field, const Json& json, void* owner,
                       const Where& where, int depth);
  void WriteBindings(const reflect::Field& field, const Json& json, void* owner,
                     const Where& where);
  // The class part `instance` is made of, for one of its (maybe inherited) fields.
  bool Convert(const Json& json, const reflect::FieldType& type, const Scope& scope,
               reflect::Value& out, std::string& error);
  // A component a reference names: the node and the index of the component on it.
  bool FindComponent(const Json& json, const reflect::ClassInfo* wanted, const Scope& scope,
                     reflect::Value& out, std::string& error);
  void Validate(const reflect::ClassInfo& cls, const void* instance, const Where& where);
  void Fault(const Where& where, std::string message);

  Mode m_mode;
  std::vector<SceneFault>& m_faults;
};

}  // namespace tarnel::scene
