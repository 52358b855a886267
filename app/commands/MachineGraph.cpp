/*
 * Turns the StateMachine components of a scene document into Graphviz text in two separate stages.
 * The first walks the object tree, merges each component's layers into one JSON object and copies
 * what it needs into plain structs, reading missing or mistyped members as empty instead of
 * failing. The second writes those structs out and never looks at the scene again. Action labels
 * are built and cut in the first stage but escaped in the second, so a cut cannot split an escape
 * sequence.
 */
#include "app/commands/MachineGraph.h"

#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/engine/scene/SceneData.h>
#include <tarnel/engine/scene/SceneDocument.h>

namespace tarnel::app {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxLabel = 48;
constexpr size_t kMaxListInLabel = 4;

// The component's fields as the file gives them: its own object, then each override in turn.
Json MergedFields(const scene::ComponentData& component) {
  // A later layer replaces a field's whole value, not parts of it: an override that gives `states`
  // drops the earlier list entirely.
  Json fields = Json::object();
  for (const scene::Layer& layer : component.layers)
    for (const auto& [key, value] : layer.json->items())
      if (key != "type") fields[key] = value;
  return fields;
}

// A missing key and a value that is not a string both read as "", so callers test only for empty.
std::string Text(const Json& json, const char* key) {
  auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Anything but an array gives no transitions, and entries that are not objects are skipped. An
// object without an event or target is kept, with "" in its place.
std::vector<GraphTransition> Transitions(const Json& json, const char* key) {
  std::vector<GraphTransition> out;
  auto it = json.find(key);
  if (it == json.end() || !it->is_array()) return out;
  for (const Json& t : *it)
    if (t.is_object()) out.push_back({Text(t, "event"), Text(t, "target")});
  return out;
}

MachineGraph ReadMachine(const scene::Node& node, const Json& fields) {
  MachineGraph machine;
  machine.object = node.Path();
  machine.machineName = Text(fields, "machineName");
  if (auto states = fields.find("states"); states != fields.end() && states->is_array())
    for (const Json& s : *states) {
      // Skipped entries leave no gap, so a state's index here can differ from its index in the
      // file.
      if (!s.is_object()) continue;
      GraphState state{Text(s, "name"), {}, Transitions(s, "transitions")};
      if (auto actions = s.find("actions"); actions != s.end() && actions->is_array())
        for (const Json& action : *actions) state.actions.push_back(ActionLabel(action));
      machine.states.push_back(std::move(state));
    }
  machine.globalTransitions = Transitions(fields, "globalTransitions");
  machine.startState = Text(fields, "startState");
  // Without a named start state the first state kept above is the start, so this has to come after
  // the loop.
  if (machine.startState.empty() && !machine.states.empty())
    machine.startState = machine.states.front().name;
  return machine;
}

// Visits a node's own components before its children, which gives the tree order callers see. Each
// component's `cls` must be set, and the name has to match exactly: a class derived from
// StateMachine is not collected.
void Collect(const scene::Node& node, std::vector<MachineGraph>& out) {
  for (const scene::ComponentData& component : node.components)
    if (component.cls->name() == "StateMachine")
      out.push_back(ReadMachine(node, MergedFields(component)));
  for (const auto& child : node.children) Collect(*child, out);
}

// Keeps a value short enough to sit inside a one-line label; structures that would take too much
// room become an ellipsis in their brackets.
std::string ValueLabel(const Json& value) {
  if (value.is_string()) {
    // Quoted only where the words would run together.
    const std::string text = value.get<std::string>();
    return text.empty() || text.find(' ') != std::string::npos ? value.dump() : text;
  }
  // An object with one member shows just that member's value, so {"value": 4.5} reads as 4.5. An
  // empty object is shortened like a large one.
  if (value.is_object()) return value.size() == 1 ? ValueLabel(value.begin().value()) : "{…}";
  if (value.is_array()) {
    // Four numbers are written out, as [1, 2, 3, 4], while five become […]. Objects and lists
    // inside a list are never opened.
    if (value.size() > kMaxListInLabel) return "[…]";
    std::string out;
    for (const Json& element : value)
      out += (out.empty() ? "" : ", ") + (element.is_structured() ? "…" : ValueLabel(element));
    return "[" + out + "]";
  }
  return value.dump();
}

// Cut to about `limit` bytes, on a character boundary.
std::string Shorten(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  // `cut` points at the first byte to drop. If that is a UTF-8 continuation byte, the loop steps
  // back to the character's lead byte and drops it whole: with a limit of 48 and a two-byte
  // character at 47, 47 bytes remain. The ellipsis comes on top, adding three bytes.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "…";
}

// Escaped for a quoted DOT string.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // A raw newline becomes the two characters DOT reads as a line break. Backslashes from the
    // scene are doubled above, so text that looks like a DOT escape is shown literally.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

std::string Quoted(const std::string& text) {
  return "\"" + Escape(text) + "\"";
}

// State nodes are "N:name"; the start dot and the "any state" node have no colon, so no
// state name can take their place.
std::string NodeId(size_t machine, const std::string& state) {
  // The machine's index keeps equal state names in different machines apart: "Idle" is 0:Idle in
  // the first and 1:Idle in the second. Within one machine, equal names mean the same node.
  return Quoted(std::to_string(machine) + ":" + state);
}
std::string StartId(size_t machine) {
  return Quoted(std::to_string(machine) + "^");
}
std::string AnyId(size_t machine) {
  return Quoted(std::to_string(machine) + "*");
}

constexpr const char* kGlobalStyle = R"(style=dashed, color="#2060c0", fontcolor="#2060c0")";

void WriteMachine(std::ostream& out, size_t index, const MachineGraph& machine) {
  // Graphviz draws a frame and label only around subgraphs whose name starts with "cluster".
  out << "  subgraph \"cluster_" << index << "\" {\n"
      << "    label=" << Quoted(machine.title()) << ";\n";
  out << "    " << StartId(index) << " [shape=point, width=0.12, label=\"\"];\n";
  for (const GraphState& state : machine.states) {
    // The pieces are escaped one by one because the separators are DOT escapes themselves and must
    // stay as they are; passing the finished label to Quoted would double their backslashes. \l
    // ends a line and aligns it left, so Idle with one action becomes Idle\nWaitTime
    // seconds=4.5\l.
    std::string label = Escape(state.name) + (state.actions.empty() ? "" : "\\n");
    for (const std::string& action : state.actions) label += Escape(action) + "\\l";
    out << "    " << NodeId(index, state.name) << " [label=\"" << label << "\""
        << (state.name == machine.startState ? ", peripheries=2" : "") << "];\n";
  }
  if (!machine.startState.empty())
    out << "    " << StartId(index) << " -> " << NodeId(index, machine.startState) << ";\n";
  // Edges follow the node lines. A target that is none of the listed states still gets a node from
  // Graphviz, labelled with its bare id.
  for (const GraphState& state : machine.states)
    for (const GraphTransition& t : state.transitions)
      out << "    " << NodeId(index, state.name) << " -> " << NodeId(index, t.target)
          << " [label=" << Quoted(t.event) << "];\n";
  // The "any state" node is written only when an edge will leave it, so other machines show no
  // stray node.
  if (!machine.globalTransitions.empty()) {
    const std::string any = AnyId(index);
    out << "    " << any << " [label=\"any state\", shape=plaintext, " << kGlobalStyle << "];\n";
    for (const GraphTransition& t : machine.globalTransitions)
      out << "    " << any << " -> " << NodeId(index, t.target) << " [label=" << Quoted(t.event)
          << ", " << kGlobalStyle << "];\n";
  }
  out << "  }\n";
}

}  // namespace

std::string MachineGraph::title() const {
  return machineName.empty() ? object : machineName + " (" + object + ")";
}

std::vector<MachineGraph> FindMachines(const SceneDocument& document) {
  std::vector<MachineGraph> out;
  for (const auto& root : document.data().roots) Collect(*root, out);
  return out;
}

std::string ActionLabel(const Json& action) {
  if (!action.is_object()) return "?";
  if (std::string label = Text(action, "label"); !label.empty()) return Shorten(label, kMaxLabel);
  const std::string type = Text(action, "type");
  std::string out = type;
  auto add = [&out](const std::string& key, const Json& value) {
    out += " " + key + "=" + ValueLabel(value);
  };
  // In the order the action's class registers its fields, which puts what it acts on first;
  // the file's own order is not kept by the reader.
  const reflect::ClassInfo* cls = reflect::Registry::Instance().FindClass(type);
  // For a known class only its registered fields that the action gives are shown; other keys are
  // passed over.
  if (cls) {
    for (const reflect::Field* field : cls->AllFields())
      if (auto it = action.find(field->name()); it != action.end() && field->name() != "label")
        add(field->name(), *it);
  } else {
    // For an unknown class every key is shown, in the sorted order nlohmann::json keeps.
    for (const auto& [key, value] : action.items())
      if (key != "type" && key != "label") add(key, value);
  }
  return Shorten(out, kMaxLabel);
}

void WriteDot(std::ostream& out, const std::string& graphName,
              const std::vector<MachineGraph>& machines) {
  out << "digraph " << Quoted(graphName) << " {\n"
      << "  fontname=\"Helvetica\";\n"
      << "  node [shape=box, style=rounded, fontname=\"Helvetica\", fontsize=11];\n"
      << "  edge [fontname=\"Helvetica\", fontsize=10];\n";
  // The position in the list becomes the prefix of every node id, which keeps ids unique across
  // the whole graph.
  for (size_t i = 0; i < machines.size(); ++i) WriteMachine(out, i, machines[i]);
  out << "}\n";
}

}  // namespace tarnel::app
