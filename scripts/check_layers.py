#!/usr/bin/env python3
"""Fails when a folder of src/ includes a header of a folder above it.

The folders are layers, lowest first. A file may include headers of its own folder and
of any folder on a lower row; folders on the same row are independent of each other.
Only quoted includes that start with a folder of src/ are looked at (third-party and
system headers are not). A folder of src/ missing from the rows is an error too, so a
new subsystem gets its place here before it gets code.

Usage: scripts/check_layers.py [SRC_DIR]   (default: the src/ beside this script)
"""
import pathlib
import re
import sys

# The one place the order is written (docs/ARCHITECTURE.md explains it).
LAYERS = [
    ["platform"],            # the engine layer: never includes the game
    ["core"],                # saved state and counters
    ["audio"],               # music and sound effects
    ["shooting"],            # scope, cameras, preview widgets, the rifle's sounds
    ["ads", "ai"],           # adverts, the enemy component
    ["frontend"],            # start-up, screen registry, main menu, panels, top panel
    ["weapons"],             # catalogue, store, customization, character selection
    ["campaign"],            # campaign tree, navigator, selection screens
    ["gameplay"],            # missions: controller, waves, results, popups, tutorial
    ["host"],                # the executable: command line, runners, desktop client
]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def ranks():
    return {folder: row for row, folders in enumerate(LAYERS) for folder in folders}


def check(src: pathlib.Path):
    rank = ranks()
    errors = []
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in rank:
            errors.append(f"src/{folder}/ has no layer: add it to LAYERS in {pathlib.Path(__file__).name}")
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        own = path.relative_to(src).parts[0]
        if own not in rank:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in folders:
                continue
            target = match.group(1)
            if target == own or target not in rank or rank[target] < rank[own]:
                continue
            where = "beside" if rank[target] == rank[own] else "above"
            errors.append(f"{path.relative_to(src.parent)}:{number}: {own}/ includes "
                          f"{line.strip()[len('#include '):]}, a folder {where} it")
    return errors


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not src.is_dir():
        print(f"check_layers: {src} is not a folder", file=sys.stderr)
        return 2
    errors = check(src)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"check_layers: {len(errors)} problem(s) with the layer order", file=sys.stderr)
        return 1
    print("Layers OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
