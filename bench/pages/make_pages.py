"""Benchmark documents with code fences, made the same way on every run."""

# Languages as documents name them, with a small sample of each.
SAMPLES = [
    ("bash", 'if [ -f "$config" ]; then\n  echo "using $config"\nfi\nmake -j"$(nproc)" && sudo make install\n'),
    ("c", '#include <stdio.h>\n\nint main(int argc, char **argv) {\n  printf("%d arguments\\n", argc);\n  return 0;\n}\n'),
    ("cpp", 'std::vector<std::string> names{"a", "b"};\nfor (const auto &name : names) std::cout << name << "\\n";\n'),
    ("python", 'def parse(path):\n    with open(path) as f:\n        return [line.strip() for line in f if line]\n'),
    ("js", 'const items = await fetch(url).then((r) => r.json());\nconsole.log(`${items.length} items`);\n'),
    ("ts", 'interface Options { verbose: boolean; depth?: number }\nexport function run(o: Options): void {}\n'),
    ("go", 'func main() {\n\tfor i := 0; i < 3; i++ {\n\t\tfmt.Println("hello", i)\n\t}\n}\n'),
    ("rust", 'fn main() {\n    let v: Vec<u32> = (1..10).filter(|x| x % 2 == 0).collect();\n    println!("{:?}", v);\n}\n'),
    ("java", 'public class Main {\n  public static void main(String[] args) {\n    System.out.println("hi");\n  }\n}\n'),
    ("ruby", 'class Greeter\n  def greet(name) = puts "Hello, #{name}!"\nend\n'),
    ("php", '<?php\n$items = array_map(fn($x) => $x * 2, [1, 2, 3]);\necho implode(", ", $items);\n'),
    ("html", '<!doctype html>\n<html>\n  <body><p class="note">Hello &amp; welcome</p></body>\n</html>\n'),
    ("css", '.note {\n  color: #336699;\n  margin: 0 auto; /* centred */\n}\n'),
    ("json", '{\n  "name": "example",\n  "version": "1.2.3",\n  "dependencies": {"left-pad": "^1.3.0"}\n}\n'),
    ("yaml", 'name: build\non: [push]\njobs:\n  test:\n    runs-on: ubuntu-latest\n'),
    ("sql", "SELECT name, count(*) FROM users WHERE active = 1 GROUP BY name ORDER BY 2 DESC;\n"),
    ("lua", 'local function sum(t)\n  local s = 0\n  for _, v in ipairs(t) do s = s + v end\n  return s\nend\n'),
    ("perl", 'my %seen;\nwhile (my $line = <STDIN>) { print $line unless $seen{$line}++; }\n'),
    ("sh", 'for f in *.txt; do\n  wc -l "$f"\ndone\n'),
    ("xml", '<?xml version="1.0"?>\n<config>\n  <entry key="a">1</entry>\n</config>\n'),
    ("diff", '--- a/main.c\n+++ b/main.c\n@@ -1,3 +1,3 @@\n-int x = 1;\n+int x = 2;\n'),
    ("makefile", 'CFLAGS = -O2 -Wall\n\nall: main\n\nmain: main.o util.o\n\t$(CC) -o $@ $^\n'),
    ("dockerfile", 'FROM debian:12\nRUN apt-get update && apt-get install -y build-essential\nCOPY . /src\n'),
    ("kotlin", 'fun main() {\n    val names = listOf("a", "b")\n    names.forEach { println(it) }\n}\n'),
    ("swift", 'struct Point { var x: Double; var y: Double }\nlet p = Point(x: 1, y: 2)\nprint(p)\n'),
]

README_LANGUAGES = ["bash", "bash", "bash", "python", "js", "json", "yaml", "c", "go", "rust", "bash", "python",
                    "js", "json", "sh", "dockerfile", "bash", "yaml", "makefile", "diff", "python", "ts", "bash",
                    "json", "html", "css", "bash", "sql", "python", "js", "cpp", "bash"]
README_FENCES = len(README_LANGUAGES)

PROSE = ("This section explains how the project is configured and run. The options are read from the "
         "configuration file first and from the command line after it, so that a command-line option "
         "always wins; see the table below for every option and its default value. ")


def sample(language):
    return dict(SAMPLES)[language]


def fence(language, code):
    return f"```{language}\n{code}```\n"


def readme_page():
    """A README-sized page (about 30 KB) with the fences READMEs tend to have."""
    parts = ["# Example project\n\n", PROSE * 3, "\n\n"]
    for n, language in enumerate(README_LANGUAGES):
        parts.append(f"## Step {n + 1}\n\n{PROSE * 3}\n\n- first point with `inline code`\n- second point\n\n")
        parts.append(fence(language, sample(language)) + "\n")
        if n % 8 == 0:
            parts.append("| option | default | meaning |\n|---|---|---|\n| `-v` | off | verbose |\n| `-o` | - | output |\n\n")
    return "".join(parts)


def many_languages_page(fences, languages):
    chosen = SAMPLES[:languages]
    parts = ["# Many languages\n\n"]
    for n in range(fences):
        language, code = chosen[n % len(chosen)]
        parts.append(f"Example {n + 1}:\n\n" + fence(language, code) + "\n")
    return "".join(parts)


# Definitions with nested sections (html, svg) and state (a here-document in bash), with xml beside them.
NESTED_SAMPLES = [
    ("html", '<!doctype html>\n<html>\n<head><style>p { color: red; }</style>\n'
             '<script>const n = 3; console.log(`n=${n}`);</script></head>\n<body><p>Hi @N</p></body>\n</html>\n'),
    ("svg", '<svg xmlns="http://www.w3.org/2000/svg" width="@N" height="10">\n'
            '  <style>rect { fill: #369; }</style>\n  <rect x="0" y="0" width="10" height="10"/>\n</svg>\n'),
    ("xml", '<?xml version="1.0"?>\n<config>\n  <entry key="a">1</entry>\n  <!-- note @N -->\n</config>\n'),
    ("bash", 'cat > "$HOME/.config/app.conf" <<EOF\nname=$USER-@N\npath=$(pwd)\nEOF\nchmod 600 "$HOME/.config/app.conf"\n'),
]


def nested_fences_page(fences):
    """Fences of html, svg, xml and bash here-documents in turn, each with a number of its own (no two alike)."""
    parts = ["# Configuration files\n\n"]
    for n in range(fences):
        language, code = NESTED_SAMPLES[n % len(NESTED_SAMPLES)]
        parts.append(f"Example {n + 1}:\n\n" + fence(language, code.replace("@N", str(n + 1))) + "\n")
    return "".join(parts)


def small_fences_page(fences):
    """Many one-line fences, as in a long list of commands."""
    parts = []
    for n in range(fences):
        language = SAMPLES[n % len(SAMPLES)][0]
        parts.append(f"```{language}\nx{n}\n```\n")
    return "".join(parts)


if __name__ == "__main__":
    import sys

    kinds = {
        "readme": readme_page,
        "fences200": lambda: many_languages_page(200, 25),
        "small5555": lambda: small_fences_page(5555),
        "nested100": lambda: nested_fences_page(100),
    }
    sys.stdout.write(kinds[sys.argv[1]]())
