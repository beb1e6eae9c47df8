/*
 * Decides whether the functions in a piece of Lua source may carry state between calls, without
 * running it. The source is compiled and dumped, Reader turns the dump into a tree of Function
 * records, and keeps_state searches the functions for stores and for reads of globals it does not
 * know. Fields have to be read or skipped in exact dump order, as one wrong step shifts the rest.
 * An empty answer means that no verdict was reached.
 */
#include "tintara/lua_bytecode.hpp"

#include "tintara/lua_owner.hpp"

#include <lua.hpp>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace sorvane::tintara {

namespace {

// Opcodes of Lua 5.4 (lopcodes.h), the ones that matter here.
enum Opcode : unsigned {
  kSetUpval = 10,
  kGetTabUp = 11,
  kSetTabUp = 15,
  kSetTable = 16,
  kSetI = 17,
  kSetField = 18,
};

// Opcode numbers and dump layout depend on the Lua version, so read_chunk refuses a dump with
// another version byte.
constexpr unsigned char kVersion = 0x54;

struct Function {
  std::vector<std::uint32_t> code;
  std::vector<std::optional<std::string>> constants;  // string constants only
  std::vector<Function> nested;
};

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool ok() const { return ok_; }
  unsigned char byte() {
    if (at_ >= data_.size()) return fail();
    return static_cast<unsigned char>(data_[at_++]);
  }
  void skip(std::size_t count) {
    if (data_.size() - at_ < count) {
      fail();
      return;
    }
    at_ += count;
  }
  // Sizes are written seven bits at a time, most significant first; the last byte has its high bit set.
  std::size_t size() {
    std::size_t value = 0;
    // 300 is written as 0x02, 0xAC: first 2, then 2 * 128 + 44 = 300, and the high bit of 0xAC
    // ends the number. Ten bytes without such an end count as a failure.
    for (int guard = 0; ok_ && guard < 10; ++guard) {
      unsigned char b = byte();
      value = (value << 7) | (b & 0x7f);
      if (b & 0x80) return value;
    }
    return fail();
  }
  std::optional<std::string> string() {
    // The stored length is one more than the text's: 0 means no string, 1 an empty one, and 4 is
    // followed by three bytes.
    std::size_t length = size();
    if (length == 0) return std::nullopt;
    if (data_.size() - at_ < length - 1) {
      fail();
      return std::nullopt;
    }
    std::string text(data_.substr(at_, length - 1));
    at_ += length - 1;
    return text;
  }
  std::uint32_t instruction() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return value;
  }

 private:
  // Moves to the end of the data, so that reads after a failure fail too and read_chunk can test
  // ok once at its end.
  unsigned char fail() {
    ok_ = false;
    at_ = data_.size();
    return 0;
  }
  std::string_view data_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void read_function(Reader &in, Function &function, int depth);

void read_constants(Reader &in, Function &function) {
  const std::size_t count = in.size();
  for (std::size_t i = 0; i < count && in.ok(); ++i) {
    switch (in.byte()) {
      case 3:   // integer
      case 19:  // float
        in.skip(8);
        // An empty slot keeps the later constants at the index the instructions use.
        function.constants.emplace_back();
        break;
      case 4:   // short string
      case 20:  // long string
        function.constants.push_back(in.string());
        break;
      default:  // nil, false, true
        function.constants.emplace_back();
    }
  }
}

// Nothing here is kept, but more of the enclosing function may follow directly, so exactly these
// bytes have to be passed.
void skip_debug(Reader &in) {
  in.skip(in.size());  // line info
  for (std::size_t i = in.size(); i > 0 && in.ok(); --i) {
    in.size();
    in.size();
  }
  for (std::size_t i = in.size(); i > 0 && in.ok(); --i) {
    in.string();
    in.size();
    in.size();
  }
  for (std::size_t i = in.size(); i > 0 && in.ok(); --i) in.string();
}

void read_function(Reader &in, Function &function, int depth) {
  if (depth > 200) {
    // No data has that many bytes left, so this skip fails the reader and the whole dump is
    // rejected.
    in.skip(static_cast<std::size_t>(-1));
    return;
  }
  in.string();  // source
  in.size();    // first line
  in.size();    // last line
  in.skip(3);   // parameters, vararg flag, stack size
  const std::size_t instructions = in.size();
  for (std::size_t i = 0; i < instructions && in.ok(); ++i) function.code.push_back(in.instruction());
  read_constants(in, function);
  in.skip(3 * in.size());  // upvalue descriptions
  const std::size_t nested = in.size();
  for (std::size_t i = 0; i < nested && in.ok(); ++i) {
    function.nested.emplace_back();
    read_function(in, function.nested.back(), depth + 1);
  }
  skip_debug(in);
}

bool read_chunk(std::string_view dump, Function &main) {
  Reader in(dump);
  if (dump.substr(0, 4) != LUA_SIGNATURE) return false;
  in.skip(4);
  if (in.byte() != kVersion) return false;
  in.skip(1 + 6);  // format, check bytes
  // The four-byte instructions and the eight-byte skip over numeric constants rely on these sizes.
  if (in.byte() != 4 || in.byte() != 8 || in.byte() != 8) return false;  // instruction, integer, number sizes
  in.skip(8 + 8 + 1);  // check integer, check number, upvalue count
  read_function(in, main, 0);
  return in.ok();
}

unsigned opcode(std::uint32_t instruction) { return instruction & 0x7f; }
unsigned argument_b(std::uint32_t instruction) { return (instruction >> 16) & 0xff; }
unsigned argument_c(std::uint32_t instruction) { return (instruction >> 24) & 0xff; }

const std::optional<std::string> &constant(const Function &function, unsigned index) {
  static const std::optional<std::string> none;
  return index < function.constants.size() ? function.constants[index] : none;
}

// The globals the top level assigns.
std::set<std::string> defined_globals(const Function &main) {
  // The only upvalue of a main chunk is the table of globals, so kSetTabUp here stores a global,
  // and B gives the constant that names it.
  std::set<std::string> names;
  for (std::uint32_t instruction : main.code) {
    if (opcode(instruction) != kSetTabUp) continue;
    if (const auto &name = constant(main, argument_b(instruction))) names.insert(*name);
  }
  return names;
}

// Reading a global set at the top level is harmless because a function that changes it is found by
// its own store. os is not listed, so a function that calls os.time counts as keeping state.
bool harmless_global(const std::string &name, const std::set<std::string> &defined) {
  static const std::set<std::string> pure{"string", "math",  "tonumber", "tostring", "type",  "pairs",
                                          "ipairs", "select", "error",   "assert",   "pcall", "next"};
  return name.starts_with("HL_") || pure.count(name) != 0 || defined.count(name) != 0;
}

// Errs towards true: a store into a table the function has just made counts as well, since the
// opcode does not tell whose table it is.
bool keeps_state(const Function &function, const std::set<std::string> &defined) {
  for (std::uint32_t instruction : function.code) {
    switch (opcode(instruction)) {
      case kSetUpval:
      case kSetTabUp:
      case kSetTable:
      case kSetI:
      case kSetField: return true;
      case kGetTabUp: {
        const auto &name = constant(function, argument_c(instruction));
        if (!name || !harmless_global(*name, defined)) return true;
        break;
      }
      default: break;
    }
  }
  for (const Function &inner : function.nested) {
    if (keeps_state(inner, defined)) return true;
  }
  return false;
}

int collect_dump(lua_State *, const void *data, std::size_t size, void *sink) {
  static_cast<std::string *>(sink)->append(static_cast<const char *>(data), size);
  return 0;
}

}  // namespace

std::optional<bool> chunk_functions_keep_state(std::string_view source) {
  LuaStateOwner state(luaL_newstate());
  if (!state) return std::nullopt;
  // Mode "t" takes source text only and refuses precompiled chunks; loading compiles the code
  // without running it.
  if (luaL_loadbufferx(state.get(), source.data(), source.size(), "=definition", "t") != LUA_OK) return std::nullopt;
  std::string dump;
  if (lua_dump(state.get(), collect_dump, &dump, 1) != 0) return std::nullopt;
  Function main;
  if (!read_chunk(dump, main)) return std::nullopt;
  const std::set<std::string> defined = defined_globals(main);
  // Only functions are judged here; the globals that the top level stores go into defined instead.
  for (const Function &function : main.nested) {
    if (keeps_state(function, defined)) return true;
  }
  return false;
}

}  // namespace sorvane::tintara
