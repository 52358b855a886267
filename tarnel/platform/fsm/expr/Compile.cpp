/*
 * Compiles assignments such as "x += 2; y = min(x, 5)" into a Program for a stack machine.
 * Tokenize splits the text, Parser builds a typed tree for each statement, and Emitter walks the
 * trees and writes operands before their operators. Names are resolved and conversions inserted
 * while parsing, so Emitter can rely on operand types that agree and has no errors to report. The
 * first error ends the compilation.
 */
#include <tarnel/platform/fsm/expr/Compile.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace tarnel::fsm::expr {

namespace {

// ---- words ---------------------------------------------------------------------------------

enum class Tok { Int, Float, Name, Symbol, End };

// The default is the End token, with empty text. The two value fields have a meaning only for the
// Int and Float kinds.
struct Token {
  Tok kind = Tok::End;
  std::string text;
  int column = 0;  // 1-based
  int32_t intValue = 0;
  float floatValue = 0;
};

bool NameStart(char c) {
  // The cast matters because std::isalpha is undefined for negative values, which a plain char may
  // hold for bytes above 127.
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool NamePart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The list ends with an End token, so the parser can look ahead without a bounds test. "x+=2.5"
// gives the name x at column 1, += at 2, the float 2.5 at 4 and End at 7.
Result<std::vector<Token>> Tokenize(std::string_view text) {
  static constexpr std::string_view kTwoChar[] = {"==", "!=", "<=", ">=", "&&", "||",
                                                  "+=", "-=", "*=", "/=", "%="};
  static constexpr std::string_view kOneChar = "+-*/%()?:;,=<>!";
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    Token token;
    token.column = static_cast<int>(i) + 1;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t end = i;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      bool isFloat = false;
      // A number has to start with a digit: ".5" is refused at its dot, since a dot is not a
      // symbol of its own.
      if (end < text.size() && text[end] == '.') {
        isFloat = true;
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      }
      if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exp = end + 1;
        // The exponent is taken only if a digit follows the optional sign. "1e5" becomes a float
        // without a dot, while in "2e" the letter stays behind and the test below reports it.
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        if (exp < text.size() && std::isdigit(static_cast<unsigned char>(text[exp]))) {
          isFloat = true;
          end = exp;
          while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        }
      }
      // Letters directly after a number are an error and not a new name. The rest of the word is
      // consumed so that the message shows all of "3abc".
      if (end < text.size() && NameStart(text[end])) {
        while (end < text.size() && NamePart(text[end])) ++end;
        return Fail(
            fmt::format("column {}: '{}' is not a number", token.column, text.substr(i, end - i)));
      }
      token.text = std::string(text.substr(i, end - i));
      const char* first = text.data() + i;
      const char* last = text.data() + end;
      if (isFloat) {
        token.kind = Tok::Float;
        auto [p, ec] = std::from_chars(first, last, token.floatValue);
        if (ec != std::errc() || p != last)
          return Fail(
              fmt::format("column {}: {} is out of a float's range", token.column, token.text));
      } else {
        token.kind = Tok::Int;
        // Reads straight from the source view, which needs no terminating null. The sign is a
        // separate symbol, so the limit applies to the bare digits: 2147483647 passes and
        // 2147483648 does not.
        auto [p, ec] = std::from_chars(first, last, token.intValue);
        if (ec != std::errc() || p != last)
          return Fail(
              fmt::format("column {}: {} is too large for an int", token.column, token.text));
      }
      i = end;
    } else if (NameStart(c)) {
      size_t end = i;
      while (end < text.size() && NamePart(text[end])) ++end;
      // A vector's component: spot.x
      if (end + 1 < text.size() && text[end] == '.' && NameStart(text[end + 1])) {
        ++end;
        while (end < text.size() && NamePart(text[end])) ++end;
      }
      token.kind = Tok::Name;
      // A component stays in the name, so the lookup receives "spot.x" as one text. "spot .x" does
      // not work, because the dot must follow the name directly.
      token.text = std::string(text.substr(i, end - i));
      i = end;
    } else {
      // Two-character symbols are tried first, or "<=" would be split into "<" and "=". A single
      // '&' or '|' is in neither list and ends as an unexpected character.
      token.kind = Tok::Symbol;
      for (std::string_view two : kTwoChar)
        if (text.substr(i, 2) == two) token.text = std::string(two);
      if (token.text.empty() && kOneChar.find(c) != std::string_view::npos) token.text = c;
      if (token.text.empty())
        return Fail(fmt::format("column {}: unexpected '{}'", token.column, c));
      i += token.text.size();
    }
    tokens.push_back(std::move(token));
  }
  Token end;
  end.column = static_cast<int>(text.size()) + 1;
  tokens.push_back(end);
  return tokens;
}

// ---- the tree --------------------------------------------------------------------------------

// Types while checking.
enum class Type { Bool, Int, Float };

std::string_view TypeName(Type t) {
  switch (t) {
    case Type::Bool:
      return "bool";
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
  }
  return "?";
}

Type Of(ValueType t) {
  switch (t) {
    case ValueType::Bool:
      return Type::Bool;
    case ValueType::Int:
      return Type::Int;
    case ValueType::Float:
      return Type::Float;
  }
  return Type::Int;
}

bool Numeric(Type t) {
  return t != Type::Bool;
}

// One tree node. A Bool keeps its value in `intValue` as 0 or 1, and `slot` is set for a Name
// only. `kids` holds the operands in source order, for a Ternary the condition and then both
// sides. `type` is valid once the code that made the node, or Check, has set it.
struct Node {
  enum class Kind { Int, Float, Bool, Name, Unary, Binary, Call, Ternary, ToFloat };
  Kind kind;
  std::string op;  // the operator or function; the name of a Name
  int column = 0;
  int32_t intValue = 0;
  float floatValue = 0;
  NameSlot slot;
  std::vector<std::unique_ptr<Node>> kids;
  Type type = Type::Int;
};
using NodePtr = std::unique_ptr<Node>;

struct Statement {
  NodePtr target;  // a Name
  NodePtr value;
};

NodePtr MakeNode(Node::Kind kind, std::string op, int column) {
  auto node = std::make_unique<Node>();
  node->kind = kind;
  node->op = std::move(op);
  node->column = column;
  return node;
}

// Wraps an int-typed node into a conversion to float.
void PromoteToFloat(NodePtr& node) {
  // Floats and bools pass through unchanged, so callers need not test first. An int constant is
  // wrapped as well: 1 assigned to a float variable becomes a pushed int followed by a conversion.
  if (node->type != Type::Int) return;
  NodePtr wrap = MakeNode(Node::Kind::ToFloat, "float", node->column);
  wrap->kids.push_back(std::move(node));
  wrap->type = Type::Float;
  node = std::move(wrap);
}

// Brings number operands to one type: any float makes every int a float.
Type UnifyNumbers(std::vector<NodePtr>& kids) {
  bool anyFloat = false;
  for (const NodePtr& k : kids) anyFloat = anyFloat || k->type == Type::Float;
  // Expects numbers only: two bools would also come out as Int, so callers rule bools out
  // beforehand.
  if (!anyFloat) return Type::Int;
  for (NodePtr& k : kids) PromoteToFloat(k);
  return Type::Float;
}

// Recursive descent over the token list. A node is typed as soon as its operands are complete, so
// Check can count on typed children.
class Parser {
 public:
  Parser(std::vector<Token> tokens, const NameLookup& lookup)
      : m_tokens(std::move(tokens)), m_lookup(lookup) {}

  Result<std::vector<Statement>> Statements() {
    std::vector<Statement> out;
    while (true) {
      TARNEL_TRY(auto statement, ParseStatement());
      out.push_back(std::move(statement));
      if (Peek().kind == Tok::End) break;
      // One ';' may end the text, but "x = 1;;" fails, because after a ';' that is not the last
      // token a new statement has to start.
      if (!Accept(";")) return Expected("';' or the end");
      if (Peek().kind == Tok::End) break;  // a trailing ';'
    }
    return out;
  }

 private:
  const Token& Peek() const { return m_tokens[m_at]; }
  // Has no bounds test. Callers advance only past a token they have identified as something other
  // than End, so the position never leaves the list. The references stay valid because the list is
  // not changed after construction.
  const Token& Next() { return m_tokens[m_at++]; }
  bool IsSymbol(std::string_view s) const { return Peek().kind == Tok::Symbol && Peek().text == s; }
  bool Accept(std::string_view s) {
    if (!IsSymbol(s)) return false;
    ++m_at;
    return true;
  }
  Failure<Error> Expected(std::string_view what) const {
    const Token& t = Peek();
    return Fail(fmt::format("column {}: expected {}, found {}", t.column, what,
                            t.kind == Tok::End ? std::string("the end") : "'" + t.text + "'"));
  }
  static Failure<Error> At(int column, std::string message) {
    return Fail(fmt::format("column {}: {}", column, message));
  }

  Result<NodePtr> NameNode(const Token& token) {
    auto found = m_lookup(token.text);
    // The lookup knows nothing of positions, so its message gets the column here.
    if (!found) return At(token.column, found.error().message);
    NodePtr node = MakeNode(Node::Kind::Name, token.text, token.column);
    node->slot = *found;
    node->type = Of(found->type);
    return node;
  }

  Result<Statement> ParseStatement() {
    if (Peek().kind != Tok::Name) return Expected("a variable to assign");
    const Token& name = Next();
    // The tokenizer delivers true and false as ordinary names; they are stopped here before the
    // lookup sees them.
    if (name.text == "true" || name.text == "false")
      return At(name.column, "cannot assign to " + name.text);
    TARNEL_TRY(auto target, NameNode(name));
    const Token& op = Peek();
    static constexpr std::string_view kAssign[] = {"=", "+=", "-=", "*=", "/=", "%="};
    bool assign = false;
    // IsSymbol compares the whole text, so "==" does not pass for "=" and "x == 1" is refused as a
    // statement.
    for (std::string_view a : kAssign) assign = assign || IsSymbol(a);
    if (!assign) return Expected("'=' (or +=, -=, *=, /=, %=)");
    const std::string opText = Next().text;
    TARNEL_TRY(auto value, Expression());
    if (opText != "=") {
      // x += e is x = x + (e)
      NodePtr copy = MakeNode(Node::Kind::Name, target->op, target->column);
      // The variable needs two nodes, one to load it and one to store it, both with the same slot.
      copy->slot = target->slot;
      copy->type = target->type;
      // The first character of "*=" is the operator. The right side is already a complete tree, so
      // "x *= 2 + 1" with x at 4 gives 12 and not 9.
      NodePtr sum = MakeNode(Node::Kind::Binary, opText.substr(0, 1), op.column);
      sum->kids.push_back(std::move(copy));
      sum->kids.push_back(std::move(value));
      TARNEL_TRY_VOID(Check(*sum));
      value = std::move(sum);
    }
    TARNEL_TRY_VOID(CheckAssignment(*target, value));
    return Statement{std::move(target), std::move(value)};
  }

  Result<void> CheckAssignment(const Node& target, NodePtr& value) {
    const Type to = target.type, from = value->type;
    // Int to float is the one conversion made silently. For an int n, "n += 0.5" fails here at
    // column 3, because the sum is a float and carries the operator's column.
    if (to == from) return Ok();
    if (to == Type::Float && from == Type::Int) {
      PromoteToFloat(value);
      return Ok();
    }
    if (to == Type::Int && from == Type::Float)
      return At(value->column, fmt::format("'{}' is an int and the value is a float; make it "
                                           "an int with int(...) or round(...)",
                                           target.op));
    return At(value->column, fmt::format("'{}' is {} and the value is {}", target.op, TypeName(to),
                                         TypeName(from)));
  }

  Result<NodePtr> Expression() { return Conditional(); }

  Result<NodePtr> Conditional() {
    TARNEL_TRY(auto condition, Binary(0));
    if (!IsSymbol("?")) return condition;
    const int column = Next().column;
    TARNEL_TRY(auto yes, Expression());
    if (!Accept(":")) return Expected("':' of '?'");
    // Parsing a full expression here makes '?' group to the right: "a ? 1 : b ? 2 : 3" is a ? 1 :
    // (b ? 2 : 3).
    TARNEL_TRY(auto no, Expression());
    NodePtr node = MakeNode(Node::Kind::Ternary, "?", column);
    node->kids.push_back(std::move(condition));
    node->kids.push_back(std::move(yes));
    node->kids.push_back(std::move(no));
    TARNEL_TRY_VOID(Check(*node));
    return node;
  }

  // Binary operators by level, loosest first.
  Result<NodePtr> Binary(int level) {
    static const std::vector<std::vector<std::string_view>> kLevels = {
        {"||"}, {"&&"}, {"==", "!="}, {"<", "<=", ">", ">="}, {"+", "-"}, {"*", "/", "%"}};
    if (level == static_cast<int>(kLevels.size())) return Unary();
    // Operands come from the next tighter level, and the loop folds each result into `left`. So 2
    // + 3 * 4 is 14, and 10 - 4 - 3 is (10 - 4) - 3 = 3.
    TARNEL_TRY(auto left, Binary(level + 1));
    while (true) {
      std::string_view found;
      for (std::string_view op : kLevels[static_cast<size_t>(level)])
        if (IsSymbol(op)) found = op;
      if (found.empty()) return left;
      const int column = Next().column;
      TARNEL_TRY(auto right, Binary(level + 1));
      NodePtr node = MakeNode(Node::Kind::Binary, std::string(found), column);
      node->kids.push_back(std::move(left));
      node->kids.push_back(std::move(right));
      TARNEL_TRY_VOID(Check(*node));
      left = std::move(node);
    }
  }

  Result<NodePtr> Unary() {
    if (IsSymbol("-") || IsSymbol("!")) {
      const Token& op = Next();
      // The operand is read by Unary and not by Binary, so a sign binds tighter than the binary
      // operators and may be repeated: -a * b is (-a) * b, and "!!a" is valid.
      TARNEL_TRY(auto operand, Unary());
      // A minus before a number folds into it: -0.5 reads as a constant.
      if (op.text == "-" && operand->kind == Node::Kind::Int) {
        // Negated as unsigned, where wrapping is defined for every value: 5 becomes 4294967291,
        // which is -5 as an int32_t.
        operand->intValue = static_cast<int32_t>(0u - static_cast<uint32_t>(operand->intValue));
        operand->column = op.column;
        return operand;
      }
      if (op.text == "-" && operand->kind == Node::Kind::Float) {
        operand->floatValue = -operand->floatValue;
        operand->column = op.column;
        return operand;
      }
      NodePtr node = MakeNode(Node::Kind::Unary, op.text, op.column);
      node->kids.push_back(std::move(operand));
      TARNEL_TRY_VOID(Check(*node));
      return node;
    }
    return Primary();
  }

  Result<NodePtr> Primary() {
    const Token& t = Peek();
    switch (t.kind) {
      case Tok::Int: {
        NodePtr node = MakeNode(Node::Kind::Int, t.text, t.column);
        node->intValue = Next().intValue;
        node->type = Type::Int;
        return node;
      }
      case Tok::Float: {
        NodePtr node = MakeNode(Node::Kind::Float, t.text, t.column);
        node->floatValue = Next().floatValue;
        node->type = Type::Float;
        return node;
      }
      case Tok::Name: {
        const Token& name = Next();
        if (name.text == "true" || name.text == "false") {
          NodePtr node = MakeNode(Node::Kind::Bool, name.text, name.column);
          node->intValue = name.text == "true" ? 1 : 0;
          node->type = Type::Bool;
          return node;
        }
        // A name is taken for a function only when '(' follows; otherwise it goes to the lookup,
        // even if it is spelled "min".
        if (IsSymbol("(")) return Call(name);
        return NameNode(name);
      }
      case Tok::Symbol:
        if (Accept("(")) {
          TARNEL_TRY(auto inner, Expression());
          if (!Accept(")")) return Expected("')'");
          // Brackets leave no node of their own; the shape of the tree keeps the grouping.
          return inner;
        }
        break;
      case Tok::End:
        break;
    }
    return Expected("a number, a variable or '('");
  }

  Result<NodePtr> Call(const Token& name) {
    struct Function {
      std::string_view name;
      size_t arguments;
    };
    static constexpr Function kFunctions[] = {{"min", 2},  {"max", 2}, {"abs", 1},   {"clamp", 3},
                                              {"rand", 2}, {"int", 1}, {"round", 1}, {"float", 1}};
    const Function* function = nullptr;
    for (const Function& f : kFunctions)
      if (f.name == name.text) function = &f;
    if (!function)
      return At(name.column,
                "no function '" + name.text + "' (min, max, abs, clamp, rand, int, round, float)");
    Next();  // (
    NodePtr node = MakeNode(Node::Kind::Call, name.text, name.column);
    // An empty list is let through, so that "min()" gets the message about its number of arguments
    // and not one about a missing expression.
    if (!IsSymbol(")")) {
      while (true) {
        TARNEL_TRY(auto argument, Expression());
        node->kids.push_back(std::move(argument));
        if (!Accept(",")) break;
      }
    }
    if (!Accept(")")) return Expected("',' or ')'");
    // Emitter reads the first argument without a test and relies on this count.
    if (node->kids.size() != function->arguments)
      return At(name.column,
                fmt::format("{} takes {} argument{}, not {}", name.text, function->arguments,
                            function->arguments == 1 ? "" : "s", node->kids.size()));
    TARNEL_TRY_VOID(Check(*node));
    return node;
  }

  // Types a node whose operands are typed, adding conversions; an error names its column.
  Result<void> Check(Node& node) {
    // This helper and the next one report the first unsuitable operand at that operand's own
    // column, not at the operator's.
    auto needNumbers = [&](std::string_view what) -> Result<void> {
      for (const NodePtr& k : node.kids)
        if (!Numeric(k->type))
          return At(k->column, fmt::format("{} takes numbers, not a bool", what));
      return Ok();
    };
    auto needBools = [&](std::string_view what) -> Result<void> {
      for (const NodePtr& k : node.kids)
        if (k->type != Type::Bool)
          return At(k->column, fmt::format("{} takes bools, not {}", what, TypeName(k->type)));
      return Ok();
    };
    const std::string quoted = "'" + node.op + "'";
    switch (node.kind) {
      case Node::Kind::Unary:
        if (node.op == "!") {
          TARNEL_TRY_VOID(needBools(quoted));
          node.type = Type::Bool;
        } else {
          TARNEL_TRY_VOID(needNumbers(quoted));
          node.type = node.kids[0]->type;
        }
        return Ok();
      case Node::Kind::Binary: {
        const std::string& op = node.op;
        if (op == "&&" || op == "||") {
          TARNEL_TRY_VOID(needBools(quoted));
          node.type = Type::Bool;
        } else if (op == "==" || op == "!=") {
          const Type a = node.kids[0]->type, b = node.kids[1]->type;
          // Two bools may be compared, and so may two numbers, but not a mix of both.
          if ((a == Type::Bool) != (b == Type::Bool))
            return At(node.column,
                      fmt::format("{} compares a {} with a {}", quoted, TypeName(a), TypeName(b)));
          if (a != Type::Bool) UnifyNumbers(node.kids);
          node.type = Type::Bool;
        } else if (op == "<" || op == "<=" || op == ">" || op == ">=") {
          TARNEL_TRY_VOID(needNumbers(quoted));
          // The returned type is not needed, as the node itself is a bool. The call is made for
          // the conversions, so that both operands reach the same machine operation.
          UnifyNumbers(node.kids);
          node.type = Type::Bool;
        } else {
          TARNEL_TRY_VOID(needNumbers(quoted));
          // The result takes the operands' common type: 7 / 2 stays an int division, while 7 / 2.0
          // first converts the 7 and divides floats.
          node.type = UnifyNumbers(node.kids);
        }
        return Ok();
      }
      case Node::Kind::Ternary: {
        if (node.kids[0]->type != Type::Bool)
          return At(node.kids[0]->column, "the condition of '?' is " +
                                              std::string(TypeName(node.kids[0]->type)) +
                                              ", not bool");
        // Both sides must leave the same type on the stack, because the code that follows is the
        // same whichever side ran.
        const Type a = node.kids[1]->type, b = node.kids[2]->type;
        if (a == b) {
          node.type = a;
        } else if (Numeric(a) && Numeric(b)) {
          PromoteToFloat(node.kids[1]);
          PromoteToFloat(node.kids[2]);
          node.type = Type::Float;
        } else {
          return At(node.column,
                    fmt::format("the two sides of '?' are {} and {}", TypeName(a), TypeName(b)));
        }
        return Ok();
      }
      case Node::Kind::Call: {
        // Applies to all the functions, so int(true) is an error as well.
        TARNEL_TRY_VOID(needNumbers(node.op));
        if (node.op == "int" || node.op == "round") {
          node.type = Type::Int;
        } else if (node.op == "float") {
          PromoteToFloat(node.kids[0]);
          node.type = Type::Float;
        } else {
          node.type = UnifyNumbers(node.kids);
        }
        return Ok();
      }
      // Leaves and conversions were typed when they were made.
      default:
        return Ok();
    }
  }

  std::vector<Token> m_tokens;
  size_t m_at = 0;
  // Held by reference, so the lookup has to outlive the parser.
  const NameLookup& m_lookup;
};

// ---- the program -----------------------------------------------------------------------------

class Emitter {
 public:
  void Assign(const Statement& s) {
    // Value leaves exactly one entry on the stack and the store takes it off, so each statement
    // starts and ends at depth 0.
    Value(*s.value);
    const NameSlot& slot = s.target->slot;
    Op op{slot.axis >= 0 ? OpCode::StoreAxis : Store(slot.type)};
    op.variable = slot.variable;
    // A negative axis means the whole variable. It is written as 0 because -1 would turn into 255
    // in a uint8_t.
    op.axis = static_cast<uint8_t>(slot.axis < 0 ? 0 : slot.axis);
    Add(op, -1);
  }
  // Moves the operations out, so this is the last call on an emitter.
  Program Done() { return Program(std::move(m_ops), m_maxDepth); }

 private:
  static OpCode Store(ValueType t) {
    return t == ValueType::Bool  ? OpCode::StoreBool
           : t == ValueType::Int ? OpCode::StoreInt
                                 : OpCode::StoreFloat;
  }
  static OpCode Load(ValueType t) {
    return t == ValueType::Bool  ? OpCode::LoadBool
           : t == ValueType::Int ? OpCode::LoadInt
                                 : OpCode::LoadFloat;
  }

  // `depthChange` is the net effect on the stack, from which the highest depth for the Program is
  // worked out. The returned index lets a jump be completed later by PatchHere.
  size_t Add(Op op, int depthChange) {
    m_ops.push_back(op);
    m_depth += depthChange;
    if (m_depth > m_maxDepth) m_maxDepth = m_depth;
    return m_ops.size() - 1;
  }
  // The target is the index of the next operation to be added, so this must be called before that
  // operation is emitted.
  void PatchHere(size_t jump) { m_ops[jump].target = static_cast<int32_t>(m_ops.size()); }

  void Value(const Node& n) {
    const bool isFloat = [&] {
      // The operand type decides the operation (both operands have it after checking).
      const Node& typed = n.kids.empty() ? n : *n.kids.back();
      return typed.type == Type::Float;
    }();
    auto pick = [&](OpCode i, OpCode f) { return isFloat ? f : i; };
    switch (n.kind) {
      case Node::Kind::Int:
      // Bools share the int push: true is pushed as 1 and false as 0.
      case Node::Kind::Bool: {
        Op op{OpCode::PushInt};
        op.intValue = n.intValue;
        Add(op, +1);
        return;
      }
      case Node::Kind::Float: {
        Op op{OpCode::PushFloat};
        op.floatValue = n.floatValue;
        Add(op, +1);
        return;
      }
      case Node::Kind::Name: {
        Op op{n.slot.axis >= 0 ? OpCode::LoadAxis : Load(n.slot.type)};
        op.variable = n.slot.variable;
        op.axis = static_cast<uint8_t>(n.slot.axis < 0 ? 0 : n.slot.axis);
        Add(op, +1);
        return;
      }
      case Node::Kind::ToFloat:
        Value(*n.kids[0]);
        Add(Op{OpCode::IntToFloat}, 0);
        return;
      case Node::Kind::Unary:
        Value(*n.kids[0]);
        Add(Op{n.op == "!" ? OpCode::Not : pick(OpCode::NegInt, OpCode::NegFloat)}, 0);
        return;
      case Node::Kind::Binary: {
        if (n.op == "&&" || n.op == "||") {
          Value(*n.kids[0]);
          Op jump{n.op == "&&" ? OpCode::JumpIfFalseOrPop : OpCode::JumpIfTrueOrPop};
          // The jump keeps the left value when it is taken and pops it otherwise. The -1 counts
          // the second path, where the right side then pushes its own value, so both paths reach
          // the target with one entry.
          const size_t at = Add(jump, -1);
          Value(*n.kids[1]);
          PatchHere(at);
          return;
        }
        Value(*n.kids[0]);
        Value(*n.kids[1]);
        // Looking at one operand is enough, since Check lets bools be compared with bools only.
        const bool boolOperands = n.kids[0]->type == Type::Bool;
        OpCode code = OpCode::AddInt;
        const std::string& op = n.op;
        if (op == "+") code = pick(OpCode::AddInt, OpCode::AddFloat);
        if (op == "-") code = pick(OpCode::SubInt, OpCode::SubFloat);
        if (op == "*") code = pick(OpCode::MulInt, OpCode::MulFloat);
        if (op == "/") code = pick(OpCode::DivInt, OpCode::DivFloat);
        if (op == "%") code = pick(OpCode::ModInt, OpCode::ModFloat);
        if (op == "<") code = pick(OpCode::LessInt, OpCode::LessFloat);
        if (op == "<=") code = pick(OpCode::LessEqInt, OpCode::LessEqFloat);
        if (op == ">") code = pick(OpCode::GreaterInt, OpCode::GreaterFloat);
        if (op == ">=") code = pick(OpCode::GreaterEqInt, OpCode::GreaterEqFloat);
        if (op == "==")
          code = boolOperands ? OpCode::EqualBool : pick(OpCode::EqualInt, OpCode::EqualFloat);
        if (op == "!=")
          code = boolOperands ? OpCode::NotEqualBool
                              : pick(OpCode::NotEqualInt, OpCode::NotEqualFloat);
        Add(Op{code}, -1);
        return;
      }
      case Node::Kind::Ternary: {
        // The depth runs 1 after the condition, 0 after the test, 1 after the first side, back to
        // 0 for the count, and 1 after the second side. Only one side runs, so a single value
        // remains.
        Value(*n.kids[0]);
        const size_t toElse = Add(Op{OpCode::JumpIfFalse}, -1);
        Value(*n.kids[1]);
        const size_t toEnd = Add(Op{OpCode::Jump}, -1);  // the else side pushes it again
        PatchHere(toElse);
        Value(*n.kids[2]);
        PatchHere(toEnd);
        return;
      }
      case Node::Kind::Call: {
        for (const NodePtr& k : n.kids) Value(*k);
        // The arguments are replaced by one result: the change is -2 for clamp, -1 for min and 0
        // for abs.
        const int pops = 1 - static_cast<int>(n.kids.size());
        const std::string& f = n.op;
        // Check has brought the arguments to one type, so the first one speaks for all.
        const bool argFloat = n.kids[0]->type == Type::Float;
        auto byArg = [&](OpCode i, OpCode fl) { return argFloat ? fl : i; };
        if (f == "int") {
          // An int argument is already the result, so nothing is added; the same holds for round.
          if (argFloat) Add(Op{OpCode::FloatToInt}, 0);
        } else if (f == "round") {
          if (argFloat) Add(Op{OpCode::RoundToInt}, 0);
        } else if (f == "float") {
          // the argument was converted when checked
        } else if (f == "abs") {
          Add(Op{byArg(OpCode::AbsInt, OpCode::AbsFloat)}, pops);
        } else if (f == "min") {
          Add(Op{byArg(OpCode::MinInt, OpCode::MinFloat)}, pops);
        } else if (f == "max") {
          Add(Op{byArg(OpCode::MaxInt, OpCode::MaxFloat)}, pops);
        } else if (f == "clamp") {
          Add(Op{byArg(OpCode::ClampInt, OpCode::ClampFloat)}, pops);
        } else if (f == "rand") {
          Add(Op{byArg(OpCode::RandInt, OpCode::RandFloat)}, pops);
        }
        return;
      }
    }
  }

  std::vector<Op> m_ops;
  int m_depth = 0;
  int m_maxDepth = 0;
};

}  // namespace

Result<Program> Compile(std::string_view text, const NameLookup& lookup) {
  TARNEL_TRY(auto tokens, Tokenize(text));
  // A list of one holds just the End token, as for empty text or text of blanks alone.
  if (tokens.size() == 1) return Fail("the expression is empty");
  Parser parser(std::move(tokens), lookup);
  TARNEL_TRY(auto statements, parser.Statements());
  Emitter emitter;
  // Runs only after all statements have been parsed, so an error in a later statement leaves no
  // partial program.
  for (const Statement& s : statements) emitter.Assign(s);
  return emitter.Done();
}

}  // namespace tarnel::fsm::expr
