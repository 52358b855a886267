#include <tarnel/engine/scene/SceneFormat.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel {

namespace {

using Json = nlohmann::json;
// The output keeps the order its keys are added in; the input's order (sorted by the parser)
// says nothing.
using Out = nlohmann::ordered_json;
using reflect::ClassInfo;
using reflect::FieldType;
using reflect::Kind;

constexpr size_t kWidth = 100;

Out Copy(const Json& json) {
  switch (json.type()) {
    case Json::value_t::object: {
      Out out = Out::object();
      for (const auto& [key, value] : json.items()) out[key] = Copy(value);
      return out;
    }
    case Json::value_t::array: {
      Out out = Out::array();
      for (const Json& element : json) out.push_back(Copy(element));
      return out;
    }
    case Json::value_t::string:
      return json.get<std::string>();
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
      return json.get<int64_t>();
    case Json::value_t::number_unsigned:
      return json.get<uint64_t>();
    case Json::value_t::number_float:
      return json.get<double>();
    default:
      return nullptr;
  }
}

// Copies `keys` of `json` in that order, then the rest in the parser's order, leaving out those
// `out` has and those in `skip`.
void AddInOrder(const Json& json, const std::vector<std::string>& keys, Out& out,
                const std::vector<std::string>& skip = {}) {
  for (const std::string& key : keys)
    if (auto it = json.find(key); it != json.end()) out[key] = Copy(*it);
  for (const auto& [key, value] : json.items())
    if (!out.contains(key) && std::find(skip.begin(), skip.end(), key) == skip.end())
      out[key] = Copy(value);
}

const ClassInfo* FindClass(const Json& name) {
  return name.is_string() ? reflect::Registry::Instance().FindClass(name.get<std::string>())
                          : nullptr;
}

bool IsVariableName(const Json& json) {
  return json.is_string() && !json.get_ref<const std::string&>().empty();
}

// The order the loader applies a rectangle's values in.
const std::vector<std::string> kRectOrder = {
    "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition", "scale", "rotation"};

int RectIndex(const std::string& key) {
  auto it = std::find(kRectOrder.begin(), kRectOrder.end(), key);
  return it == kRectOrder.end() ? -1 : static_cast<int>(it - kRectOrder.begin());
}

// What Instance writes in the form asked for.
const std::vector<std::string> kInstanceKeys = {"overrides", "set"};

class Formatter {
 public:
  explicit Formatter(SceneForm form) : m_form(form) {}

  Out File(const Json& file) {
    if (!file.is_object()) return Copy(file);
    Out out = Out::object();
    if (auto objects = file.find("objects"); objects != file.end()) out["objects"] = List(*objects);
    AddInOrder(file, {}, out);
    return out;
  }

 private:
  Out List(const Json& objects) {
    if (!objects.is_array()) return Copy(objects);
    Out out = Out::array();
    for (const Json& object : objects) out.push_back(Object(object));
    return out;
  }

  Out Object(const Json& json) {
    if (!json.is_object()) return Copy(json);
    Out out = Out::object();
    for (const char* key : {"name", "prefab", "active"})
      if (auto it = json.find(key); it != json.end()) out[key] = Copy(*it);
    if (auto it = json.find("transform"); it != json.end())
      out["transform"] = Ordered(*it, {"position", "scale", "rotation"});
    if (auto it = json.find("rect"); it != json.end()) out["rect"] = Ordered(*it, kRectOrder);
    if (json.contains("prefab")) Instance(json, out);
    if (auto it = json.find("components"); it != json.end()) {
      if (it->is_array()) {
        Out list = Out::array();
        for (const Json& component : *it) list.push_back(Typed(component));
        out["components"] = std::move(list);
      } else {
        out["components"] = Copy(*it);
      }
    }
    if (auto it = json.find("children"); it != json.end()) out["children"] = List(*it);
    AddInOrder(json, {}, out, json.contains("prefab") ? kInstanceKeys : std::vector<std::string>{});
    return out;
  }

  static Out Ordered(const Json& json, const std::vector<std::string>& keys) {
    if (!json.is_object()) return Copy(json);
    Out out = Out::object();
    AddInOrder(json, keys, out);
    return out;
  }

  // A prefab instance's overrides and settings, in the form asked for.
  void Instance(const Json& json, Out& out) {
    auto overrides = json.find("overrides");
    auto set = json.find("set");
    const bool overridesFit = overrides != json.end() && overrides->is_array() && [&] {
      for (const Json& o : *overrides)
        if (!o.is_object() || !o.contains("component") || !o["component"].is_string() ||
            !o.contains("fields") || !o["fields"].is_object() ||
            (o.contains("path") && !o["path"].is_string()) ||
            o.size() != 2u + (o.contains("path") ? 1 : 0))
          return false;
      return true;
    }();
    const bool setFits = set != json.end() && set->is_object();
    if ((overrides != json.end() && !overridesFit) || (set != json.end() && !setFits)) {
      // Not of the shape either form needs: kept as written, for the check to explain.
      if (overrides != json.end()) out["overrides"] = Copy(*overrides);
      if (set != json.end()) out["set"] = Copy(*set);
      return;
    }
    // Every setting as "[path/]Type.field" (overrides first: settings are applied after them).
    std::vector<std::pair<std::string, const Json*>> settings;
    auto add = [&](std::string key, const Json* value) {
      for (auto& [k, v] : settings)
        if (k == key) {
          v = value;
          return;
        }
      settings.emplace_back(std::move(key), value);
    };
    if (overridesFit)
      for (const Json& o : *overrides) {
        const std::string path = o.value("path", std::string());
        const std::string type = o["component"].get<std::string>();
        for (const auto& [field, value] : o["fields"].items())
          add((path.empty() ? "" : path + "/") + type + "." + field, &value);
      }
    if (setFits)
      for (const auto& [key, value] : set->items()) add(key, &value);
    FoldRect(settings, out);
    if (settings.empty()) {
      if (overrides != json.end()) out["overrides"] = Out::array();
      return;
    }
    if (m_form == SceneForm::Short) {
      // By key, as the parser gives an object's keys: the order of a "set" says nothing.
      std::sort(settings.begin(), settings.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      Out short_ = Out::object();
      for (const auto& [key, value] : settings) short_[key] = Setting(key, *value);
      out["set"] = std::move(short_);
      return;
    }
    // Long: component fields as overrides, one per object and type in the order first set; the
    // rest (objects inside the prefab switched or placed, root rect values that could not join
    // "rect") stays in "set", which has no other spelling.
    Out list = Out::array();
    Out rest = Out::object();
    for (const auto& [key, value] : settings) {
      const size_t slash = key.rfind('/');
      const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
      const std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
      const size_t dot = last.find('.');
      const std::string type = dot == std::string::npos ? last : last.substr(0, dot);
      if (dot == std::string::npos || dot == 0 || dot + 1 == last.size() || type == "transform" ||
          type == "rect") {
        rest[key] = Copy(*value);
        continue;
      }
      Out* entry = nullptr;
      for (Out& o : list)
        if (o.value("path", std::string()) == path && o["component"] == type) entry = &o;
      if (!entry) {
        Out o = Out::object();
        if (!path.empty()) o["path"] = path;
        o["component"] = type;
        o["fields"] = Out::object();
        list.push_back(std::move(o));
        entry = &list.back();
      }
      (*entry)["fields"][last.substr(dot + 1)] = Setting(key, *value);
    }
    for (Out& o : list) {
      // The fields in their class's order.
      const ClassInfo* cls = FindClass(Json(o["component"].get<std::string>()));
      if (!cls) continue;
      Out ordered = Out::object();
      for (const reflect::Field* field : cls->AllFields())
        if (o["fields"].contains(field->name()))
          ordered[field->name()] = o["fields"][field->name()];
      for (const auto& [k, v] : o["fields"].items())
        if (!ordered.contains(k)) ordered[k] = v;
      o["fields"] = std::move(ordered);
    }
    if (!list.empty()) out["overrides"] = std::move(list);
    if (!rest.empty()) out["set"] = std::move(rest);
  }

  // The root's "rect.name" settings join the instance's "rect" (applied before "set") when that
  // sets the same values in the same order: each comes at or after every value "rect" gives
  // already, in the order the loader applies them.
  static void FoldRect(std::vector<std::pair<std::string, const Json*>>& settings, Out& out) {
    if (out.contains("rect") && !out["rect"].is_object()) return;
    int first = static_cast<int>(kRectOrder.size());
    bool any = false;
    for (const auto& [key, value] : settings) {
      if (!key.starts_with("rect.")) continue;
      const int index = RectIndex(key.substr(5));
      if (index < 0) return;
      first = std::min(first, index);
      any = true;
    }
    if (!any) return;
    if (out.contains("rect"))
      for (const auto& [key, value] : out["rect"].items())
        if (RectIndex(key) < 0 || RectIndex(key) > first) return;
    Json rect = out.contains("rect") ? Json::parse(out["rect"].dump()) : Json::object();
    std::erase_if(settings, [&](const auto& setting) {
      if (!setting.first.starts_with("rect.")) return false;
      rect[setting.first.substr(5)] = *setting.second;
      return true;
    });
    out["rect"] = Ordered(rect, kRectOrder);
  }

  // One "[path/]Type.field" setting's value, formatted for the field's type when it is known.
  Out Setting(const std::string& key, const Json& value) {
    const size_t slash = key.rfind('/');
    const std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
    const size_t dot = last.find('.');
    if (dot == std::string::npos) return Copy(value);
    const ClassInfo* cls = reflect::Registry::Instance().FindClass(last.substr(0, dot));
    const reflect::Field* field = cls ? cls->FindField(last.substr(dot + 1)) : nullptr;
    return field ? Value(value, field->type()) : Copy(value);
  }

  // A component or an owned object: its type first, then its fields.
  Out Typed(const Json& json) {
    if (!json.is_object()) return Copy(json);
    const ClassInfo* cls = FindClass(json.value("type", Json()));
    if (!cls) return Ordered(json, {"type"});
    Out out = Out::object();
    out["type"] = Copy(json["type"]);
    Fields(json, *cls, out);
    return out;
  }

  void Fields(const Json& json, const ClassInfo& cls, Out& out) {
    for (const reflect::Field* field : cls.AllFields())
      if (auto it = json.find(field->name()); it != json.end())
        out[field->name()] = Value(*it, field->type());
    AddInOrder(json, {}, out);
  }

  Out Value(const Json& json, const FieldType& type) {
    switch (type.kind) {
      case Kind::Record:
        return type.classInfo() ? Record(json, *type.classInfo()) : Copy(json);
      case Kind::OwnedList: {
        if (!json.is_array()) return Copy(json);
        Out out = Out::array();
        for (const Json& element : json) out.push_back(Typed(element));
        return out;
      }
      case Kind::List: {
        if (!json.is_array() || !type.element) return Copy(json);
        Out out = Out::array();
        for (const Json& element : json) out.push_back(Value(element, *type.element));
        return out;
      }
      case Kind::Event: {
        if (!json.is_array()) return Copy(json);
        Out out = Out::array();
        for (const Json& binding : json) out.push_back(Binding(binding));
        return out;
      }
      case Kind::Component:
        return Ordered(json, {"object", "component"});
      default:
        return Copy(json);
    }
  }

  // A record: {"value": x} is x, {"variable": "v"} is "$v" where the record has both fields
  // (a parameter); a text constant that starts with '$' gets another.
  Out Record(const Json& json, const ClassInfo& cls) {
    const reflect::Field* value = cls.FindField("value");
    const reflect::Field* variable = cls.FindField("variable");
    const bool parameter = value && variable && variable->type().kind == Kind::Text;
    if (!json.is_object()) {
      if (!value) return Copy(json);
      if (m_form == SceneForm::Short) return Value(json, value->type());
      Out out = Out::object();
      if (parameter && json.is_string() && json.get_ref<const std::string&>().starts_with("$")) {
        const std::string rest = json.get<std::string>().substr(1);
        if (rest.starts_with("$"))
          out["value"] = rest;
        else
          out["variable"] = rest;
        return out;
      }
      out["value"] = Value(json, value->type());
      return out;
    }
    if (m_form == SceneForm::Short && json.size() == 1) {
      if (value && json.contains("value") && !json["value"].is_object()) {
        Out inner = Value(json["value"], value->type());
        if (parameter && inner.is_string() && inner.get<std::string>().starts_with("$"))
          return "$" + inner.get<std::string>();
        // A list would read as the record's own list of fields; never the case for a value.
        return inner;
      }
      if (parameter && json.contains("variable") && IsVariableName(json["variable"]))
        return "$" + json["variable"].get<std::string>();
    }
    Out out = Out::object();
    Fields(json, cls, out);
    return out;
  }

  // [target, "Type.Operation", argument] or the binding object.
  Out Binding(const Json& json) {
    std::string target, component, operation;
    bool onComponent = false;
    const Json* argument = nullptr;
    if (json.is_array() && json.size() >= 2 && json.size() <= 3 && json[0].is_string() &&
        json[1].is_string()) {
      target = json[0].get<std::string>();
      operation = json[1].get<std::string>();
      if (const size_t dot = operation.find('.'); dot != std::string::npos) {
        component = operation.substr(0, dot);
        operation.erase(0, dot + 1);
        onComponent = true;
      }
      if (json.size() == 3) argument = &json[2];
    } else if (json.is_object() && json.contains("target") && json["target"].is_string() &&
               json.contains("operation") && json["operation"].is_string() &&
               (!json.contains("component") || json["component"].is_string())) {
      for (const auto& [key, value] : json.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
          return Ordered(json, {"target", "component", "operation", "argument"});
      target = json["target"].get<std::string>();
      operation = json["operation"].get<std::string>();
      if (json.contains("component")) {
        component = json["component"].get<std::string>();
        onComponent = true;
      }
      if (json.contains("argument")) argument = &json["argument"];
    } else {
      return json.is_object() ? Ordered(json, {"target", "component", "operation", "argument"})
                              : Copy(json);
    }
    const bool shortFits = (!onComponent || !component.empty()) &&
                           component.find('.') == std::string::npos &&
                           (onComponent || operation.find('.') == std::string::npos);
    if (m_form == SceneForm::Short && shortFits) {
      Out out = Out::array({target, onComponent ? component + "." + operation : operation});
      if (argument) out.push_back(Copy(*argument));
      return out;
    }
    Out out = Out::object();
    out["target"] = target;
    if (onComponent) out["component"] = component;
    out["operation"] = operation;
    if (argument) out["argument"] = Copy(*argument);
    return out;
  }

  SceneForm m_form;
};

std::string Scalar(const Out& json) {
  return json.dump(-1, ' ', false, Out::error_handler_t::replace);
}

// The value on one line: `{"a": 1, "b": [2, 3]}`.
std::string Compact(const Out& json) {
  if (json.is_object()) {
    if (json.empty()) return "{}";
    std::string out = "{";
    for (const auto& [key, value] : json.items())
      out += (out.size() > 1 ? ", " : "") + Scalar(Out(key)) + ": " + Compact(value);
    return out + "}";
  }
  if (json.is_array()) {
    if (json.empty()) return "[]";
    std::string out = "[";
    for (const Out& element : json) out += (out.size() > 1 ? ", " : "") + Compact(element);
    return out + "]";
  }
  return Scalar(json);
}

bool IsLeaf(const Out& json) {
  if (json.is_object()) return json.empty();
  if (json.is_array())
    for (const Out& element : json)
      if (element.is_structured() && !element.empty()) return false;
  return true;
}

// Writes `json` starting at column `column` of a line indented by `indent`. A value that does
// not fit on the rest of the line (with a comma after it) is filled, its members as many to a
// line as fit and the next lines one column inside its bracket, when each member fits on a
// line (of a list: when each is a plain value or a list of them, so that components and
// actions stay one to a line); else broken, one member to a line.
void Print(const Out& json, size_t indent, size_t column, std::string& out) {
  std::string compact = Compact(json);
  if (!json.is_structured() || json.empty() || column + compact.size() + 1 <= kWidth) {
    out += compact;
    return;
  }
  const bool object = json.is_object();
  std::vector<std::string> members;
  bool fill = true;
  for (const auto& [key, value] : json.items()) {
    members.push_back((object ? Scalar(Out(key)) + ": " : std::string()) + Compact(value));
    fill = fill && (object || IsLeaf(value)) && column + 1 + members.back().size() + 2 <= kWidth;
  }
  if (fill) {
    out += object ? "{" : "[";
    size_t at = column + 1;
    for (size_t i = 0; i < members.size(); ++i) {
      const bool last = i + 1 == members.size();
      const size_t need = members[i].size() + 1;  // its comma, or the closing bracket
      if (i > 0) {
        if (at + 1 + need + (last ? 1 : 0) > kWidth) {
          out += "\n" + std::string(column + 1, ' ');
          at = column + 1;
        } else {
          out += " ";
          ++at;
        }
      }
      out += members[i] + (last ? "" : ",");
      at += need;
    }
    out += object ? "}" : "]";
    return;
  }
  const std::string pad(indent + 2, ' ');
  out += object ? "{\n" : "[\n";
  size_t i = 0;
  for (const auto& [key, value] : json.items()) {
    out += pad;
    size_t at = indent + 2;
    if (object) {
      const std::string name = Scalar(Out(key)) + ": ";
      out += name;
      at += name.size();
    }
    Print(value, indent + 2, at, out);
    out += ++i < json.size() ? ",\n" : "\n";
  }
  out += std::string(indent, ' ') + (object ? "}" : "]");
}

}  // namespace

Result<std::string> FormatScene(std::string_view text, SceneForm form) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    return Fail(std::string("not JSON: ") + e.what());
  }
  std::string out;
  Print(Formatter(form).File(json), 0, 0, out);
  return out + "\n";
}

}  // namespace tarnel
