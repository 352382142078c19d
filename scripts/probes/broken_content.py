#!/usr/bin/env python3
"""Malformed content: copies of the shipped content folder, each with one file broken in
one way (a wrong type, a missing or unknown key, an unknown component, a dangling reference
to an object, template, asset, picture or sound, a reference cycle around a broken file, a
huge array, deep nesting, truncated JSON, a duplicate key, a path that tries to leave the
folder, a binding to an unknown handler). On each, `sniper --check-content` must exit 3
with a line naming the file and the field, and the game must refuse to start (exit 3).
Nothing may crash or hang. Prints the count per kind; exits 1 on the first failure.

  scripts/probes/broken_content.py SNIPER [--content DIR] [--cases N] [--every K] [--seed N]
"""
import argparse
import copy
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

MARK = "Zz9"  # in every invented name, so no shipped name matches by chance


def walk_fields(value, path, out):
    """(path, value) of every field inside a component, in the messages' notation."""
    out.append((path, value))
    if isinstance(value, dict):
        for k, v in value.items():
            walk_fields(v, f"{path}.{k}", out)
    elif isinstance(value, list) and len(value) <= 64:
        for i, v in enumerate(value):
            walk_fields(v, f"{path}[{i}]", out)


def objects_of(doc):
    roots = doc.get("objects", []) if "objects" in doc else [doc["root"]] if "root" in doc else []
    stack = list(roots)
    while stack:
        o = stack.pop()
        if isinstance(o, dict):
            yield o
            stack.extend(o.get("children", []))


class Site:
    """One place of one file that a case breaks: where it is and what the message must name."""

    def __init__(self, rel, doc, holder, key, field):
        self.rel, self.doc, self.holder, self.key, self.field = rel, doc, holder, key, field


def declared_fields(src, pattern):
    """Names of the members the game's headers declare as `pattern` finds them."""
    names = set()
    for folder, _, files in os.walk(src):
        for name in files:
            if name.endswith(".h"):
                with open(os.path.join(folder, name), errors="replace") as f:
                    names.update(re.findall(pattern, f.read()))
    return names


# The fields that name a data asset (Asset<T> members) and those that name a scene.
ASSET_FIELD = r"\bAsset<\w+>\s+(\w+)\s*;"
SCENE_FIELD = r"\bSceneName\s+(\w+)\s*[;=]"


def state_sites(rel, doc, found):
    """Places that name a state of an animator: a controller's default state and its
    transitions' ends, and a component's "state" beside an Animator on the same object."""
    if doc.get("type") == "AnimatorController":
        if "defaultState" in doc:
            found["state"].append(Site(rel, doc, doc, "defaultState", "defaultState"))
        for i, t in enumerate(doc.get("transitions", [])):
            for end in ("from", "to"):
                if end in t:
                    found["state"].append(Site(rel, doc, t, end, f"transitions[{i}].{end}"))
        return
    for o in objects_of(doc):
        comps = o.get("components", [])
        if any(c.get("type") == "Animator" for c in comps):
            for c in comps:
                if c.get("type") != "Animator" and isinstance(c.get("state"), str):
                    found["state"].append(Site(rel, doc, c, "state", "state"))


def sites(content, asset_keys, scene_keys=()):
    files = {}
    for folder in ("scenes", "templates", "assets"):
        for name in sorted(os.listdir(os.path.join(content, folder))):
            if name.endswith(".json"):
                rel = f"{folder}/{name}"
                with open(os.path.join(content, rel)) as f:
                    files[rel] = json.load(f)
    assets = {n[:-5] for n in os.listdir(os.path.join(content, "assets"))}
    found = {k: [] for k in ("field", "object", "component", "ref", "template", "asset", "media", "handler",
                             "list", "assetfile", "scene", "state")}
    for rel, doc in files.items():
        state_sites(rel, doc, found)
        if rel.startswith("assets/"):
            found["assetfile"].append(Site(rel, doc, doc, "type", "type"))
            holders = [(doc, "")]
        else:
            holders = []
            for o in objects_of(doc):
                found["object"].append(Site(rel, doc, o, "name", "name"))
                for c in o.get("components", []):
                    found["component"].append(Site(rel, doc, c, "type", None))
                    holders.append((c, None))
        for holder, prefix in holders:
            for key, value in holder.items():
                if key in ("type", "enabled"):
                    continue
                fields = []
                walk_fields(value, (prefix + "." if prefix else "") + key if prefix is not None else key, fields)
                found["field"].append(Site(rel, doc, holder, key, key))
                if isinstance(value, list) and value and all(isinstance(v, (int, float)) for v in value):
                    found["list"].append(Site(rel, doc, holder, key, key))
                for path, v in fields:
                    parent, leaf = locate(holder, key, path)
                    if isinstance(v, dict) and set(v) & {"object"}:
                        found["ref"].append(Site(rel, doc, v, "object", path))
                    if isinstance(v, dict) and "template" in v:
                        found["template"].append(Site(rel, doc, v, "template", path))
                    if isinstance(v, dict) and "handler" in v:
                        found["handler"].append(Site(rel, doc, v, "handler", path + ".handler"))
                    if isinstance(v, str) and parent is not None and leaf in scene_keys:
                        found["scene"].append(Site(rel, doc, parent, leaf, path))
                    if isinstance(v, str) and v in assets and parent is not None and leaf in asset_keys:
                        found["asset"].append(Site(rel, doc, parent, leaf, path))
                    if isinstance(v, str) and parent is not None and (
                            v.startswith("pictures/") or v.startswith("sounds/") or
                            os.path.exists(os.path.join(content, "sounds", v + ".wav"))):
                        found["media"].append(Site(rel, doc, parent, leaf, path))
    return files, found


def locate(holder, key, path):
    """The container and key holding the value at `path` (a path below holder[key])."""
    parts = re.findall(r"\.?([^.\[\]]+)|\[(\d+)\]", path[path.find(key) + len(key):] if path else "")
    node, leaf, parent = holder, key, holder
    for name, index in parts:
        parent, node = node[leaf] if leaf is not None else node, None
        leaf = int(index) if index else name
        node = parent
    return parent, leaf


def wrong_kind(v):
    if isinstance(v, bool):
        return "yes"
    if isinstance(v, (int, float)):
        return "ten"
    if isinstance(v, str):
        return 12
    if isinstance(v, list):
        return {"x": 1}
    return [1, 2]


def nested(depth):
    return "[" * depth + "]" * depth


def cases(files, found, rng, total):
    """Yields (kind, rel, text, field-or-None) until `total` cases."""
    def dump(doc):
        return json.dumps(doc, indent=1)

    def with_change(site, fn):
        doc = copy.deepcopy(site.doc)
        # Re-find the holder in the copy by identity path: serialise a marker instead.
        marker = f"__{MARK}_marker__"
        saved = site.holder.get(site.key) if isinstance(site.holder, dict) else site.holder[site.key]
        site.holder[site.key] = marker
        doc = copy.deepcopy(site.doc)
        site.holder[site.key] = saved
        text = dump(doc)
        return text.replace(json.dumps(marker), fn(saved), 1)

    kinds = [
        ("wrong type", "field", lambda s: with_change(s, lambda v: json.dumps(wrong_kind(v))), True),
        ("unknown field", "component", None, True),
        ("missing name", "object", None, True),
        ("missing type", "component", None, False),
        ("unknown component", "component",
         lambda s: with_change(s, lambda v: json.dumps(f"NoSuch{MARK}Component")), False),
        ("dangling object", "ref", lambda s: with_change(s, lambda v: json.dumps(f"{v}/NoSuch{MARK}")), True),
        ("dangling template", "template", lambda s: with_change(s, lambda v: json.dumps(f"NoSuch{MARK}")), True),
        ("dangling asset", "asset", lambda s: with_change(s, lambda v: json.dumps(f"NoSuch{MARK}")), True),
        ("dangling media", "media", lambda s: with_change(s, lambda v: json.dumps(f"pictures/nosuch{MARK}")), True),
        ("path leaves folder", "media", None, True),
        ("dangling scene", "scene", lambda s: with_change(s, lambda v: json.dumps(f"NoSuch{MARK}Scene")), True),
        ("dangling animator state", "state", lambda s: with_change(s, lambda v: json.dumps(f"NoSuch{MARK}State")),
         True),
        ("unknown handler", "handler", lambda s: with_change(s, lambda v: json.dumps(f"NoSuch{MARK}Handler")), True),
        ("huge array", "list", lambda s: with_change(s, lambda v: json.dumps(["x"] * 200000)), True),
        ("deep nesting", "field", lambda s: with_change(s, lambda v: nested(5000)), False),
        ("truncated", "field", None, False),
        ("duplicate key", "component", None, False),
        ("unknown asset type", "assetfile", lambda s: with_change(s, lambda v: json.dumps(f"NoSuch{MARK}Type")), True),
        ("cycle around a broken template", "template", None, False),
    ]
    leaving = ["../../../../etc/passwd", "/etc/passwd", "pictures/../../../etc/hosts", "sounds/../../x",
               "pictures/./../../settings"]
    n = 0
    while n < total:
        for kind, pool, make, has_field in kinds:
            if n >= total:
                return
            if not found[pool]:
                continue
            site = rng.choice(found[pool])
            field = site.field if has_field else None
            extra = {}
            if kind == "unknown field":
                field = f"noSuch{MARK}Field"
                text = with_change(site, lambda v: json.dumps(v) + f', "{field}": 1')
            elif kind == "missing name":
                # Through a marker, so the object's own name goes, not an equal name before it.
                gone = f"__{MARK}_gone__"
                text = with_change(site, lambda v: json.dumps(gone)).replace(f'"name": {json.dumps(gone)}',
                                                                             '"nameless": true', 1)
                field = "name" if site.rel.startswith("scenes/") else "nameless"
            elif kind == "missing type":
                text = with_change(site, lambda v: json.dumps(None))
            elif kind == "path leaves folder":
                text = with_change(site, lambda v: json.dumps(rng.choice(leaving)))
            elif kind == "truncated":
                full = dump(site.doc)
                text = full[:rng.randrange(1, len(full) - 1)]
            elif kind == "duplicate key":
                text = with_change(site, lambda v: json.dumps(v) + ", " + json.dumps("type") + ": " + json.dumps(v))
            elif kind == "cycle around a broken template":
                # This template names a new one that names it back and holds a broken field.
                here = os.path.basename(site.rel)[:-5] if site.rel.startswith("templates/") else None
                back = {"template": here} if here else None
                text = with_change(site, lambda v: json.dumps(f"Cycle{MARK}"))
                extra[f"templates/Cycle{MARK}.json"] = json.dumps({"root": {"name": f"Cycle{MARK}", "components": [
                    {"type": "Text", "text": 5}], "children": [{"name": "Back", "components": [
                        {"type": "Text", "text": "x"}]}]}, "note": back})
                yield kind, f"templates/Cycle{MARK}.json", None, extra, text, site.rel
                n += 1
                continue
            else:
                text = make(site)
            yield kind, site.rel, field, extra, text, site.rel
            n += 1


def link_tree(src, dst):
    def link(a, b):
        try:
            os.link(a, b)
        except OSError:
            shutil.copy2(a, b)
    shutil.copytree(src, dst, copy_function=link)


def run(cmd, timeout=60):
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "hang (over 60 s)"
    return p.returncode, p.stdout.decode(errors="replace")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("sniper")
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    ap.add_argument("--cases", type=int, default=340)
    ap.add_argument("--every", type=int, default=1, help="run only every K-th case (a quick form)")
    ap.add_argument("--seed", type=int, default=3)
    ap.add_argument("--skip", action="append", default=[], help="a kind of case not to run (repeatable)")
    ap.add_argument("--only", action="append", default=[], help="run only this kind of case (repeatable)")
    args = ap.parse_args()
    src = os.path.join(here, "..", "..", "src")
    files, found = sites(args.content, declared_fields(src, ASSET_FIELD), declared_fields(src, SCENE_FIELD))
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="sniper-broken-content-")
    counts, ran = {}, 0
    try:
        for i, (kind, rel, field, extra, text, edited) in enumerate(cases(files, found, rng, args.cases)):
            if i % args.every or kind in args.skip or (args.only and kind not in args.only):
                continue
            folder = os.path.join(root, f"case{i:03d}")
            link_tree(args.content, folder)
            for name, body in list(extra.items()) + [(edited, text)]:
                path = os.path.join(folder, name)
                if os.path.exists(path):
                    os.unlink(path)  # a link to the shipped file: never write through it
                with open(path, "w") as f:
                    f.write(body)
            label = f"case{i:03d}/{rel}"
            rc, out = run([args.sniper, "--check-content", folder])
            problem = None
            if rc != 3:
                problem = f"--check-content exited {rc}"
            elif label not in out:
                problem = f"no line names {label}"
            elif field and not any(label in line and f'field "{field}' in line for line in out.splitlines()):
                problem = f'no line names {label} and field "{field}"'
            if problem is None:
                rc, start = run([args.sniper, "--headless", "--frames", "2", "--content", folder,
                                 "--data-dir", os.path.join(folder, "data")])
                if rc != 3:
                    problem, out = f"the game started on it (exit {rc})", start
            if problem:
                print(f"broken content: FAILED on case {i} ({kind}, {rel}): {problem}\n{out[:3000]}")
                return 1
            counts[kind] = counts.get(kind, 0) + 1
            ran += 1
            shutil.rmtree(folder)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f"broken content: {ran} folders, " + ", ".join(f"{k} {v}" for k, v in counts.items()) + "; no failure")
    return 0


if __name__ == "__main__":
    sys.exit(main())
