"""Writes glTF 2.0 binary files (.glb) of skinned meshes and their clips (stdlib only).

The generators think in the game's axes (+X right, +Y up, +Z forward, left-handed); a
glTF file is right-handed with its front facing +Z, so the writer mirrors X (and turns
each triangle's winding) on the way out, and the game's loader mirrors it back.
"""
import json
import struct


def _mirror_vec(v):
    return [-v[0], v[1], v[2]]


def _mirror_quat(q):  # (x, y, z, w)
    return [q[0], -q[1], -q[2], q[3]]


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "ridgeline scripts/models"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "skins": [],
                    "animations": [], "accessors": [], "bufferViews": [], "buffers": [],
                    "materials": [{"name": "body", "pbrMetallicRoughness": {"metallicFactor": 0,
                                                                           "roughnessFactor": 1}}]}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, values, kind, component, fmt, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = [x for v in values for x in (v if width > 1 else [v])]
        view = self._view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target)
        acc = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
        if bounds:
            acc["min"] = [min(v[i] for v in values) for i in range(width)]
            acc["max"] = [max(v[i] for v in values) for i in range(width)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def add_skeleton(self, joints):
        """joints: list of (name, parent index or -1, rest position relative to the parent).
        Returns the node index of each joint; the root joint joins the scene."""
        first = len(self.doc["nodes"])
        for i, (name, parent, offset) in enumerate(joints):
            self.doc["nodes"].append({"name": name, "translation": [round(x, 5) for x in _mirror_vec(offset)]})
        for i, (name, parent, offset) in enumerate(joints):
            if parent >= 0:
                self.doc["nodes"][first + parent].setdefault("children", []).append(first + i)
            else:
                self.doc["scenes"][0]["nodes"].append(first + i)
        self.joint_nodes = list(range(first, first + len(joints)))
        # Inverse bind matrices: the rest pose has no rotation, so each is a translation.
        world = []
        for name, parent, offset in joints:
            base = world[parent] if parent >= 0 else [0, 0, 0]
            world.append([base[k] + offset[k] for k in range(3)])
        mats = []
        for w in world:
            m = _mirror_vec(w)
            mats.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -m[0], -m[1], -m[2], 1])
        ibm = self._accessor(mats, "MAT4", 5126, "f")
        self.doc["skins"].append({"name": "body", "joints": self.joint_nodes, "inverseBindMatrices": ibm,
                                  "skeleton": self.joint_nodes[0]})

    def add_mesh(self, name, mesh):
        """mesh: dict of positions, normals, uvs, joints (4 ints), weights (4 floats), triangles."""
        pos = [_mirror_vec(p) for p in mesh["positions"]]
        nrm = [_mirror_vec(n) for n in mesh["normals"]]
        tris = [i for a, b, c in mesh["triangles"] for i in (a, c, b)]
        attrs = {"POSITION": self._accessor(pos, "VEC3", 5126, "f", 34962, bounds=True),
                 "NORMAL": self._accessor(nrm, "VEC3", 5126, "f", 34962),
                 "TEXCOORD_0": self._accessor(mesh["uvs"], "VEC2", 5126, "f", 34962),
                 "JOINTS_0": self._accessor(mesh["joints"], "VEC4", 5121, "B", 34962),
                 "WEIGHTS_0": self._accessor(mesh["weights"], "VEC4", 5126, "f", 34962)}
        indices = self._accessor(tris, "SCALAR", 5123, "H", 34963)
        self.doc["meshes"].append({"name": name, "primitives": [
            {"attributes": attrs, "indices": indices, "material": 0}]})
        self.doc["nodes"].append({"name": name, "mesh": len(self.doc["meshes"]) - 1, "skin": 0})
        self.doc["scenes"][0]["nodes"].append(len(self.doc["nodes"]) - 1)

    def add_clip(self, name, length, tracks):
        """tracks: {joint index: [(time, quaternion xyzw), ...]} plus optional
        {("move", joint index): [(time, offset), ...]} for a joint's translation."""
        samplers, channels = [], []
        for key, keys in tracks.items():
            move = isinstance(key, tuple)
            joint = key[1] if move else key
            times = self._accessor([k[0] for k in keys], "SCALAR", 5126, "f")
            self.doc["accessors"][times]["min"] = [min(k[0] for k in keys)]
            self.doc["accessors"][times]["max"] = [max(k[0] for k in keys)]
            vals = [(_mirror_vec(k[1]) if move else _mirror_quat(k[1])) for k in keys]
            out = self._accessor(vals, "VEC3" if move else "VEC4", 5126, "f")
            samplers.append({"input": times, "output": out, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1,
                             "target": {"node": self.joint_nodes[joint],
                                        "path": "translation" if move else "rotation"}})
        self.doc["animations"].append({"name": name, "samplers": samplers, "channels": channels,
                                       "extras": {"length": length}})

    def save(self, path):
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        doc = {k: v for k, v in self.doc.items() if v != []}
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        while len(self.bin) % 4:
            self.bin.append(0)
        body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(self.bin), 0x004E4942) + self.bin
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)
