/*
 * Scans the code once from left to right and collects its tokens as strings of their own. An
 * interpreter line is taken first; after that step() looks at the byte at at_ and hands over to
 * the method for that kind of text. These methods share at_ and tokens_: each reads from at_, adds
 * at most one token and leaves at_ behind what it consumed. Every step must move at_ forward, or
 * the loop in run() would not end.
 */
#include "tintara/detector/tokenizer.hpp"

#include "tintara/detector/interpreter.hpp"

#include <array>

namespace sorvane::tintara::detector {
namespace {

// Bytes from 0x80 count as letters, which keeps UTF-8 characters whole inside words. The parameter
// is unsigned because a plain char may be negative there.
bool is_word_start(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool is_word(unsigned char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_punctuation(unsigned char c) { return c > ' ' && c < 0x7f && !is_word(c) && c != '"' && c != '\''; }

struct BlockComment {
  std::string_view open;
  std::string_view close;
};
constexpr std::array<BlockComment, 7> kBlockComments{{
    {"/**", "*/"}, {"/*", "*/"}, {"<!--", "-->"}, {"{-", "-}"}, {"(*", "*)"}, {"\"\"\"", "\"\"\""}, {"'''", "'''"},
}};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view code) : code_(code.substr(0, kTokenizedBytes)) {}

  // Moves the tokens out, so a Tokenizer serves for one run.
  std::vector<std::string> run() {
    shebang();
    while (at_ < code_.size()) step();
    return std::move(tokens_);
  }

 private:
  bool starts(std::string_view text) const { return code_.substr(at_, text.size()) == text; }
  // Past the end this gives '\0', so callers can look ahead without a bounds check.
  unsigned char peek(std::size_t ahead = 0) const { return at_ + ahead < code_.size() ? code_[at_ + ahead] : '\0'; }

  bool at_line_start() const {
    for (std::size_t back = at_; back > 0; --back) {
      const char c = code_[back - 1];
      if (c == '\n') return true;
      if (c != ' ' && c != '\t') return false;
    }
    return true;
  }

  void skip_line() {
    while (at_ < code_.size() && code_[at_] != '\n') ++at_;
  }

  void shebang() {
    // Called before the scan, so only a "#!" at the very first byte counts.
    if (!starts("#!")) return;
    tokens_.push_back("SHEBANG#!" + interpreter_of(code_));
    const std::size_t end = code_.find('\n');
    at_ = end == std::string_view::npos ? code_.size() : end;
  }

  bool block_comment() {
    for (const auto &comment : kBlockComments) {
      if (!starts(comment.open)) continue;
      tokens_.push_back("COMMENT" + std::string(comment.open));
      // The search starts behind the opening marker, or a triple quote would close itself. An
      // unclosed comment runs to the end of the code.
      const auto close = code_.find(comment.close, at_ + comment.open.size());
      at_ = close == std::string_view::npos ? code_.size() : close + comment.close.size();
      return true;
    }
    return false;
  }

  // Some markers need context to be comments. "#define" and "#{" are refused, and "--" needs a
  // blank or the end after it, so "i--;" stays code. "%", ";" and the double quote count only as
  // the first thing on a line, since elsewhere they are ordinary code.
  bool line_comment() {
    std::string_view marker;
    const bool line_start = at_line_start();
    if (starts("//")) marker = "//";
    else if (peek() == '#' && !is_word_start(peek(1)) && peek(1) != '!' && peek(1) != '{') marker = "#";
    else if (starts("--") && (is_space(peek(2)) || peek(2) == '\0')) marker = "--";
    else if (line_start && peek() == '%') marker = "%";
    else if (line_start && peek() == ';') marker = ";";
    else if (line_start && peek() == '"' && peek(1) == ' ' ) marker = "\"";
    if (marker.empty()) return false;
    tokens_.push_back("COMMENT" + std::string(marker));
    skip_line();
    return true;
  }

  void string_literal() {
    const char quote = code_[at_];
    std::size_t end = at_ + 1;
    while (end < code_.size() && code_[end] != quote && code_[end] != '\n') {
      // A backslash takes the next byte with it, so an escaped quote does not close the string.
      // This can carry end past the code's size, hence the bounds check below.
      end += code_[end] == '\\' ? 2 : 1;
    }
    // An unclosed quote on its line is only a quote character.
    at_ = end < code_.size() && code_[end] == quote ? end + 1 : at_ + 1;
  }

  // Bytes from start up to at_ are taken unchecked; that is how a leading "#" or "$" becomes part
  // of the word.
  void word(std::size_t start) {
    std::size_t end = at_;
    while (end < code_.size() && is_word(code_[end])) ++end;
    tokens_.emplace_back(code_.substr(start, end - start));
    at_ = end;
  }

  void number() {
    while (at_ < code_.size() && (is_word(code_[at_]) || code_[at_] == '.')) ++at_;
  }

  void punctuation() {
    const std::size_t start = at_;
    while (at_ < code_.size() && is_punctuation(code_[at_])) {
      // Ends the run where a comment begins: ");// x" gives ");" and then "COMMENT//".
      if (at_ > start && (starts("//") || starts("/*") || starts("<!--"))) break;
      ++at_;
    }
    if (at_ == start) {
      // A control character: no token, but the scan must move past it.
      ++at_;
      return;
    }
    tokens_.emplace_back(code_.substr(start, at_ - start));
  }

  // Comments are tried before quotes and punctuation, which would otherwise take their markers
  // apart. A sigil joins its word only when a step begins at it: "($x" gives "($" and "x".
  void step() {
    const unsigned char c = peek();
    if (is_space(c)) {
      ++at_;
    } else if (block_comment() || line_comment()) {
    } else if (c == '"' || c == '\'') {
      string_literal();
    } else if (is_digit(c)) {
      number();
    } else if (is_word_start(c)) {
      word(at_);
    } else if ((c == '#' || c == '.' || c == '$' || c == '@') && is_word_start(peek(1))) {
      // The samples keep "#define", ".value", "$this" and "@Override" whole.
      const std::size_t start = at_++;
      word(start);
    } else if (c == '$' && is_digit(peek(1))) {
      const std::size_t start = at_++;
      word(start);
    } else {
      punctuation();
    }
  }

  std::string_view code_;
  std::size_t at_ = 0;
  std::vector<std::string> tokens_;
};

}  // namespace

std::vector<std::string> tokenize(std::string_view code) { return Tokenizer(code).run(); }

}  // namespace sorvane::tintara::detector
