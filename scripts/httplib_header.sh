#!/usr/bin/env bash
# Writes build/httplib/httplib.h: the HTTP library whole, for the Windows
# builds of `serve`. Debian's libcpp-httplib-dev splits it into a header of
# declarations and a Linux shared library; its source package holds the
# header-only file, of the same version. The source is read through a
# private apt state (a deb-src copy of the machine's Debian entries), so the
# machine's own apt configuration is left as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/httplib
bash "$root/scripts/install_packages.sh" libcpp-httplib-dev xz-utils
version=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev)
[ "$(cat "$out/version" 2>/dev/null)" = "$version" ] && [ -s "$out/httplib.h" ] && exit 0

work=$(mktemp -d /tmp/lorvena-httplib.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/archives/partial" "$work/parts"
# The machine's Debian entries, one-line or deb822, as source entries.
{
  grep -hE '^deb[[:space:]].*debian' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed 's/^deb[[:space:]]/deb-src /' || true
} >"$work/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^URIs:.*debian' "$f" && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"
done
apt_private=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
             -o Dir::State::Lists="$work/lists" -o Dir::Cache::Archives="$work/archives"
             -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -q >/dev/null
(cd "$work" && apt-get "${apt_private[@]}" source --download-only -q "cpp-httplib=${version}" >/dev/null)
orig=$(ls "$work"/cpp-httplib_*.orig.tar.* | head -1)
member=$(tar -tf "$orig" | grep -E '^[^/]+/httplib\.h$' | head -1)
mkdir -p "$out"
tar -xOf "$orig" "$member" >"$out/httplib.h.new"
# The whole library, not the declarations alone.
grep -q 'inline bool Server::bind_internal' "$out/httplib.h.new" || grep -q 'inline int Server::bind_internal' "$out/httplib.h.new" ||
  { echo "$orig: $member is not the header-only library" >&2; exit 1; }
mv "$out/httplib.h.new" "$out/httplib.h"
echo "$version" >"$out/version"
echo "build/httplib/httplib.h: cpp-httplib $version, header-only"
