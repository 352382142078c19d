/*
 * Loads a character model from a glTF binary and serves lookups by name and key sampling on the
 * result. Load takes the bytes into memory, has tinygltf parse them with callbacks that refuse
 * other files and pictures, and passes the parsed document to Reader. Reader runs Skeleton, Meshes
 * and Clips in that order, because the later two use the joint list and the node-to-joint map that
 * Skeleton fills. The first failure ends the load with a message in the caller's error string.
 * Reader writes straight into the caller's model, so its contents count only when Load returns
 * true.
 */
#include "platform/anim/SkinnedModel.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace {

using tinygltf::Accessor;
using tinygltf::Model;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A number read from the file, for a message: any float (huge, negative, not a number) as
// it is, never cast to an integer type it may not fit.
std::string Shown(float v) {
    // %g prints six significant digits, so even -3.40282e+38 fits with room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// True when v names one of `count` items: a number from 0 up to count, not NaN.
bool Names(float v, size_t count) { return v >= 0 && v < static_cast<float>(count); }

// 64 shifted left by 20 is 67,108,864 bytes; Load shifts it back to name the limit in MiB.
constexpr size_t kMaxFileBytes = size_t{64} << 20;

// Says yes, so the loader goes on to read the file and is refused with the reason.
bool ClaimExists(const std::string&, void*) { return true; }
std::string KeepPath(const std::string& path, void*) { return path; }
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refers to another file (" + path + "); a model keeps its data in its own file\n";
    return false;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
bool RefuseImage(tinygltf::Image*, const int, std::string* err, std::string*, int, int, const unsigned char*,
                 int, void*) {
    if (err) *err += "holds a picture; a model's textures are PNG files of pictures/\n";
    return false;
}

// The file's X axis turns round on the way in (right-handed to the engine's left-handed).
Vec3 Mirror(Vec3 v) { return Vec3(-v.x, v.y, v.z); }
// Mirroring X keeps turns about X and reverses those about Y and Z. A 90 degree turn about Y (w
// 0.707, y 0.707) becomes y -0.707, which is -90 degrees.
Quat Mirror(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }
// The flip is its own inverse, so having it on both sides converts the input as well as the
// result. This agrees with the vector and quaternion versions above, and all three must change
// together.
Mat4 Mirror(const Mat4& m) {
    const Mat4 flip = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    return flip * m * flip;
}

// Returns 0 for a type not listed; no caller asks for that width, so ReadFloats refuses such an
// accessor.
int Components(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Reads an accessor into floats (normalised integers scaled to 0..1, plain integers as
// they are), `width` values per element, with every offset checked against its buffer.
bool ReadFloats(const Model& m, int index, int width, std::vector<float>& out, std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        error = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const Accessor& a = m.accessors[static_cast<size_t>(index)];
    const std::string where = "accessor " + std::to_string(index);
    if (Components(a.type) != width) {
        error = where + " has " + std::to_string(Components(a.type)) + " values an element, expected " +
                std::to_string(width);
        return false;
    }
    // A sparse accessor keeps replacement values apart from its view, and one without a view has
    // no bytes to read; the loop below handles neither.
    if (a.sparse.isSparse || a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        error = where + " has no plain buffer view";
        return false;
    }
    const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
        error = where + " names no buffer";
        return false;
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (size <= 0) {
        error = where + " has an unknown component type";
        return false;
    }
    const size_t element = static_cast<size_t>(size) * static_cast<size_t>(width);
    // A stride of 0 means tightly packed: three floats then lie 12 bytes apart.
    const size_t stride = view.byteStride ? view.byteStride : element;
    const size_t start = view.byteOffset + a.byteOffset;
    const size_t count = a.count;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 16 take 16 * 2 + 12 = 44. An empty accessor is refused before count - 1 could wrap
    // round, so callers get at least one element on success.
    if (stride < element || count == 0 ||
        start + stride * (count - 1) + element > view.byteOffset + view.byteLength ||
        view.byteOffset + view.byteLength > data.size()) {
        error = where + " reaches past its buffer";
        return false;
    }
    out.resize(count * static_cast<size_t>(width));
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < width; ++c) {
            const unsigned char* p = data.data() + start + i * stride + static_cast<size_t>(c * size);
            float v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied rather than read through a cast pointer, because the offset need not
                    // be aligned for a float.
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A normalised 128 becomes about 0.502, while a plain 5, such as a joint
                    // number, stays 5.
                    v = static_cast<float>(*p) / (a.normalized ? 255.0f : 1);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = static_cast<float>(s) / (a.normalized ? 65535.0f : 1);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t s;
                    std::memcpy(&s, p, 4);
                    // A float holds whole numbers exactly up to 16,777,216. A 64 MiB file has room
                    // for fewer than 6 million positions of 12 bytes, so valid vertex indices come
                    // through unchanged.
                    v = static_cast<float>(s);
                    break;
                }
                default:
                    error = where + " has a component type the game does not read";
                    return false;
            }
            out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = v;
        }
    return true;
}

// Holds references only, so the document, the model and the error string must outlive it. Run is
// meant for one call on an empty model, since its steps append to the model's lists.
class Reader {
public:
    Reader(const Model& m, SkinnedModel& out, std::string& error) : m_(m), out_(out), error_(error) {}

    bool Run() {
        if (m_.skins.size() != 1) return Fail("expected one skin, found " + std::to_string(m_.skins.size()));
        return Skeleton(m_.skins[0]) && Meshes() && Clips();
    }

private:
    // Returns false so that a check can fail in one statement. Callers may pass text that includes
    // error_ itself: the new string is built before the old one is replaced.
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    bool Skeleton(const tinygltf::Skin& skin) {
        const std::string where = "skin " + Quoted(skin.name);
        // The upper limit matters beyond this file: the renderer poses joints in arrays of
        // kMaxJoints, and each vertex keeps its joint numbers in single bytes.
        if (skin.joints.empty() || skin.joints.size() > SkinnedModel::kMaxJoints)
            return Fail(where + " has " + std::to_string(skin.joints.size()) + " joints (1.." +
                        std::to_string(SkinnedModel::kMaxJoints) + ")");
        // glTF nodes list their children only, so the links are turned round here to find a
        // joint's parent.
        std::unordered_map<int, int> parentNode;
        for (size_t n = 0; n < m_.nodes.size(); ++n)
            for (int child : m_.nodes[n].children) parentNode[child] = static_cast<int>(n);
        // Every joint is mapped before the second loop looks for parents. With a single loop, a
        // parent later in the list would not be found, and its child would pass for a root instead
        // of being refused.
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            const int node = skin.joints[j];
            if (node < 0 || node >= static_cast<int>(m_.nodes.size()))
                return Fail(where + ": joint " + std::to_string(j) + " names no node");
            jointOfNode_[node] = static_cast<int>(j);
        }
        std::vector<float> inverse;
        // The matrices are optional; without them each joint keeps the default inverseBind.
        const bool hasInverse = skin.inverseBindMatrices >= 0;
        if (hasInverse && !ReadFloats(m_, skin.inverseBindMatrices, 16, inverse, error_))
            return Fail(where + ", inverseBindMatrices: " + error_);
        if (hasInverse && inverse.size() != skin.joints.size() * 16)
            return Fail(where + ": inverseBindMatrices has a count other than the joints'");
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            const tinygltf::Node& node = m_.nodes[static_cast<size_t>(skin.joints[j])];
            SkinnedModel::Joint joint;
            joint.name = node.name;
            // The renderer builds a joint's local matrix from rotation and translation alone, so a
            // scale would be lost in the pose.
            if (!node.matrix.empty() || !node.scale.empty())
                return Fail(where + ": joint " + Quoted(node.name) +
                            " has a matrix or scale (the game reads rotation and translation)");
            // tinygltf leaves this list empty when the node gives no translation, and the joint
            // then keeps its default. The same goes for the rotation below.
            if (node.translation.size() == 3)
                joint.translation =
                    Mirror(Vec3(node.translation[0], node.translation[1], node.translation[2]));
            // glTF stores x, y, z, w; the constructor wants w first.
            if (node.rotation.size() == 4)
                joint.rotation =
                    Mirror(Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
            if (auto p = parentNode.find(skin.joints[j]); p != parentNode.end()) {
                auto pj = jointOfNode_.find(p->second);
                if (pj != jointOfNode_.end()) {
                    // ComputeSkin walks the joints once and needs the parent's matrix ready. Joint
                    // 2 under joint 5 is refused, and so is a joint that is its own parent.
                    if (pj->second >= static_cast<int>(j))
                        return Fail(where + ": joint " + Quoted(node.name) + " comes before its parent");
                    joint.parent = pj->second;
                }
            }
            if (hasInverse) {
                Mat4 ibm;
                // glTF and GLM both store matrices column by column, so the 16 floats copy over as
                // they lie.
                std::memcpy(&ibm[0][0], &inverse[j * 16], sizeof(float) * 16);
                joint.inverseBind = Mirror(ibm);
            }
            // JointIndex returns the first match, so a second joint of the same name could never
            // be found.
            for (const auto& other : out_.joints)
                if (other.name == joint.name)
                    return Fail(where + ": two joints are called " + Quoted(joint.name));
            out_.joints.push_back(std::move(joint));
        }
        return true;
    }

    // Details are filled from the finest down and stop at the first missing name, so they have no
    // gaps: with "Body" and "Body LOD2" but no "Body LOD1", only "Body" is loaded.
    bool Meshes() {
        static const char* const kNames[] = {"Body", "Body LOD1", "Body LOD2", "Body LOD3"};
        for (const char* wanted : kNames) {
            const tinygltf::Mesh* mesh = nullptr;
            // The search does not stop at a match: if two nodes share the name, the later one is
            // used.
            for (const auto& node : m_.nodes)
                if (node.name == wanted && node.mesh >= 0 && node.mesh < static_cast<int>(m_.meshes.size()))
                    mesh = &m_.meshes[static_cast<size_t>(node.mesh)];
            if (!mesh) break;
            SkinnedModel::Detail detail;
            for (size_t p = 0; p < mesh->primitives.size(); ++p)
                if (!Primitive(mesh->primitives[p],
                               "mesh " + Quoted(wanted) + ", primitive " + std::to_string(p), detail))
                    return false;
            out_.details.push_back(std::move(detail));
        }
        if (out_.details.empty()) return Fail("no node \"Body\" with a mesh");
        // The corners start inside out so that the first vertex sets both. A body from (-1, 0,
        // -0.5) to (1, 2, 0.5) gets centre (0, 1, 0) and radius 1.5, half the box's diagonal. Only
        // the finest detail is measured.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : out_.details[0].vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        out_.boundsCentre = (lo + hi) * 0.5f;
        out_.boundsRadius = glm::length(hi - lo) * 0.5f;
        return true;
    }

    // No attribute is optional: a missing one fails the load just as an unreadable one does.
    bool Attribute(const tinygltf::Primitive& prim, const char* name, int width, std::vector<float>& out,
                   const std::string& where) {
        auto it = prim.attributes.find(name);
        if (it == prim.attributes.end()) return Fail(where + ": no " + name);
        if (!ReadFloats(m_, it->second, width, out, error_)) return Fail(where + ", " + name + ": " + error_);
        return true;
    }

    // Appends to the detail, so the primitives of one mesh end up in a single vertex list and a
    // single index list.
    bool Primitive(const tinygltf::Primitive& prim, const std::string& where, SkinnedModel::Detail& detail) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) return Fail(where + ": not triangles");
        std::vector<float> pos, nrm, uv, joints, weights, indices;
        if (!Attribute(prim, "POSITION", 3, pos, where) || !Attribute(prim, "NORMAL", 3, nrm, where) ||
            !Attribute(prim, "TEXCOORD_0", 2, uv, where) || !Attribute(prim, "JOINTS_0", 4, joints, where) ||
            !Attribute(prim, "WEIGHTS_0", 4, weights, where))
            return false;
        const size_t count = pos.size() / 3;
        // The loop below reads all five arrays with one vertex number, so they must be equally
        // long.
        if (nrm.size() / 3 != count || uv.size() / 2 != count || joints.size() / 4 != count ||
            weights.size() / 4 != count)
            return Fail(where + ": its attributes have different counts");
        if (prim.indices < 0) return Fail(where + ": no indices");
        if (!ReadFloats(m_, prim.indices, 1, indices, error_)) return Fail(where + ", indices: " + error_);
        if (indices.size() % 3) return Fail(where + ": the indices are not whole triangles");
        // Indices in the file count from the primitive's own first vertex. If 100 vertices are
        // already stored, index 5 becomes 105.
        const uint32_t base = static_cast<uint32_t>(detail.vertices.size());
        for (size_t i = 0; i < count; ++i) {
            SkinnedModel::Vertex v;
            v.position = Mirror(Vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
            v.normal = Mirror(Vec3(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]));
            v.uv = Vec2(uv[i * 2], uv[i * 2 + 1]);
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                const float j = joints[i * 4 + static_cast<size_t>(k)];
                // Checked before the cast to a byte, since a value out of range has no defined
                // result. All four slots must name a joint, even one whose weight is 0.
                if (!Names(j, out_.joints.size()))
                    return Fail(where + ", JOINTS_0: vertex " + std::to_string(i) + " names joint " +
                                Shown(j) + " of a skin of " + std::to_string(out_.joints.size()));
                v.joints[static_cast<size_t>(k)] = static_cast<uint8_t>(j);
                v.weights[static_cast<size_t>(k)] = weights[i * 4 + static_cast<size_t>(k)];
                total += v.weights[static_cast<size_t>(k)];
            }
            // The sum may be off by 0.01 for rounding. Weights are stored as they come and are not
            // rescaled: 0.5, 0.3, 0.2 and 0 pass, while a sum of 0.9 is refused.
            if (total < 0.99f || total > 1.01f)
                return Fail(where + ", WEIGHTS_0: the weights of vertex " + std::to_string(i) +
                            " add up to " + std::to_string(total) + ", not 1");
            detail.vertices.push_back(v);
        }
        // Triangle 4, 5, 6 is stored as 4, 6, 5. Each index is compared with this primitive's own
        // vertex count before base is added, so it cannot point into another primitive.
        for (size_t i = 0; i < indices.size(); i += 3) {
            for (size_t k : {size_t{0}, size_t{2}, size_t{1}}) {  // mirrored: the winding turns
                if (!Names(indices[i + k], count))
                    return Fail(where + ": index " + Shown(indices[i + k]) + " is not one of the " +
                                std::to_string(count) + " vertices");
                detail.indices.push_back(base + static_cast<uint32_t>(indices[i + k]));
            }
        }
        return true;
    }

    bool Clips() {
        for (const tinygltf::Animation& anim : m_.animations) {
            SkinnedModel::Clip clip;
            clip.name = anim.name;
            const std::string where = "clip " + Quoted(anim.name);
            // Clips are found by name alone, so each needs one, and it must differ from the
            // others.
            if (anim.name.empty()) return Fail("a clip has no name");
            if (out_.ClipIndex(anim.name) >= 0) return Fail("two clips are called " + Quoted(anim.name));
            // -1 marks a joint the clip has no channel for; the renderer then leaves that joint's
            // pose as it was.
            clip.rotationOf.assign(out_.joints.size(), -1);
            clip.translationOf.assign(out_.joints.size(), -1);
            for (size_t c = 0; c < anim.channels.size(); ++c) {
                const tinygltf::AnimationChannel& ch = anim.channels[c];
                const std::string at = where + ", channel " + std::to_string(c);
                auto joint = jointOfNode_.find(ch.target_node);
                if (joint == jointOfNode_.end()) {
                    const bool known =
                        ch.target_node >= 0 && ch.target_node < static_cast<int>(m_.nodes.size());
                    return Fail(at + ": " +
                                (known ? "node " + Quoted(m_.nodes[static_cast<size_t>(ch.target_node)].name)
                                       : std::string("node ") + std::to_string(ch.target_node)) +
                                " is not a joint of the skin");
                }
                const bool move = ch.target_path == "translation";
                if (!move && ch.target_path != "rotation")
                    return Fail(at + ": path " + Quoted(ch.target_path) +
                                " (the game reads rotation and translation)");
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size()))
                    return Fail(at + ": no sampler " + std::to_string(ch.sampler));
                const tinygltf::AnimationSampler& s = anim.samplers[static_cast<size_t>(ch.sampler)];
                if (s.interpolation != "LINEAR" && s.interpolation != "STEP")
                    return Fail(at + ": interpolation " + Quoted(s.interpolation) + " (LINEAR or STEP)");
                SkinnedModel::Channel channel;
                channel.joint = joint->second;
                channel.translation = move;
                std::vector<float> values;
                // Success means at least one key, which times.back() below and Sample's front()
                // and back() depend on.
                if (!ReadFloats(m_, s.input, 1, channel.times, error_) ||
                    !ReadFloats(m_, s.output, move ? 3 : 4, values, error_))
                    return Fail(at + ": " + error_);
                const size_t width = move ? 3 : 4;
                if (values.size() / width != channel.times.size())
                    return Fail(at + ": " + std::to_string(channel.times.size()) + " times but " +
                                std::to_string(values.size() / width) + " values");
                // Sample finds its keys by binary search, which needs ascending times. Equal
                // neighbours are allowed.
                if (!std::is_sorted(channel.times.begin(), channel.times.end()))
                    return Fail(at + ": the key times go backwards");
                for (size_t k = 0; k < channel.times.size(); ++k) {
                    const float* v = &values[k * width];
                    if (move) {
                        const Vec3 p = Mirror(Vec3(v[0], v[1], v[2]));
                        // Translations share the four-value key type with rotations; their fourth
                        // value is filler that the renderer drops.
                        channel.values.emplace_back(p, 0);
                    } else {
                        // Made unit length here because Sample returns the first and last key as
                        // stored, without normalising.
                        const Quat q = glm::normalize(Mirror(Quat(v[3], v[0], v[1], v[2])));
                        channel.values.emplace_back(q.x, q.y, q.z, q.w);
                    }
                }
                // A clip lasts until its latest key: channels ending at 1.0 and 1.5 seconds give
                // 1.5. The channel's index is recorded before the push, while the list's size is
                // still the place it will take.
                clip.length = std::max(clip.length, channel.times.back());
                (move ? clip.translationOf : clip.rotationOf)[static_cast<size_t>(channel.joint)] =
                    static_cast<int>(clip.channels.size());
                clip.channels.push_back(std::move(channel));
            }
            out_.clips.push_back(std::move(clip));
        }
        return true;
    }

    const Model& m_;
    SkinnedModel& out_;
    std::string& error_;
    std::unordered_map<int, int> jointOfNode_;
};

}  // namespace

// Before the first key and after the last the end value holds; nothing wraps round here, so a
// looping caller must bring the time into range itself.
Vec4 SkinnedModel::Channel::Sample(float t) const {
    if (times.size() == 1 || t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    // Finds the first key later than t. The checks above keep k between 1 and the last index, so k
    // - 1 exists. With keys at 0, 0.5 and 1, t = 0.6 gives k = 2 and f = 0.2.
    const size_t k = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const float span = times[k] - times[k - 1];
    const float f = span > 0 ? (t - times[k - 1]) / span : 0;
    if (translation) return glm::mix(values[k - 1], values[k], f);
    const Quat a(values[k - 1].w, values[k - 1].x, values[k - 1].y, values[k - 1].z);
    Quat b(values[k].w, values[k].x, values[k].y, values[k].z);
    // Without the flip, keys of opposite sign would blend the long way round, although they may be
    // nearly the same turn.
    if (glm::dot(a, b) < 0) b = -b;
    const Quat q = glm::normalize(glm::lerp(a, b, f));
    return Vec4(q.x, q.y, q.z, q.w);
}

// Reader also calls this while loading to spot a repeated name; a clip joins the list only once it
// is complete, so it never matches itself.
int SkinnedModel::ClipIndex(const std::string& clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

int SkinnedModel::JointIndex(const std::string& jointName) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == jointName) return static_cast<int>(i);
    return -1;
}

bool SkinnedModel::Load(const std::filesystem::path& file, SkinnedModel& model, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has its fail bit set but not end-of-file, and stops here. An empty
    // file gets through and is refused at the parse.
    if (!in.good() && !in.eof()) {
        error = "not readable";
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    tinygltf::TinyGLTF loader;
    // Everything a model needs is inside its one file: a buffer or picture naming another
    // file (which could lead anywhere) is refused rather than read, and pictures are
    // separate PNGs, never decoded from a model.
    loader.SetFsCallbacks({ClaimExists, KeepPath, RefuseRead, RefuseWrite, nullptr});
    loader.SetImageLoader(RefuseImage, nullptr);
    Model m;
    std::string err, warn;
    bool ok = false;
    // An exception thrown during parsing becomes an ordinary failure that carries its text.
    try {
        // The empty test comes first because an empty vector's data() may be null. The size limit
        // above means the cast to unsigned loses nothing.
        ok = !bytes.empty() &&
             loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // The parser can fail without giving a reason, hence the default text. Its warnings are
        // collected but not passed on.
        error =
            "not a readable glTF binary (" + (err.empty() ? std::string("empty or cut short") : err) + ")";
        return false;
    }
    return Reader(m, model, error).Run();
}
