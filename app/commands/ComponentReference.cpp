#include "app/commands/ComponentReference.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/reflect/ClassInfo.h>

namespace tarnel::app {

namespace {

using reflect::ClassInfo;
using reflect::EnumInfo;
using reflect::Field;
using reflect::FieldType;
using reflect::Kind;
using reflect::Value;

constexpr size_t kMaxInlineEnumValues = 10;
constexpr size_t kMaxRecordDefault = 60;

// The anchor a Markdown renderer gives a heading that is one class or enum name.
std::string Anchor(const std::string& name) {
  std::string anchor;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
      anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return anchor;
}

std::string Link(const std::string& name) {
  return "[" + name + "](#" + Anchor(name) + ")";
}

std::string Code(std::string text) {
  // Inside a table cell a bar ends the cell, even in code.
  std::string out = "`";
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out + "`";
}

std::string EnumValues(const EnumInfo& info) {
  std::string out;
  for (const auto& [name, value] : info.values()) out += (out.empty() ? "" : ", ") + Code(name);
  return out;
}

// A field's type as the reference shows it: classes and enums link to their entries.
std::string TypeText(const FieldType& type) {
  switch (type.kind) {
    case Kind::Enum: {
      // A long enum (the keys) is only linked: its values are in the table of enums.
      const EnumInfo* info = type.enumInfo();
      if (!info) return "enum";
      return info->values().size() > kMaxInlineEnumValues
                 ? Link(info->name())
                 : Link(info->name()) + ": " + EnumValues(*info);
    }
    case Kind::Component:
    case Kind::Record: {
      const ClassInfo* cls = type.classInfo();
      const std::string name = cls && cls->registered() ? Link(cls->name()) : "?";
      return type.kind == Kind::Component ? name + " reference" : name;
    }
    case Kind::Object:
      return "object reference";
    case Kind::Resource:
      return std::string(type.resourceKind) + " (resource path)";
    case Kind::List:
      return "list of " + TypeText(*type.element);
    case Kind::OwnedList: {
      const ClassInfo* cls = type.classInfo();
      return "list of " + (cls && cls->registered() ? Link(cls->name()) : std::string("?")) +
             " objects";
    }
    case Kind::Event:
      return type.element ? "event with " + TypeText(*type.element) + " (bindings)"
                          : std::string("event (bindings)");
    default:
      return reflect::KindName(type.kind);
  }
}

std::string Number(float value) {
  return fmt::format("{}", value);
}

// A value as a scene file writes it.
std::string ValueText(const Value& value, const FieldType& type) {
  if (type.kind == Kind::Enum) {
    if (const int32_t* number = value.As<int32_t>()) {
      const EnumInfo* info = type.enumInfo();
      const std::string* name = info ? info->NameOf(*number) : nullptr;
      return name ? nlohmann::json(*name).dump() : std::to_string(*number);
    }
  }
  return std::visit(
      [&type](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, int32_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<V, float>) {
          return Number(v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          return nlohmann::json(v).dump();
        } else if constexpr (std::is_same_v<V, std::u16string>) {
          return nlohmann::json(ToUtf8(v)).dump();
        } else if constexpr (std::is_same_v<V, Color>) {
          return "[" + Number(v.r) + ", " + Number(v.g) + ", " + Number(v.b) + ", " + Number(v.a) +
                 "]";
        } else if constexpr (std::is_same_v<V, Vector2>) {
          return "[" + Number(v.x) + ", " + Number(v.y) + "]";
        } else if constexpr (std::is_same_v<V, Vector3>) {
          return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]";
        } else if constexpr (std::is_same_v<V, reflect::ValueList>) {
          std::string out;
          for (const Value& element : v)
            out += (out.empty() ? "" : ", ") +
                   (type.element ? ValueText(element, *type.element) : std::string("?"));
          return "[" + out + "]";
        } else {
          return v ? "(set)" : "null";  // a live reference: none in a default-made instance
        }
      },
      value.data);
}

// Whether Field::Get gives the field's value (records, owned objects and events have none).
bool HasPlainValue(const FieldType& type) {
  switch (type.kind) {
    case Kind::Record:
    case Kind::OwnedList:
    case Kind::Event:
      return false;
    case Kind::List:
      return HasPlainValue(*type.element);
    default:
      return true;
  }
}

// A record's plain values as a scene file writes the record ({"value": 0, "variable": ""});
// lists of records, owned objects and events inside it are left out.
std::string RecordText(const ClassInfo& cls, void* record) {
  std::string out;
  for (const Field* field : cls.AllFields()) {
    std::string value;
    if (field->type().kind == Kind::Record && field->type().classInfo())
      value = RecordText(*field->type().classInfo(), field->Address(record));
    else if (HasPlainValue(field->type()))
      value = ValueText(field->Get(record), field->type());
    if (!value.empty())
      out += (out.empty() ? "" : ", ") + nlohmann::json(field->name()).dump() + ": " + value;
  }
  return "{" + out + "}";
}

// A field's default in a default-made `owner`, or "" when it has none to show. A record whose
// one field is `value` shows that alone, as scene files may write it; a long record only in
// its own entry.
std::string DefaultText(const Field& field, void* owner) {
  if (field.type().kind == Kind::Record && field.type().classInfo()) {
    const ClassInfo& record = *field.type().classInfo();
    const std::vector<const Field*>& fields = record.AllFields();
    if (fields.size() == 1 && fields.front()->name() == "value")
      return DefaultText(*fields.front(), field.Address(owner));
    std::string text = RecordText(record, field.Address(owner));
    return text.size() <= kMaxRecordDefault ? Code(std::move(text)) : std::string();
  }
  if (HasPlainValue(field.type())) return Code(ValueText(field.Get(owner), field.type()));
  return {};
}

// A default-made instance of a class, for reading its defaults; empty for abstract classes.
class DefaultInstance {
 public:
  explicit DefaultInstance(const ClassInfo& cls) : m_cls(cls) {
    if (cls.isComponent()) {
      m_component.reset(cls.CreateDetached());
      m_pointer =
          m_component ? reflect::Registry::Instance().Of(m_component.get()).pointer : nullptr;
    } else {
      m_pointer = cls.Create();
      m_plain = m_pointer;
    }
  }
  ~DefaultInstance() { m_cls.Destroy(m_plain); }
  DefaultInstance(const DefaultInstance&) = delete;
  DefaultInstance& operator=(const DefaultInstance&) = delete;

  // The instance (of `cls` itself, the most derived class), or nullptr.
  void* pointer() const { return m_pointer; }

 private:
  const ClassInfo& m_cls;
  std::unique_ptr<Component> m_component;
  void* m_pointer = nullptr;
  void* m_plain = nullptr;
};

void WriteClass(std::ostream& out, const ClassInfo& cls, std::vector<std::string>& undescribed) {
  out << "### " << cls.name() << "\n\n";
  if (cls.description().empty()) {
    undescribed.push_back(cls.name());
    out << "_No description._\n\n";
  } else {
    out << cls.description() << "\n\n";
  }
  std::vector<std::string> notes;
  if (cls.base() && cls.base()->registered())
    notes.push_back("Derives from " + Link(cls.base()->name()) +
                    ", whose fields and operations it has too.");
  if (!cls.creatable())
    notes.push_back("Abstract: scene files name one of the classes derived from it.");
  for (const std::string& note : notes) out << note << "\n";
  if (!notes.empty()) out << "\n";

  if (!cls.fields().empty()) {
    const DefaultInstance defaults(cls);
    out << "| field | type | default |\n|---|---|---|\n";
    for (const auto& field : cls.fields()) {
      const std::string value =
          defaults.pointer() ? DefaultText(*field, defaults.pointer()) : std::string();
      out << "| " << Code(field->name()) << " | " << TypeText(field->type()) << " | " << value
          << " |\n";
    }
    out << "\n";
  }
  if (!cls.operations().empty()) {
    out << "Operations:";
    const char* separator = " ";
    for (const auto& operation : cls.operations()) {
      out << separator
          << Code(operation->name() + "(" +
                  (operation->argument() ? operation->argument()->Describe() : "") + ")");
      separator = ", ";
    }
    out << "\n\n";
  }
}

bool Takes(const ReferenceSection& section, const ClassInfo& cls) {
  return section.root ? cls.DerivesFrom(*section.root) : cls.isComponent();
}

}  // namespace

std::vector<std::string> WriteComponentReference(std::ostream& out,
                                                 const std::vector<ReferenceSection>& sections) {
  const std::vector<const ClassInfo*> classes = reflect::Registry::Instance().classes();
  std::vector<std::vector<const ClassInfo*>> parts(sections.size() + 1);
  for (const ClassInfo* cls : classes) {
    size_t part = 0;
    while (part < sections.size() && !Takes(sections[part], *cls)) ++part;
    parts[part].push_back(cls);
  }

  out << "# Components and machine actions\n\n"
         "Every class scene files can name, with its fields and operations, generated from the\n"
         "engine's reflection registry: do not edit this file, run\n"
         "`tarnel scene docs --out docs/components.md` after changing a registration (a test\n"
         "fails while it is stale). How scene files use these: [scenes.md](scenes.md); how\n"
         "machines run: [fsm.md](fsm.md).\n\n"
         "A field's default is its value in a new instance; a scene file that leaves the field\n"
         "out gets that. Fields of a base class are listed with the base.\n\n";
  std::vector<std::string> undescribed;
  for (size_t i = 0; i <= sections.size(); ++i) {
    if (parts[i].empty()) continue;
    if (i < sections.size()) {
      out << "## " << sections[i].title << "\n\n";
      if (!sections[i].intro.empty()) out << sections[i].intro << "\n\n";
    } else {
      out << "## Records and parameters\n\n"
             "Values held inside the classes above: nested records, a machine's states and\n"
             "transitions, action parameters.\n\n";
    }
    for (const ClassInfo* cls : parts[i]) WriteClass(out, *cls, undescribed);
  }

  std::vector<const EnumInfo*> enums = reflect::Registry::Instance().enums();
  if (!enums.empty()) {
    out << "## Enums\n\n"
           "A scene file gives an enum value by its name (or its number).\n\n"
           "| enum | values |\n|---|---|\n";
    for (const EnumInfo* info : enums) {
      std::string values;
      for (const auto& [name, value] : info->values())
        values += (values.empty() ? "" : ", ") + Code(name) + " " + std::to_string(value);
      out << "| <a id=\"" << Anchor(info->name()) << "\"></a>" << info->name() << " | " << values
          << " |\n";
    }
  }
  return undescribed;
}

}  // namespace tarnel::app
