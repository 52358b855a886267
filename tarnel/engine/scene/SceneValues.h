#pragma once

// Checking (and later writing) the values a scene file gives: fields, transforms, bindings.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/engine/scene/SceneData.h>

namespace tarnel::scene {

class ValueWriter : private reflect::CheckScope {
 public:
  enum class Mode { Check, Create };
  ValueWriter(Mode mode, std::vector<SceneFault>& faults);
  ~ValueWriter() override;

  // Check mode: every value of every layer; instances only for classes with validation hooks.
  // Create mode: sets the values on `node.created` and its components.
  void WriteNode(const Node& node);
  // Check mode, after every node: runs the validation hooks of the components, which may look
  // at the whole file (what references name, other components' data).
  void ValidateComponents();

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
  // A record: a JSON object of its fields, or (a class with a "value" field) that value alone,
  // or "$name" for its "variable".
  void WriteRecord(const reflect::ClassInfo& cls, const Json& json, void* record,
                   const Where& where, int depth);
  void WriteOwnedList(const reflect::Field& field, const Json& json, void* owner,
                      const Where& where, int depth);
  void WriteRecordList(const reflect::Field& field, const Json& json, void* owner,
                       const Where& where, int depth);
  void WriteBindings(const reflect::Field& field, const Json& json, void* owner,
                     const Where& where);
  // The class part `instance` is made of, for one of its (maybe inherited) fields.
  // `named`, when given, receives what an object or component reference names.
  bool Convert(const Json& json, const reflect::FieldType& type, const Scope& scope,
               reflect::Value& out, std::string& error, reflect::Referent* named = nullptr);
  // A component a reference names: the node and the index of the component on it.
  bool FindComponent(const Json& json, const reflect::ClassInfo* wanted, const Scope& scope,
                     reflect::Value& out, std::string& error, reflect::Referent* named);
  void Validate(const reflect::ClassInfo& cls, const void* instance, const Where& where);
  void Fault(const Where& where, std::string message);

  // CheckScope, for the validation hooks.
  const reflect::Referent* Reference(const void* owner, std::string_view field) const override;
  const reflect::Referent* Holder() const override;
  std::vector<const void*> Instances(const reflect::ClassInfo& cls) const override;

  struct Pending {
    const reflect::ClassInfo* cls;
    std::unique_ptr<Component> instance;
    Where where;
  };

  Mode m_mode;
  std::vector<SceneFault>& m_faults;
  // Check mode: what each reference field of the checked instances was given, and the
  // components whose hooks run once the whole file has been read.
  std::map<std::pair<const void*, std::string>, reflect::Referent> m_references;
  std::vector<Pending> m_pending;
  reflect::Referent m_holder;
  bool m_hasHolder = false;
};

}  // namespace tarnel::scene
