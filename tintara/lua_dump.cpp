/*
 * Compiles Lua source in a throwaway state, dumps the function without running it, and parses the
 * dump into a tree of LuaFunction values. A single Reader walks the bytes front to back, so the
 * read functions must consume the fields in exactly the order the dump holds them, including those
 * they discard. Failure is sticky: the first short or unknown field ends the reading, and the
 * result counts only if the reader is still ok at the end.
 */
#include "tintara/lua_dump.hpp"

#include "tintara/lua_owner.hpp"

#include <lua.hpp>

namespace sorvane::tintara {

namespace {

// The dump format read below is Lua 5.4's (lundump.c); its version byte is checked at run time too.
static_assert(LUA_VERSION_NUM == 504, "the dump reader and the opcode table are written for Lua 5.4");
constexpr unsigned char kVersion = 0x54;
// Bounds the recursion of read_function: depth 200 is still read, 201 fails the whole chunk.
constexpr int kDeepestNesting = 200;

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool ok() const { return ok_; }
  unsigned char byte() {
    if (at_ >= data_.size()) return fail();
    return static_cast<unsigned char>(data_[at_++]);
  }
  // The count is compared with what is left, not added to at_, so a huge count from the data
  // cannot overflow. This relies on at_ never passing the end.
  void skip(std::size_t count) {
    if (data_.size() - at_ < count) {
      fail();
      return;
    }
    at_ += count;
  }
  // Sizes are written seven bits at a time, most significant first; the last byte has its high bit set.
  std::size_t size() {
    // Example: the bytes 0x01 0x80 give (1 << 7) | 0 = 128. Ten bytes without a high bit fail.
    std::size_t value = 0;
    for (int guard = 0; ok_ && guard < 10; ++guard) {
      unsigned char b = byte();
      value = (value << 7) | (b & 0x7f);
      if (b & 0x80) return value;
    }
    return fail();
  }
  // The stored size is the length plus one: 0 means no string, 1 an empty one, 4 three characters.
  std::optional<std::string> string() {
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
    // The least significant byte comes first: 01 02 00 00 gives 0x201.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return value;
  }
  // Moving to the end makes each later byte() fail too. The 0 serves as the result of the byte or
  // size being read.
  unsigned char fail() {
    ok_ = false;
    at_ = data_.size();
    return 0;
  }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void read_constants(Reader &in, LuaFunction &function) {
  const std::size_t count = in.size();
  for (std::size_t i = 0; i < count && in.ok(); ++i) {
    switch (in.byte()) {
      case 3:   // integer
      case 19:  // float
        in.skip(8);
        // An empty slot keeps the positions right, since instructions name constants by index.
        function.constants.emplace_back();
        break;
      case 4:   // short string
      case 20:  // long string
        function.constants.push_back(in.string());
        break;
      case 0:   // nil
      case 1:   // false
      case 17:  // true
        function.constants.emplace_back();
        break;
      default: in.fail();
    }
  }
}

void read_upvalues(Reader &in, LuaFunction &function) {
  const std::size_t count = in.size();
  for (std::size_t i = 0; i < count && in.ok(); ++i) {
    LuaUpvalue upvalue;
    upvalue.in_stack = in.byte() != 0;
    upvalue.index = in.byte();
    in.byte();  // kind
    function.upvalues.push_back(upvalue);
  }
}

void skip_debug(Reader &in) {
  // Lua is asked for a stripped dump, so these counts are normally zero, but they must still be
  // consumed to reach the next function.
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

void read_function(Reader &in, LuaFunction &function, int depth) {
  if (depth > kDeepestNesting) {
    in.fail();
    return;
  }
  in.string();  // source
  in.size();    // first line
  in.size();    // last line
  function.parameters = in.byte();
  in.byte();  // vararg flag
  function.stack_size = in.byte();
  const std::size_t instructions = in.size();
  for (std::size_t i = 0; i < instructions && in.ok(); ++i) function.code.push_back(in.instruction());
  read_constants(in, function);
  read_upvalues(in, function);
  const std::size_t nested = in.size();
  for (std::size_t i = 0; i < nested && in.ok(); ++i) {
    function.nested.emplace_back();
    // The reference stays valid during the call, which adds only to the child's own nested list.
    read_function(in, function.nested.back(), depth + 1);
  }
  skip_debug(in);
}

bool read_chunk(std::string_view dump, LuaFunction &main) {
  Reader in(dump);
  if (dump.substr(0, 4) != LUA_SIGNATURE) return false;
  in.skip(4);
  if (in.byte() != kVersion) return false;
  in.skip(1 + 6);  // format, check bytes
  if (in.byte() != 4 || in.byte() != 8 || in.byte() != 8) return false;  // instruction, integer, number sizes
  in.skip(8 + 8 + 1);  // check integer, check number, upvalue count
  read_function(in, main, 0);
  return in.ok();
}

// Lua hands over the dump in pieces; returning 0 asks for the next one.
int collect_dump(lua_State *, const void *data, std::size_t size, void *sink) {
  static_cast<std::string *>(sink)->append(static_cast<const char *>(data), size);
  return 0;
}

}  // namespace

std::optional<LuaFunction> compile_chunk(std::string_view source) {
  LuaStateOwner state(luaL_newstate());
  if (!state) return std::nullopt;
  if (luaL_loadbufferx(state.get(), source.data(), source.size(), "=definition", "t") != LUA_OK) return std::nullopt;
  std::string dump;
  if (lua_dump(state.get(), collect_dump, &dump, 1) != 0) return std::nullopt;
  LuaFunction main;
  if (!read_chunk(dump, main)) return std::nullopt;
  return main;
}

}  // namespace sorvane::tintara
