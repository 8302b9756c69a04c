#!/usr/bin/env bash
# Builds the authors' package for Windows: the 64-bit scenario_tool.exe, the
# authors' guide (in English and in Italian) and the description reference as HTML pages, the example
# pair and the VS Code extension as a .vsix (packed by the locked @vscode/vsce,
# with its own copy of the tool), in build/authors/lorvena-authors-windows-x86_64.zip.
# VS Code runs on 64-bit Windows only, so the package carries the x86_64 build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install_packages.sh cmake ninja-build g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 \
  nlohmann-json3-dev python3-markdown zip unzip
command -v npm >/dev/null || bash scripts/install_packages.sh nodejs npm
bash scripts/httplib_header.sh >/dev/null
cmake --preset windows-x86_64 >/dev/null
cmake --build --preset windows-x86_64 --target scenario_tool >/dev/null

name=lorvena-authors-windows-x86_64
out=$root/build/authors
stage=$out/$name
version=$(node -p "require('./editors/vscode/package.json').version")
vsix=lorvena-descriptions-$version.vsix
rm -rf "$out"
mkdir -p "$stage/docs" "$stage/examples"
x86_64-w64-mingw32-strip -o "$stage/scenario_tool.exe" build/windows-x86_64/scenario_tool.exe
/usr/bin/python3 scripts/docs_html.py "$stage/docs" docs/authors-guide.md docs/guida-autori.md docs/descriptions.md \
  docs/compiled-files.md docs/windows.md
cp examples/VALDORNO_linea.txt examples/VALDORNO_2417-.txt "$stage/examples/"
# The README in Windows-1252 with CR LF, as the players' one.
sed "s/@VERSION@/$version/g; s/\$/\r/" packaging/authors/README.txt | iconv -f UTF-8 -t WINDOWS-1252 >"$stage/README.txt"

# The extension packed from a copy of its folder (its locked packages
# installed there first), with the tool in bin/.
[ -d editors/vscode/node_modules ] || (cd editors/vscode && npm ci --no-audit --no-fund >/dev/null)
ext=$out/extension
cp -r editors/vscode "$ext"
mkdir -p "$ext/bin"
cp "$stage/scenario_tool.exe" "$ext/bin/"
(cd "$ext" && node_modules/.bin/vsce package --allow-missing-repository --skip-license --out "$stage/$vsix" >/dev/null)
rm -rf "$ext"

(cd "$out" && zip -q -r -X "$name.zip" "$name")
ls -l "$out/$name.zip"
