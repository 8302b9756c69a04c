#!/usr/bin/env python3
"""Writes the authors' documents as HTML pages for reading offline: each
Markdown file given becomes OUT_DIR/NAME.html, its links to the other
documents pointing at their pages and its pictures copied beside it.
Usage: docs_html.py OUT_DIR FILE.md..."""
import html
import re
import shutil
import sys
from pathlib import Path

import markdown

# Pages not in English, by document.
LANGUAGES = {"guida-autori": "it"}
STYLE = ("body{font-family:sans-serif;max-width:52em;margin:2em auto;padding:0 1em;line-height:1.45}"
         "pre,code{background:#f4f4f4}pre{padding:.6em;overflow-x:auto}"
         "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .5em}img{max-width:100%}")


def page(source: Path, names: set, out: Path) -> str:
    text = source.read_text(encoding="utf-8")
    # Links to the other documents go to their pages; anything outside the
    # package (the repository's README) to the package's README.txt.
    def link(m):
        target, anchor = m.group(2), m.group(3) or ""
        name = Path(target).stem
        if name in names:
            return f"{m.group(1)}({name}.html{anchor})"
        return f"{m.group(1)}(README.txt)" if target.endswith("README.md") else m.group(0)
    text = re.sub(r"(\]\s?)\(([^)#\s]+\.md)(#[^)\s]*)?\)", link, text)
    for picture in re.findall(r"!\[[^\]]*\]\(([^)\s]+\.png)\)", text):
        shutil.copy(source.parent / picture, out / Path(picture).name)
    body = markdown.markdown(text, extensions=["tables", "fenced_code"])
    title = html.escape(text.splitlines()[0].lstrip("# ").replace("`", ""))
    lang = LANGUAGES.get(source.stem, "en")
    return (f"<!DOCTYPE html>\n<html lang=\"{lang}\"><head><meta charset=\"utf-8\"><title>{title}</title>"
            f"<style>{STYLE}</style></head><body>\n{body}\n</body></html>\n")


def main() -> int:
    out = Path(sys.argv[1])
    sources = [Path(p) for p in sys.argv[2:]]
    out.mkdir(parents=True, exist_ok=True)
    names = {p.stem for p in sources}
    for source in sources:
        (out / f"{source.stem}.html").write_text(page(source, names, out), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
