#!/usr/bin/env python3
"""Highlighted pages side by side: sorvane_cli, stock cmark-gfm, pandoc
(gfm to a standalone html5 page) and hugo (a one-page and a 90-page site,
colouring in-process), in one interleaved run: every round runs every command
once, so that the load of a shared machine falls on all of them alike.

Usage: bench/highlighted_pages.py [BUILD_DIR] [ROUNDS]
Prints the median wall time of each command and the ratios the goals name.
"""

import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "pages"))
import make_pages  # noqa: E402

DOCUMENTS = 90


def machine_documents(count):
    """The first Markdown documents of the installed packages, READMEs first."""
    found = sorted(pathlib.Path("/usr/share/doc").rglob("*.md"))
    found = [p for p in found if p.is_file() and 1000 < p.stat().st_size < (1 << 20)]
    readmes = [p for p in found if p.name.lower().startswith("readme")]
    others = [p for p in found if p not in readmes]
    return (readmes + others)[:count]


def hugo_site(folder, pages):
    (folder / "layouts" / "_default").mkdir(parents=True)
    (folder / "content").mkdir()
    (folder / "config.toml").write_text(
        'baseURL = "http://localhost/"\n'
        'disableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404"]\n'
        "[markup.highlight]\n  codeFences = true\n  guessSyntax = false\n")
    page = ("<!doctype html><html><head><title>{{ .Title }}</title></head>"
            "<body>{{ .Content }}</body></html>\n")
    (folder / "layouts" / "_default" / "single.html").write_text(page)
    (folder / "layouts" / "_default" / "list.html").write_text(page)
    (folder / "layouts" / "index.html").write_text("<!doctype html><title>index</title>\n")
    for n, source in enumerate(pages):
        text = source.read_text(errors="replace")
        (folder / "content" / f"page{n}.md").write_text(f'---\ntitle: "page {n}"\n---\n' + text)


def measure(commands, rounds):
    times = {name: [] for name, _ in commands}
    for name, argv in commands:  # warm-up
        subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    for _ in range(rounds):
        for name, argv in commands:
            start = time.perf_counter()
            subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            times[name].append(time.perf_counter() - start)
    return {name: statistics.median(values) for name, values in times.items()}


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    cli = str(build / "Sorvane" / "bin" / "sorvane_cli")
    work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
    try:
        readme = work / "readme.md"
        readme.write_text(make_pages.readme_page())
        fences200 = work / "fences200.md"
        fences200.write_text(make_pages.many_languages_page(200, 25))
        small = work / "small5555.md"
        small.write_text(make_pages.small_fences_page(5555))
        docs = work / "docs"
        docs.mkdir()
        sources = machine_documents(DOCUMENTS)
        copies = []
        for n, source in enumerate(sources):
            copy = docs / f"{n:02d}-{source.name}"
            shutil.copyfile(source, copy)
            copies.append(str(copy))
        out = work / "out"
        out.mkdir()
        site1, site90 = work / "site1", work / "site90"
        hugo_site(site1, [readme])
        hugo_site(site90, [pathlib.Path(c) for c in copies])

        def pandoc(page):
            return ["pandoc", "-f", "gfm", "-t", "html5", "-s", "--metadata", "title=x", str(page)]

        commands = [
            ("sorvane readme", [cli, str(readme)]),
            ("pandoc readme", pandoc(readme)),
            ("cmark-gfm readme", ["cmark-gfm", str(readme)]),
            ("hugo one-page site", ["hugo", "--quiet", "-s", str(site1), "-d", str(work / "h1")]),
            ("sorvane 200 fences", [cli, str(fences200)]),
            ("pandoc 200 fences", pandoc(fences200)),
            ("sorvane 5555 small fences", [cli, str(small)]),
            (f"sorvane {len(copies)} documents", [cli, *copies, "-o", str(out)]),
            (f"hugo {len(copies)}-page site", ["hugo", "--quiet", "-s", str(site90), "-d", str(work / "h90")]),
        ]
        medians = measure(commands, rounds)
        print(f"{rounds} interleaved rounds, median wall time; {small.stat().st_size // 1024} KB of small fences;"
              f" {readme.stat().st_size // 1024} KB README with {make_pages.README_FENCES} fences")
        for name, seconds in medians.items():
            print(f"  {name:32s} {seconds * 1000:9.1f} ms")
        ratio = lambda a, b: medians[a] / medians[b]
        print("ratios:")
        print(f"  readme / pandoc                  {ratio('sorvane readme', 'pandoc readme'):6.3f}  (goal <= 0.10)")
        print(f"  200 fences / pandoc              {ratio('sorvane 200 fences', 'pandoc 200 fences'):6.3f}  (goal <= 0.10)")
        print(f"  readme / hugo one-page site      {ratio('sorvane readme', 'hugo one-page site'):6.3f}  (goal <= 0.5)")
        n = len(copies)
        print(f"  {n} documents / hugo {n}-page site {ratio(f'sorvane {n} documents', f'hugo {n}-page site'):6.3f}"
              "  (goal <= 1)")
        print(f"  5555 small fences                {medians['sorvane 5555 small fences']:6.3f} s (goal < 2 s)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
