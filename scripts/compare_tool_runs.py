#!/usr/bin/env python3
"""Compares what the native scenario_tool and the Windows one left (run by
scripts/test_windows.sh): every file under NATIVE must be under WINDOWS with
the same bytes, paths aside: in the Windows outputs each folder the Windows
tool was given (WIN, with a drive letter and backslashes, also as JSON escapes
it) is put back as the native tool was given it (NAT), and the separators of
the names joined to it as '/'. Prints one line per file; status 1 on a
difference.
Usage: compare_tool_runs.py NATIVE WINDOWS NAT=WIN..."""
import re
import sys
from pathlib import Path


def paths_aside(data: bytes, folders: list) -> bytes:
    text = data.decode("utf-8", errors="surrogateescape")
    for native, windows in folders:
        text = text.replace(windows.replace("\\", "\\\\"), native).replace(windows, native)
        # The rest of each path, up to the end of its line, quote or tag.
        text = re.sub(re.escape(native) + r'[^\n"<>]*',
                      lambda m: m.group(0).replace("\\\\", "/").replace("\\", "/"), text)
    return text.encode("utf-8", errors="surrogateescape")


def main() -> int:
    native, windows = Path(sys.argv[1]), Path(sys.argv[2])
    folders = [tuple(pair.split("=", 1)) for pair in sys.argv[3:]]
    failed = 0
    for file in sorted(p for p in native.rglob("*") if p.is_file()):
        rel = file.relative_to(native)
        other = windows / rel
        if not other.is_file():
            print(f"DIFFER {rel}: not written by the Windows tool")
            failed += 1
            continue
        want, got = file.read_bytes(), other.read_bytes()
        note = ""
        if got != want:
            got = paths_aside(got, folders)
            note = ", paths aside"
        if got == want:
            print(f"same   {rel} ({len(want)} bytes{note})")
            continue
        failed += 1
        at = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
        print(f"DIFFER {rel}: from byte {at}: native {want[at:at + 60]!r} windows {got[at:at + 60]!r}")
    for p in sorted(windows.rglob("*")):
        if p.is_file() and not (native / p.relative_to(windows)).exists():
            print(f"DIFFER {p.relative_to(windows)}: written by the Windows tool only")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
