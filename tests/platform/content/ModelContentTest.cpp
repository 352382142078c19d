#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "platform/anim/SkinnedModel.h"

namespace {
using nlohmann::json;

// A shipped model's two chunks, to spoil one part of it at a time.
struct GlbParts {
    json doc;
    std::string bin;

    static GlbParts Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        uint32_t jsonLength = 0, binLength = 0;
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        std::memcpy(&binLength, bytes.data() + 20 + jsonLength, 4);
        return {json::parse(bytes.substr(20, jsonLength)), bytes.substr(28 + jsonLength, binLength)};
    }
    std::string Bytes() const {
        std::string text = doc.dump();
        text.append((4 - text.size() % 4) % 4, ' ');
        auto word = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
        const std::string body = word(static_cast<uint32_t>(text.size())) + word(0x4E4F534A) + text +
                                 word(static_cast<uint32_t>(bin.size())) + word(0x004E4942) + bin;
        return word(0x46546C67) + word(2) + word(static_cast<uint32_t>(12 + body.size())) + body;
    }
};

const std::filesystem::path kShipped =
    std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content/models/characters/walker.glb";

// The model with one attribute of its first primitive (or its indices) rewritten as floats,
// `first` in place of its first value: a number no integer type holds, as a hostile file has.
GlbParts WithFloats(const GlbParts& good, const std::string& attribute, float first) {
    GlbParts out = good;
    json& prim = out.doc["meshes"][0]["primitives"][0];
    const int index =
        attribute == "indices" ? prim["indices"].get<int>() : prim["attributes"][attribute].get<int>();
    json& accessor = out.doc["accessors"][static_cast<size_t>(index)];
    const std::string type = accessor["type"];
    const size_t width = type == "VEC4" ? 4 : 1;
    std::vector<float> values(accessor["count"].get<size_t>() * width, 0.0f);
    values[0] = first;
    out.bin.append((4 - out.bin.size() % 4) % 4, '\0');
    const size_t offset = out.bin.size();
    out.bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    out.doc["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * 4}});
    out.doc["buffers"][0]["byteLength"] = out.bin.size();
    accessor["bufferView"] = out.doc["bufferViews"].size() - 1;
    accessor["byteOffset"] = 0;
    accessor["componentType"] = 5126;
    accessor.erase("normalized");
    accessor.erase("min");
    accessor.erase("max");
    return out;
}

int NodeNamed(const json& doc, const std::string& name) {
    for (size_t i = 0; i < doc["nodes"].size(); ++i)
        if (doc["nodes"][i]["name"] == name) return static_cast<int>(i);
    return -1;
}

// The content check reads every model of the folder and names the file and the part at
// fault; a field naming a model that is not there names the field.
TEST(ModelContentTest, TheCheckNamesTheModelFileAndThePartAtFault) {
    const GlbParts good = GlbParts::Read(kShipped);
    ASSERT_TRUE(good.doc.contains("skins"));
    struct Case {
        const char* file;
        std::string bytes;
        std::string error;
    };
    GlbParts clip = good;
    clip.doc["animations"][0]["channels"][0]["target"]["node"] = NodeNamed(good.doc, "Body");
    const std::string clipName = good.doc["animations"][0]["name"];
    GlbParts noSkin = good;
    noSkin.doc.erase("skins");
    for (auto& node : noSkin.doc["nodes"]) node.erase("skin");
    GlbParts outside = good;
    outside.doc["buffers"][0]["uri"] = "../../../etc/passwd";
    GlbParts noBody = good;
    noBody.doc["nodes"][static_cast<size_t>(NodeNamed(good.doc, "Body"))]["name"] = "Torso";
    const Case cases[] = {
        {"clip", clip.Bytes(),
         "content/models/clip.glb: clip \"" + clipName +
             "\", channel 0: node \"Body\" is not a joint of the skin"},
        {"noskin", noSkin.Bytes(), "content/models/noskin.glb: expected one skin, found 0"},
        {"nobody", noBody.Bytes(), "content/models/nobody.glb: no node \"Body\" with a mesh"},
        {"cut", good.Bytes().substr(0, 400), "content/models/cut.glb: not a readable glTF binary ("},
        {"outside", outside.Bytes(), "content/models/outside.glb: not a readable glTF binary ("},
        // Numbers no index type holds are refused as read, never cast first.
        {"hugejoint", WithFloats(good, "JOINTS_0", 1.9e31f).Bytes(),
         "vertex 0 names joint 1.9e+31 of a skin of"},
        {"negativejoint", WithFloats(good, "JOINTS_0", -1.0f).Bytes(),
         "vertex 0 names joint -1 of a skin of"},
        {"nanindex", WithFloats(good, "indices", std::nanf("")).Bytes(), ": index nan is not one of the"},
    };
    TempContent files;
    files.Write("scenes/S.json", R"({"objects": [{"name": "Figure", "components": [
        {"type": "SkinnedMeshRenderer", "model": "characters/nope"}]}]})");
    files.Write("settings.json", R"({"bootScene": "S"})");
    for (const Case& c : cases) files.Write(std::string("models/") + c.file + ".glb", c.bytes);
    files.Write("models/good.glb", good.Bytes());
    ContentFolder folder;
    files.Open(folder);
    const std::string all = JoinedLines(folder.CheckAll());
    for (const Case& c : cases) EXPECT_NE(all.find(c.error), std::string::npos) << c.file << "\n" << all;
    EXPECT_EQ(all.find("good.glb"), std::string::npos) << all;
    EXPECT_NE(all.find("content/scenes/S.json: object \"Figure\", component \"SkinnedMeshRenderer\", field "
                       "\"model\": no model \"characters/nope\""),
              std::string::npos)
        << all;
    // What the buffer names is never read: the refusal says why.
    EXPECT_NE(all.find("refers to another file"), std::string::npos) << all;
}

// The loader turns the file's right-handed axes into the game's: what the generator put on
// the right (+X in the game) is on the right after loading, and faces still wind outward.
TEST(ModelContentTest, TheModelLoadsInTheGamesAxesWithOutwardFaces) {
    SkinnedModel model;
    std::string error;
    ASSERT_TRUE(SkinnedModel::Load(kShipped, model, error)) << error;
    const int hand = model.JointIndex("Hand R");
    ASSERT_GE(hand, 0);
    EXPECT_GT(glm::inverse(model.joints[static_cast<size_t>(hand)].inverseBind)[3].x, 0.1f);
    ASSERT_EQ(model.details.size(), 3u);
    int inward = 0, faces = 0;
    for (const auto& detail : model.details)
        for (size_t i = 0; i + 2 < detail.indices.size(); i += 3) {
            const auto& a = detail.vertices[detail.indices[i]];
            const auto& b = detail.vertices[detail.indices[i + 1]];
            const auto& c = detail.vertices[detail.indices[i + 2]];
            const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-9f) continue;
            ++faces;
            inward += glm::dot(n, a.normal + b.normal + c.normal) < 0 ? 1 : 0;
        }
    EXPECT_LT(inward, faces / 50) << inward << " of " << faces << " faces wind inward";
}

}  // namespace
