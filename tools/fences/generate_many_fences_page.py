#!/usr/bin/env python3
"""Writes a Markdown page of many code fences in many languages: samples that
end inside a string, a comment, a here-document or an embedded language, so
that a definition which carries state from one fragment into the next shows
it in the fences after them; repeated blocks, tabs, long lines, fences in
lists and quotes, unlabelled and unknown-language blocks.

Usage: generate_many_fences_page.py > tests/sorvane_cli/fixtures/many_fences.md
"""

SAMPLES = [
    ("c", '#include <stdio.h>\n/* a comment that goes on\nint main(void) { return 0; }\n'),
    ("c", 'int main(void) {\n\tprintf("%d\\n", 42);\n\treturn 0;\n}\n'),
    ("C++", 'template <typename T> struct Box { T value; };\nauto s = R"(raw\n'),
    ("cpp", 'std::vector<int> v{1, 2, 3}; // trailing comment\n'),
    ("python", 'def f(x):\n    """an unterminated docstring\n    return x\n'),
    ("python", 'print("%d items" % len(items))\n'),
    ("js", 'const re = /ab+c/g; // regex\nlet s = `template ${re}\n'),
    ("javascript", 'function add(a, b) { return a + b; }\n'),
    ("ts", 'interface Point { x: number; y: number }\n'),
    ("bash", 'cat <<EOF\nhello $USER\n'),
    ("bash", 'echo "done" # comment\nls -la | grep foo\n'),
    ("sh", 'if [ -f x ]; then echo "y"; fi\n'),
    ("console", '$ make && sudo make install\n'),
    ("html", '<script>\n// a comment that swallows </script>\n<p>after</p>\n'),
    ("html", '<div class="a">text &amp; more</div>\n<style>p { color: red; }\n'),
    ("svg", '<svg xmlns="http://www.w3.org/2000/svg"><style>rect { fill: red }\n'),
    ("svg", '<svg><rect width="10" height="10"/></svg>\n'),
    ("xml", '<?xml version="1.0"?>\n<root><!-- open comment\n'),
    ("css", 'body { margin: 0; /* open\n'),
    ("css", 'a:hover { color: #123456; }\n'),
    ("json", '{"key": [1, 2, 3], "open": "str\n'),
    ("yaml", 'key: value\nlist:\n  - "a\n'),
    ("ruby", 'text = <<~HEREDOC\n  inside\n'),
    ("ruby", 'puts "hello #{name}"\n'),
    ("perl", 'my $s = q{open\nprint "x";\n'),
    ("perl", 'my @a = qw(a b c);\nprint "$a[0]\\n";\n'),
    ("php", '<?php echo "hi"; /* open\n'),
    ("php", '<?php $x = [1, 2]; ?>\n'),
    ("go", 'package main\nfunc main() { s := `raw\n'),
    ("rust", 'fn main() { let s = r#"raw\n'),
    ("java", 'class A { String s = "x"; /* open\n'),
    ("lua", 'local s = [[long string\n'),
    ("sql", "SELECT * FROM t WHERE a = 'open\n"),
    ("tex", '\\begin{document}\n$x^2 + \\verb|open\n'),
    ("diff", '--- a/x\n+++ b/x\n@@ -1 +1 @@\n-old\n+new\n'),
    ("makefile", 'all:\n\t$(CC) -o $@ $^\n'),
    ("dockerfile", 'FROM debian:12\nRUN apt-get update\n'),
    ("markdown", '# Title\n\n*open emphasis\n'),
    ("asp", '<% Response.Write("x") \n'),
    ("jsp", '<%@ page import="java.util.*" %>\n<% out.println("x"); \n'),
    ("coffee", 'square = (x) -> x * x\nre = ///open\n'),
    ("pas", 'begin\n  asm mov ax, 1\n'),
    ("text", 'plain text with <angle> & ampersand\n'),
    ("{r, echo=FALSE}", 'x <- c(1, 2, 3)\n'),
    ("nosuchlang", 'some code in an unknown language\n'),
    ("", '#!/usr/bin/env python3\nprint("shebang decides")\n'),
    ("", 'no language at all\n'),
    ("", ''),
    ("python", 'x = "' + 'a' * 150 + '"\n'),
]


def fence(info, code):
    ticks = "````" if "```" in code else "```"
    return f"{ticks}{info}\n{code}{ticks}\n"


def main():
    parts = ["# Many fences\n"]
    for round_number in range(4):
        parts.append(f"\n## Round {round_number + 1}\n")
        for info, code in SAMPLES:
            parts.append("\n" + fence(info, code))
    parts.append("\n## Nested\n\n- a list item\n\n  ```bash\n  cat <<END\n  inside a list\n  ```\n\n")
    parts.append("> a quote\n>\n> ```html\n> <script>// </script>\n> ```\n\n")
    parts.append("    indented code block\n    with two lines\n")
    print("".join(parts), end="")


if __name__ == "__main__":
    main()
