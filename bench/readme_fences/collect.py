#!/usr/bin/env python3
"""Collects the labelled code fences of real Markdown documents into the
detector benchmark's set (fences.jsonl beside this script).

    bench/readme_fences/collect.py [folder of npm package tarballs]

Documents: the Markdown that Debian packages install (/usr/share/doc, the
Rust crates of /usr/share/cargo, the Go modules of /usr/share/gocode, Ruby
gems, Node modules; librust-clap-dev, librust-serde-json-dev,
librust-anyhow-dev, librust-regex-dev, golang-github-spf13-cobra-dev,
golang-github-stretchr-testify-dev, golang-github-sirupsen-logrus-dev and
golang-github-gorilla-mux-dev bring more of them), and the READMEs of the
npm package tarballs in the given folder (`npm pack NAME`).

The fences are parsed by cmark-gfm. A document that is installed twice counts
once, and a document gives at most MAX_PER_DOCUMENT fences (its first ones),
so that one long manual does not outweigh every README; otherwise the fences
stand as they occur. The set is only measured: nothing of it trains the
detector.
"""
import glob
import gzip
import hashlib
import json
import os
import subprocess
import sys
import tarfile
import xml.etree.ElementTree as ElementTree

MAX_PER_DOCUMENT = 20
MAX_FENCE_BYTES = 4096
DEBIAN_PATTERNS = [
    "/usr/share/doc/**/*.md", "/usr/share/doc/**/*.md.gz", "/usr/share/doc/**/*.markdown",
    "/usr/share/cargo/registry/*/README*.md", "/usr/share/gocode/src/**/README*.md",
    "/usr/lib/ruby/gems/**/README*.md", "/usr/share/rubygems-integration/**/README*.md",
    "/usr/share/nodejs/**/README.md", "/usr/lib/node_modules/**/*.md",
]
NAMESPACE = "{http://commonmark.org/xml/1.0}"


def fences(markdown):
    xml = subprocess.run(["cmark-gfm", "-t", "xml"], input=markdown, capture_output=True, check=True).stdout
    for block in ElementTree.fromstring(xml).iter(NAMESPACE + "code_block"):
        info = block.get("info", "").strip()
        code = block.text or ""
        if info and code.strip() and len(code.encode()) <= MAX_FENCE_BYTES:
            # "rust,no_run": the language, then the tool's flags.
            yield info.split()[0].split(",")[0], code


def debian_documents():
    for pattern in DEBIAN_PATTERNS:
        for path in sorted(glob.glob(pattern, recursive=True)):
            if os.path.isfile(path):
                opener = gzip.open if path.endswith(".gz") else open
                with opener(path, "rb") as handle:
                    yield path, handle.read()


def npm_documents(folder):
    for path in sorted(glob.glob(os.path.join(folder, "*.tgz"))):
        with tarfile.open(path) as archive:
            for member in archive.getmembers():
                parts = member.name.split("/")
                if len(parts) == 2 and parts[1].lower() in ("readme.md", "readme.markdown") and member.isfile():
                    yield "npm:" + os.path.basename(path), archive.extractfile(member).read()


def main():
    documents = list(debian_documents())
    if len(sys.argv) > 1:
        documents += list(npm_documents(sys.argv[1]))
    seen_documents = set()
    seen_fences = set()
    out_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fences.jsonl")
    with open(out_path, "w", encoding="utf-8") as out:
        for source, markdown in documents:
            digest = hashlib.sha256(markdown).hexdigest()
            if digest in seen_documents:
                continue
            seen_documents.add(digest)
            taken = 0
            for label, code in fences(markdown):
                key = (label, code)
                if key in seen_fences or taken >= MAX_PER_DOCUMENT:
                    continue
                seen_fences.add(key)
                taken += 1
                out.write(json.dumps({"label": label, "source": source, "code": code}, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
