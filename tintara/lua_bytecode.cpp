#include "tintara/lua_bytecode.hpp"

#include "tintara/lua_dump.hpp"

#include <lua.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sorvane::tintara {

namespace {

// The opcodes of Lua 5.4 in the order of its lopcodes.h, which Debian does not
// install; the releases 5.4.0 to 5.4.7 share this table. A release outside
// them must have the table checked against its lopcodes.h before the range
// below is widened.
static_assert(LUA_VERSION_NUM == 504 && LUA_VERSION_RELEASE_NUM >= 50400 && LUA_VERSION_RELEASE_NUM <= 50407,
              "the opcode table below is Lua 5.4's");
enum Opcode : unsigned {
  kMove, kLoadI, kLoadF, kLoadK, kLoadKX, kLoadFalse, kLFalseSkip, kLoadTrue, kLoadNil,
  kGetUpval, kSetUpval, kGetTabUp, kGetTable, kGetI, kGetField, kSetTabUp, kSetTable, kSetI, kSetField,
  kNewTable, kSelf,
  kAddI, kAddK, kSubK, kMulK, kModK, kPowK, kDivK, kIDivK, kBAndK, kBOrK, kBXorK, kShrI, kShlI,
  kAdd, kSub, kMul, kMod, kPow, kDiv, kIDiv, kBAnd, kBOr, kBXor, kShl, kShr,
  kMMBin, kMMBinI, kMMBinK, kUnm, kBNot, kNot, kLen, kConcat,
  kClose, kTbc, kJmp, kEq, kLt, kLe, kEqK, kEqI, kLtI, kLeI, kGtI, kGeI, kTest, kTestSet,
  kCall, kTailCall, kReturn, kReturn0, kReturn1,
  kForLoop, kForPrep, kTForPrep, kTForCall, kTForLoop, kSetList, kClosure, kVararg, kVarargPrep, kExtraArg,
  kOpcodeCount
};
static_assert(kSetUpval == 10 && kSetTabUp == 15 && kConcat == 53 && kCall == 68 && kOpcodeCount == 83);

// What a register (or a global, an upvalue) may hold, as a set of kinds.
enum Kind : unsigned {
  kClean = 1,       // a value that cannot change state: a number, a text, a function of the chunk, a table it made
  kFresh = 2,       // a table made by the running function itself, which it may fill
  kEnv = 4,         // the environment, every global
  kStringLib = 8,   // a library whose every function is pure
  kTableLib = 16,   // table: insert, remove, sort and move change their argument
  kMathLib = 32,    // math: random carries state from call to call
  kCapable = 64,    // anything that may change state when called or written
  kKey = 128,       // a string constant, which may name a global
};
constexpr unsigned kDangerous = kEnv | kTableLib | kMathLib | kCapable;
constexpr int kLongestSettling = 100;
// A hostile chunk must not make the reading outgrow memory or time: beyond
// these the chunk counts as keeping state.
constexpr std::size_t kMostRegisterCells = 4u << 20;  // instructions times registers of one function
constexpr std::size_t kMostSteps = 20'000'000;

// What a register may hold at one point; a string constant is known by its index.
struct Value {
  unsigned kinds = kClean;
  int key = kNoKey;

  static constexpr int kNoKey = -1;
  static constexpr int kSeveralKeys = -2;

  bool join(const Value &other) {
    const Value before = *this;
    kinds |= other.kinds;
    if (key == kNoKey) key = other.key;
    else if (other.key != kNoKey && other.key != key) key = kSeveralKeys;
    return kinds != before.kinds || key != before.key;
  }
};
using Registers = std::vector<Value>;

// A value that outlives the function that made it: its own tables are then
// tables that others fill too.
unsigned kept_beyond_call(unsigned kinds) {
  const unsigned made = kinds & (kFresh | kKey);
  return (kinds & ~(kFresh | kKey)) | (made != 0 ? unsigned{kClean} : 0u);
}

unsigned builtin_kinds(const std::string &name) {
  static const std::set<std::string> pure{"tonumber", "tostring", "type",  "pairs",  "ipairs", "select", "error",
                                          "assert",   "pcall",    "xpcall", "next", "rawget", "rawequal", "rawlen"};
  if (name.starts_with("HL_") || pure.count(name) != 0) return kClean;
  if (name == "string" || name == "utf8") return kStringLib;
  if (name == "table") return kTableLib;
  if (name == "math") return kMathLib;
  return kCapable;
}

bool reaches_files_by_name(const std::string &name) {
  static const std::set<std::string> names{"dofile", "loadfile", "load",  "loadstring", "require", "module",
                                           "io",     "os",       "package", "debug",    "_G",      "getfenv",
                                           "HL_LANG_DIR", "HL_INPUT_FILE"};
  return names.count(name) != 0;
}

unsigned op(std::uint32_t i) { return i & 0x7f; }
unsigned arg_a(std::uint32_t i) { return (i >> 7) & 0xff; }
bool arg_k(std::uint32_t i) { return ((i >> 15) & 1) != 0; }
unsigned arg_b(std::uint32_t i) { return (i >> 16) & 0xff; }
unsigned arg_c(std::uint32_t i) { return (i >> 24) & 0xff; }
unsigned arg_bx(std::uint32_t i) { return i >> 15; }
unsigned arg_ax(std::uint32_t i) { return i >> 7; }
long arg_sj(std::uint32_t i) { return static_cast<long>(i >> 7) - ((1L << 24) - 1); }

bool branches(unsigned code) {
  switch (code) {
    case kJmp: case kEq: case kLt: case kLe: case kEqK: case kEqI: case kLtI: case kLeI: case kGtI: case kGeI:
    case kTest: case kTestSet: case kForPrep: case kForLoop: case kTForPrep: case kTForLoop: case kLFalseSkip:
    case kReturn: case kReturn0: case kReturn1: case kTailCall: return true;
    default: return false;
  }
}

// Where control may go after the instruction at `pc` (as lvm.c moves it).
std::vector<long> successors(const std::vector<std::uint32_t> &code, std::size_t at) {
  const std::uint32_t i = code[at];
  const long pc = static_cast<long>(at), next = pc + 1;
  switch (op(i)) {
    case kJmp: return {next + arg_sj(i)};
    case kEq: case kLt: case kLe: case kEqK: case kEqI: case kLtI: case kLeI: case kGtI: case kGeI: case kTest:
    case kTestSet: return {next, next + 1};
    case kLFalseSkip: case kLoadKX: return {next + 1};
    case kForPrep: return {next, next + static_cast<long>(arg_bx(i)) + 1};
    case kForLoop: case kTForLoop: return {next, next - static_cast<long>(arg_bx(i))};
    case kTForPrep: return {next + static_cast<long>(arg_bx(i))};
    case kReturn: case kReturn0: case kReturn1: return {};
    default: return {next};
  }
}

struct Frame {
  const LuaFunction *function = nullptr;
  int parent = -1;  // index of the enclosing function's frame; -1 for the top level
  Registers ever;   // what each register may hold at any point: what a closure made here sees in it
  std::size_t unconditional_end = 0;  // top level: instructions before the first branch
};

// Every function read at once, each along its own control flow; what crosses
// from one function to another (upvalues, globals) is what may be there at
// any time. Repeated until nothing grows.
class Analysis {
 public:
  explicit Analysis(const LuaFunction &main) { add_frame(main, -1); }

  ChunkReach run() {
    for (int round = 0; round < kLongestSettling && !doubt_; ++round) {
      changed_ = false;
      for (std::size_t f = 0; f < frames_.size() && !doubt_; ++f) evaluate(frames_[f]);
      if (!changed_) return doubt_ ? ChunkReach{true, true} : ChunkReach{keeps_, files_};
    }
    return ChunkReach{true, true};
  }

 private:
  void add_frame(const LuaFunction &function, int parent) {
    Frame frame;
    frame.function = &function;
    frame.parent = parent;
    frame.ever.resize(std::max(1u, function.stack_size));
    if (parent < 0) {
      while (frame.unconditional_end < function.code.size() && !branches(op(function.code[frame.unconditional_end])))
        ++frame.unconditional_end;
    }
    frames_.push_back(std::move(frame));
    const int self = static_cast<int>(frames_.size()) - 1;
    for (const LuaFunction &inner : function.nested) add_frame(inner, self);
  }

  static bool top_level(const Frame &frame) { return frame.parent < 0; }

  const std::optional<std::string> &constant(const Frame &frame, unsigned index) const {
    static const std::optional<std::string> none;
    const auto &constants = frame.function->constants;
    return index < constants.size() ? constants[index] : none;
  }

  unsigned upvalue(const Frame &frame, unsigned index) const {
    if (top_level(frame)) return index == 0 ? kEnv : kCapable;
    const auto &upvalues = frame.function->upvalues;
    if (index >= upvalues.size()) return kCapable;
    const Frame &parent = frames_[static_cast<std::size_t>(frame.parent)];
    if (!upvalues[index].in_stack) return upvalue(parent, upvalues[index].index);
    if (upvalues[index].index >= parent.ever.size()) return kCapable;
    return kept_beyond_call(parent.ever[upvalues[index].index].kinds);
  }

  unsigned global(const std::string &name) {
    files_ = files_ || reaches_files_by_name(name);
    auto found = assigned_.find(name);
    const unsigned set = found != assigned_.end() ? found->second : 0;
    return set | (surely_assigned_.count(name) != 0 ? 0u : builtin_kinds(name));
  }

  // The kinds that reading the key (a name, or nothing for any other key) from a table of `kinds` may give.
  unsigned index(unsigned kinds, const std::optional<std::string> &name) {
    unsigned out = 0;
    if (kinds & kEnv) {
      if (name) {
        out |= global(*name);
      } else {
        files_ = true;
        out |= kCapable;
      }
    }
    if (kinds & kStringLib) out |= kClean;
    if (kinds & kTableLib) out |= name && (*name == "concat" || *name == "unpack" || *name == "pack") ? kClean : kCapable;
    if (kinds & kMathLib) out |= name && *name != "random" && *name != "randomseed" ? kClean : kCapable;
    if (kinds & (kClean | kFresh | kKey)) out |= kClean;
    if (kinds & kCapable) out |= kCapable;
    return out;
  }

  // The name a key register holds; nothing for any other key.
  std::optional<std::string> name_in(const Frame &frame, const Value &key) const {
    if (key.kinds != kKey || key.key < 0) return std::nullopt;
    return constant(frame, static_cast<unsigned>(key.key));
  }

  // A value of `value` kinds written under the key into a table of `table` kinds.
  void store(const Frame &frame, std::size_t at, unsigned table, const std::optional<std::string> &name,
             unsigned value) {
    if (!top_level(frame)) {
      if ((table & ~kFresh) != 0 || (value & kDangerous) != 0) keeps_ = true;
      return;
    }
    if ((table & (kStringLib | kTableLib | kMathLib | kCapable)) != 0) doubt_ = true;
    if ((table & (kClean | kFresh | kKey)) != 0 && (value & kDangerous) != 0) doubt_ = true;
    if ((table & kEnv) == 0) return;
    if (!name) {
      doubt_ = true;
      return;
    }
    files_ = files_ || reaches_files_by_name(*name);
    unsigned &kinds = assigned_[*name];
    const unsigned before = kinds;
    kinds |= kept_beyond_call(value);
    if (kinds != before) changed_ = true;
    if (at < frame.unconditional_end && surely_assigned_.insert(*name).second) changed_ = true;
  }

  void evaluate(Frame &frame) {
    const auto &code = frame.function->code;
    const std::size_t width = frame.ever.size();
    if (code.size() * width > kMostRegisterCells) {
      doubt_ = true;
      return;
    }
    std::vector<std::optional<Registers>> before(code.size());
    if (code.empty()) return;
    before[0] = Registers(width);
    std::vector<std::size_t> work{0};
    while (!work.empty() && !doubt_) {
      if (++steps_ > kMostSteps) {
        doubt_ = true;
        break;
      }
      const std::size_t at = work.back();
      work.pop_back();
      Registers registers = *before[at];
      step(frame, at, registers);
      for (std::size_t r = 0; r < width; ++r) {
        if (frame.ever[r].join(registers[r])) changed_ = true;
      }
      for (const long to : successors(code, at)) {
        if (to < 0 || static_cast<std::size_t>(to) >= code.size()) continue;
        auto &target = before[static_cast<std::size_t>(to)];
        bool grew = false;
        if (!target) {
          target = registers;
          grew = true;
        } else {
          for (std::size_t r = 0; r < width; ++r) grew = (*target)[r].join(registers[r]) || grew;
        }
        if (grew) work.push_back(static_cast<std::size_t>(to));
      }
    }
  }

  // Carries out one instruction on the registers, noting what it does beyond them.
  void step(const Frame &frame, std::size_t at, Registers &regs) {
    const std::uint32_t i = frame.function->code[at];
    const unsigned a = arg_a(i), b = arg_b(i), c = arg_c(i);
    const unsigned top = static_cast<unsigned>(regs.size()) - 1;
    auto get = [&](unsigned r) { return r < regs.size() ? regs[r] : Value{kCapable, Value::kNoKey}; };
    auto set = [&](unsigned r, unsigned kinds, int key = Value::kNoKey) {
      if (r >= regs.size()) {
        doubt_ = true;
        return;
      }
      regs[r] = Value{kinds, key};
      if (!top_level(frame) && (kinds & kCapable) != 0) keeps_ = true;
    };
    auto join_into = [&](unsigned target, unsigned source) {
      Value both = get(target);
      both.join(get(source));
      set(target, both.kinds, both.key);
    };
    auto set_range = [&](unsigned first, unsigned last, unsigned kinds) {
      for (unsigned r = first; r <= last && r <= top; ++r) set(r, kinds);
    };
    auto written = [&] { return arg_k(i) ? unsigned{kClean} : get(c).kinds; };
    auto call = [&](unsigned first, unsigned last_argument, unsigned first_result, unsigned last_result) {
      unsigned arguments = 0;
      for (unsigned r = first + 1; r <= last_argument && r <= top; ++r) arguments |= get(r).kinds;
      const unsigned all = get(first).kinds | arguments;
      set_range(first_result, last_result, kClean | (arguments & kFresh) | ((all & kDangerous) != 0 ? kCapable : 0u));
    };
    auto load_constant = [&](unsigned index) {
      if (constant(frame, index)) set(a, kKey, static_cast<int>(index));
      else set(a, kClean);
    };
    switch (op(i)) {
      case kMove: set(a, get(b).kinds, get(b).key); break;
      case kLoadI: case kLoadF: case kLoadFalse: case kLFalseSkip: case kLoadTrue: set(a, kClean); break;
      case kLoadK: load_constant(arg_bx(i)); break;
      case kLoadKX: {
        const auto &code = frame.function->code;
        if (at + 1 < code.size() && op(code[at + 1]) == kExtraArg) load_constant(arg_ax(code[at + 1]));
        else doubt_ = true;
        break;
      }
      case kLoadNil: set_range(a, a + b, kClean); break;
      case kGetUpval: set(a, upvalue(frame, b)); break;
      case kSetUpval:
        if (top_level(frame)) doubt_ = true;
        else keeps_ = true;
        break;
      case kGetTabUp: set(a, index(upvalue(frame, b), constant(frame, c))); break;
      case kGetTable: set(a, index(get(b).kinds, name_in(frame, get(c)))); break;
      case kGetI: set(a, index(get(b).kinds, std::nullopt)); break;
      case kGetField: set(a, index(get(b).kinds, constant(frame, c))); break;
      case kSetTabUp: store(frame, at, upvalue(frame, a), constant(frame, b), written()); break;
      case kSetTable: store(frame, at, get(a).kinds, name_in(frame, get(b)), written()); break;
      case kSetI: store(frame, at, get(a).kinds, std::nullopt, written()); break;
      case kSetField: store(frame, at, get(a).kinds, constant(frame, b), written()); break;
      case kNewTable: set(a, kFresh); break;
      case kSelf: {
        const Value object = get(b);
        const unsigned method = index(object.kinds, arg_k(i) ? constant(frame, c) : name_in(frame, get(c)));
        set(a + 1, object.kinds, object.key);
        set(a, method);
        break;
      }
      case kAddI: case kAddK: case kSubK: case kMulK: case kModK: case kPowK: case kDivK: case kIDivK: case kBAndK:
      case kBOrK: case kBXorK: case kShrI: case kShlI: case kAdd: case kSub: case kMul: case kMod: case kPow:
      case kDiv: case kIDiv: case kBAnd: case kBOr: case kBXor: case kShl: case kShr: case kUnm: case kBNot:
      case kNot: case kLen: case kConcat: set(a, kClean); break;
      case kMMBin: case kMMBinI: case kMMBinK: case kClose: case kTbc: case kJmp: case kEq: case kLt: case kLe:
      case kEqK: case kEqI: case kLtI: case kLeI: case kGtI: case kGeI: case kTest: case kReturn: case kReturn0:
      case kReturn1: case kTForPrep: case kVarargPrep: case kExtraArg: break;
      case kTestSet: join_into(a, b); break;  // the copy is made on one of the two ways only
      case kCall: call(a, b == 0 ? top : a + b - 1, a, c == 0 ? top : a + c - 2); break;
      case kTailCall: call(a, b == 0 ? top : a + b - 1, a, a); break;
      case kForLoop: case kForPrep: set_range(a, a + 3, kClean); break;
      case kTForCall: call(a, a + 2, a + 4, a + 3 + c); break;
      case kTForLoop: join_into(a + 2, a + 4); break;  // made only when the loop goes on
      case kSetList: {
        unsigned values = 0;
        for (unsigned r = a + 1; r <= (b == 0 ? top : a + b) && r <= top; ++r) values |= get(r).kinds;
        store(frame, at, get(a).kinds, std::nullopt, values);
        break;
      }
      case kClosure:
        if (arg_bx(i) >= frame.function->nested.size()) doubt_ = true;
        set(a, kClean);
        break;
      case kVararg: set_range(a, c == 0 ? top : a + c - 2, kClean); break;
      default: doubt_ = true;
    }
  }

  std::vector<Frame> frames_;
  std::map<std::string, unsigned> assigned_;  // globals the top level writes, with what
  std::set<std::string> surely_assigned_;     // written before the top level can branch
  std::size_t steps_ = 0;
  bool changed_ = false;
  bool doubt_ = false;
  bool keeps_ = false;
  bool files_ = false;
};

}  // namespace

std::optional<ChunkReach> chunk_reach(std::string_view source) {
  const std::optional<LuaFunction> main = compile_chunk(source);
  if (!main) return std::nullopt;
  return Analysis(*main).run();
}

std::optional<bool> chunk_functions_keep_state(std::string_view source) {
  const std::optional<ChunkReach> reach = chunk_reach(source);
  if (!reach) return std::nullopt;
  return reach->keeps_state;
}

}  // namespace sorvane::tintara
