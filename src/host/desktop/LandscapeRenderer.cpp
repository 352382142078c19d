/*
 * Turns a Landscape into GPU data once and then draws it each frame. Draw compares the landscape
 * with the one last shown and, when it differs, has Build free the old data and make the terrain
 * mesh with its baked texture, the ring-shaped ridges and the props sorted into clusters. Props
 * are culled and drawn cluster by cluster, while terrain and ridges are single meshes that take
 * their placement from constant attributes. DrawRidges uses what Draw built, so it comes after
 * Draw, and both expect the scene shader to be in use with a current GL context.
 */
#include "host/desktop/LandscapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "host/desktop/Frustum.h"
#include "host/desktop/PrimitiveGeometry.h"

namespace {
// Attribute locations of the scene shader.
constexpr GLuint kModel = 3, kNormalMatrix = 7, kColor = 10;
constexpr int kTextureSize = 256;
constexpr float kClusterSize = 60;    // metres: props are culled in squares of this side
constexpr float kCoarseBeyond = 110;  // metres: round props farther than this use the coarse mesh
constexpr float kRidgeFoot = -40;     // hills reach down below the horizon, behind the terrain
constexpr float kSteepSlope = 0.58f;  // tan 30 degrees

// With an index buffer bound, GL reads the pointer argument of a draw call as a byte offset into
// that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
Vec3 Rgb(Color c) { return Vec3(c.r, c.g, c.b); }

// Where `v` falls between grid lines: the cell index and the fraction across it.
std::pair<size_t, float> Locate(const std::vector<float>& lines, float v) {
    const auto it = std::upper_bound(lines.begin(), lines.end(), v);
    const size_t i = std::clamp<size_t>(static_cast<size_t>(it - lines.begin()), 1, lines.size() - 1) - 1;
    return {i, std::clamp((v - lines[i]) / (lines[i + 1] - lines[i]), 0.0f, 1.0f)};
}

// A repeatable speckle in 0..1 per texel, so the ground is not one flat tone.
float Speckle(int x, int y) {
    // The arithmetic is unsigned so that overflow wraps in a defined way and a texel gets the same
    // value on every build.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// Smooth value noise in 0..1 over cells of 8 texels: where the ground lies bare.
float Patches(int x, int y) {
    constexpr int kCell = 8;
    // Texel 12 lies in cell 1, halfway across (4 / 8). Neighbouring cells share their corner
    // values, so the noise has no seams between them.
    const int cx = x / kCell, cy = y / kCell;
    const float fx = glm::smoothstep(0.0f, 1.0f, static_cast<float>(x % kCell) / kCell);
    const float fy = glm::smoothstep(0.0f, 1.0f, static_cast<float>(y % kCell) / kCell);
    const auto at = [](int i, int j) { return Speckle(i * 7919 + 17, j * 104729 + 3); };
    const float top = glm::mix(at(cx, cy), at(cx + 1, cy), fx);
    const float bottom = glm::mix(at(cx, cy + 1), at(cx + 1, cy + 1), fx);
    return glm::mix(top, bottom, fy);
}

bool InFlat(const Landscape::Terrain& t, float x, float z) {
    // The flat area is a Vec2 on the ground, so its y holds world z.
    return x >= t.flatMin.x && x <= t.flatMax.x && z >= t.flatMin.y && z <= t.flatMax.y;
}
}  // namespace

LandscapeRenderer::~LandscapeRenderer() { Release(); }

// GL ignores the name 0 when deleting, so this also works before anything was built. Names are
// reset to 0 so that a second call cannot delete objects that have since been given the same
// names.
void LandscapeRenderer::Release() {
    for (Mesh* m : {&terrain_, &ridges_}) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vertices);
        glDeleteBuffers(1, &m->indices);
        *m = Mesh{};
    }
    glDeleteTextures(1, &terrainTexture_);
    terrainTexture_ = 0;
    ridgeDraws_.clear();
    props_.reset();
    runs_.clear();
    clusters_.clear();
}

void LandscapeRenderer::Upload(Mesh& mesh, const PrimitiveGeometry& g) {
    glGenVertexArrays(1, &mesh.vao);
    // Bound before the upload so that the vertex array records the attribute layout and the index
    // buffer, which the draw calls later rely on.
    glBindVertexArray(mesh.vao);
    mesh.indexCount = PrimitiveMeshes::UploadGeometry(g, mesh.vertices, mesh.indices);
    // The per-instance attributes stay off: one placement for the whole mesh (SetPlainInstance).
    glBindVertexArray(0);
}

// Gives the instance attributes fixed values: an identity model matrix, an identity normal matrix
// and one colour. These values belong to the context and not to a vertex array, so they are set
// again before each plain mesh is drawn.
void LandscapeRenderer::SetPlainInstance(Color color) {
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(kModel + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f,
                         c == 3 ? 1.f : 0.f);
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3f(kNormalMatrix + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f);
    glVertexAttrib4f(kColor, color.r, color.g, color.b, color.a);
}

// The release comes first because the prop lists are appended to and the GL names overwritten.
// Ridges and props may be missing; their steps then leave nothing to draw.
void LandscapeRenderer::Build(const Landscape& landscape) {
    Release();
    if (!landscape.terrain.empty()) BuildTerrain(landscape.terrain);
    BuildRidges(landscape);
    BuildProps(landscape.props);
}

// Makes one vertex per grid crossing, then bakes the ground colours into a texture stretched once
// over the whole terrain. Needs at least two rising grid lines on each axis, since widths and
// slopes are divided by their spacing.
void LandscapeRenderer::BuildTerrain(const Landscape::Terrain& t) {
    const size_t columns = t.xs.size(), rows = t.zs.size();
    const float width = t.xs.back() - t.xs.front(), depth = t.zs.back() - t.zs.front();
    auto slopeAt = [&](size_t c, size_t r) {
        // The slope is taken between the two neighbours of a crossing; at the border the crossing
        // stands in for the missing one. Column 0 is thus measured from column 0 to column 1.
        const size_t c0 = c > 0 ? c - 1 : c, c1 = c + 1 < columns ? c + 1 : c;
        const size_t r0 = r > 0 ? r - 1 : r, r1 = r + 1 < rows ? r + 1 : r;
        return Vec2((t.HeightAt(c1, r) - t.HeightAt(c0, r)) / (t.xs[c1] - t.xs[c0]),
                    (t.HeightAt(c, r1) - t.HeightAt(c, r0)) / (t.zs[r1] - t.zs[r0]));
    };
    PrimitiveGeometry g;
    g.vertices.reserve(columns * rows);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const Vec2 slope = slopeAt(c, r);
            const Vec3 p(t.xs[c], t.HeightAt(c, r), t.zs[r]);
            // The shader turns v upside down (pictures are stored top row first).
            const Vec2 uv((p.x - t.xs.front()) / width, 1 - (p.z - t.zs.front()) / depth);
            // The normal of a height field is (-dh/dx, 1, -dh/dz): a rise of 1 per metre along x
            // leans it to about (-0.71, 0.71, 0).
            g.vertices.push_back({p, glm::normalize(Vec3(-slope.x, 1, -slope.y)), uv});
        }
    for (size_t r = 0; r + 1 < rows; ++r)
        for (size_t c = 0; c + 1 < columns; ++c) {
            // Cells wholly inside the flat area are left out. Testing two opposite corners is
            // enough because cell and area are both aligned to the axes. Their vertices stay, so
            // the index arithmetic below holds for every cell.
            if (InFlat(t, t.xs[c], t.zs[r]) && InFlat(t, t.xs[c + 1], t.zs[r + 1])) continue;
            const auto a = static_cast<uint32_t>(r * columns + c);
            const auto row = static_cast<uint32_t>(columns);
            // With 5 columns, the cell at row 1, column 2 starts at a = 7 and gives 7, 12, 8 and
            // 8, 12, 13. Both triangles wind the same way, which matters while face culling is on.
            g.indices.insert(g.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    Upload(terrain_, g);

    // The colour of the place's materials: the foot's ground to the high ground by height,
    // sand on a shore, bare patches of dirt over the gentle ground, rock on steep slopes, and
    // a little speckle; alpha is the rock's share, which picks the shader's grain up close.
    std::vector<uint8_t> texels(static_cast<size_t>(kTextureSize * kTextureSize * 4));
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // The half samples the texel's centre. Row 0 lies at the smallest z, where the
            // vertices have v = 1, which the shader turns into 0.
            const float wx = t.xs.front() + (static_cast<float>(x) + 0.5f) / kTextureSize * width;
            const float wz = t.zs.front() + (static_cast<float>(y) + 0.5f) / kTextureSize * depth;
            const auto [c, fx] = Locate(t.xs, wx);
            const auto [r, fz] = Locate(t.zs, wz);
            // Blends the height along x on the two grid lines around the point, then between those
            // lines along z.
            const float h0 = t.HeightAt(c, r) + (t.HeightAt(c + 1, r) - t.HeightAt(c, r)) * fx;
            const float h1 = t.HeightAt(c, r + 1) + (t.HeightAt(c + 1, r + 1) - t.HeightAt(c, r + 1)) * fx;
            const float h = h0 + (h1 - h0) * fz;
            // Steepness is not blended: it comes from the nearest of the cell's four corners.
            const float steep = glm::length(slopeAt(fx < 0.5f ? c : c + 1, fz < 0.5f ? r : r + 1));
            // Each blend below covers the ones before it, so rock on a steep slope hides sand and
            // dirt.
            Vec3 color = glm::mix(Rgb(t.low), Rgb(t.high), glm::smoothstep(0.0f, t.highAt, h));
            // The edges run downwards, so sand grows as the height falls. With sandBelow at 2, a
            // height of 2 has none, 1.7 half and 1.4 is all sand.
            color = glm::mix(color, Rgb(t.sand), glm::smoothstep(t.sandBelow, t.sandBelow - 0.6f, h));
            color = glm::mix(color, Rgb(t.dirt), glm::smoothstep(0.55f, 0.75f, Patches(x, y)));
            // Rock starts at a slope of about 0.35 and is complete at 0.58; halfway, near 0.46, it
            // covers half.
            const float rock = glm::smoothstep(kSteepSlope * 0.6f, kSteepSlope, steep);
            color = glm::mix(color, Rgb(t.steep), rock);
            // Scales by 0.9 to 1.1, so a bright colour can pass 1; the clamp below stops it from
            // wrapping round in a byte.
            color *= 0.9f + 0.2f * Speckle(x, y);
            uint8_t* out = &texels[static_cast<size_t>((y * kTextureSize + x) * 4)];
            for (int i = 0; i < 3; ++i)
                out[i] = static_cast<uint8_t>(std::clamp(color[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            out[3] = static_cast<uint8_t>(rock * 255.0f + 0.5f);
        }
    glGenTextures(1, &terrainTexture_);
    glBindTexture(GL_TEXTURE_2D, terrainTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtering at the border from mixing in colours of the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Builds each ridge as a closed ring of wall around the middle of the flat area, and all rings
// share one mesh. Each keeps its own index range so that it can have its own colour and fog.
void LandscapeRenderer::BuildRidges(const Landscape& landscape) {
    const Vec2 centre = (landscape.terrain.flatMin + landscape.terrain.flatMax) / 2.0f;
    PrimitiveGeometry g;
    for (const Landscape::Ridge& ridge : landscape.ridges) {
        const size_t first = g.indices.size();
        const size_t n = ridge.heights.size();
        const auto base = static_cast<uint32_t>(g.vertices.size());
        // Goes one step past the last height and repeats the first, which closes the ring. Four
        // heights give columns at 0, 90, 180, 270 and 360 degrees, each with a top and a foot
        // vertex, so 10 vertices.
        for (size_t i = 0; i <= n; ++i) {
            const float angle = static_cast<float>(i) / static_cast<float>(n) * 2 * std::numbers::pi_v<float>;
            const Vec3 out(std::sin(angle), 0, std::cos(angle));
            const Vec3 at = Vec3(centre.x, 0, centre.y) + out * ridge.distance;
            // Lit as a slope facing the centre.
            const Vec3 normal = glm::normalize(Vec3(0, 1, 0) - 0.8f * out);
            g.vertices.push_back({at + Vec3(0, ridge.heights[i % n], 0), normal, {0, 0}});
            g.vertices.push_back({at + Vec3(0, kRidgeFoot, 0), normal, {0, 1}});
        }
        for (size_t i = 0; i < n; ++i) {
            // Both ends must be negative for a gap; with one negative end the wall is still drawn,
            // sloping down to it.
            if (ridge.heights[i] < 0 && ridge.heights[(i + 1) % n] < 0) continue;  // a gap in the ridge
            // Each column holds two vertices, so column i starts at 2 * i after the ridge's base:
            // a and a + 2 are tops, a + 1 and a + 3 feet.
            const auto a = base + static_cast<uint32_t>(2 * i);
            g.indices.insert(g.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
        // The lower limit on haze matters because DrawRidges divides by it.
        ridgeDraws_.push_back({first, static_cast<GLsizei>(g.indices.size() - first), ridge.color,
                               ridge.distance, std::clamp(ridge.haze, 0.01f, 1.0f)});
    }
    // Reordering the draws is enough, since each one carries its own index range and the mesh
    // stays as it is.
    std::sort(ridgeDraws_.begin(), ridgeDraws_.end(),
              [](const RidgeDraw& a, const RidgeDraw& b) { return a.distance > b.distance; });
    if (!g.indices.empty()) Upload(ridges_, g);
}

// Sorts the props by ground square and then by shape, so that each cluster, and each shape within
// it, is one unbroken stretch of the instance buffer. A run can then be drawn with one call given
// its first index and count.
void LandscapeRenderer::BuildProps(const std::vector<Landscape::Prop>& props) {
    if (props.empty()) return;
    struct Placed {
        int64_t cluster;
        PrimitiveShape shape;
        PrimitiveMeshes::Instance instance;
        Vec3 centre;
        float radius;
    };
    std::vector<Placed> placed;
    placed.reserve(props.size());
    for (const Landscape::Prop& p : props) {
        Placed out{};
        out.shape = p.shape;
        out.instance.model =
            glm::translate(Mat4(1), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Mat4(1), p.scale);
        // The inverse transpose keeps normals at right angles to the surface under uneven scale.
        // It needs a scale that is not zero on any axis.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(out.instance.model)));
        for (int c = 0; c < 3; ++c) out.instance.normalColumns[c] = normal[c];
        out.instance.color = p.color;
        out.centre = p.position;
        // Uses the largest scale, so the sphere is big enough for a stretched prop whichever way
        // it is turned.
        out.radius = PrimitiveMeshes::BoundingRadius(p.shape) * std::max({p.scale.x, p.scale.y, p.scale.z});
        // Floor puts x = -10 in square -1. A plain cast would round towards zero and join the
        // squares on both sides of the origin.
        const auto cx = static_cast<int64_t>(std::floor(p.position.x / kClusterSize));
        const auto cz = static_cast<int64_t>(std::floor(p.position.z / kClusterSize));
        // Packs both square numbers into one sort key. Two squares cannot share a key while their
        // cz values differ by less than 100003.
        out.cluster = cx * 100003 + cz;
        placed.push_back(out);
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.cluster != b.cluster ? a.cluster < b.cluster : a.shape < b.shape;
    });
    std::vector<PrimitiveMeshes::Instance> instances;
    instances.reserve(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        // The cluster is added before its first run, so runs_.size() is the index that run will
        // get. If the sorted list reads box, box, plane in one square and box in the next, the
        // runs start at 0, 2 and 3 with counts 2, 1 and 1, and the clusters have 2 runs and 1.
        if (i == 0 || p.cluster != placed[i - 1].cluster) clusters_.push_back({p.centre, 0, runs_.size(), 0});
        if (i == 0 || p.cluster != placed[i - 1].cluster || p.shape != placed[i - 1].shape) {
            runs_.push_back({p.shape, i, 0});
            ++clusters_.back().runCount;
        }
        ++runs_.back().count;
        instances.push_back(p.instance);
    }
    // Each cluster's bounding sphere: around the mean of its props, out to the farthest.
    for (Cluster& cluster : clusters_) {
        // Runs of a cluster lie side by side, so its props reach from the start of its first run
        // to the end of its last.
        const size_t first = runs_[cluster.firstRun].first;
        const Run& last = runs_[cluster.firstRun + cluster.runCount - 1];
        const size_t end = last.first + last.count;
        Vec3 sum(0);
        for (size_t i = first; i < end; ++i) sum += placed[i].centre;
        cluster.centre = sum / static_cast<float>(end - first);
        for (size_t i = first; i < end; ++i)
            cluster.radius =
                std::max(cluster.radius, glm::distance(cluster.centre, placed[i].centre) + placed[i].radius);
    }
    // Instances are uploaded in sorted order, which is what makes the run indices valid in the
    // buffer.
    props_ = std::make_unique<PrimitiveMeshes>();
    props_->UploadInstances(instances.data(), instances.size());
}

void LandscapeRenderer::DrawProps(const Frustum& frustum, Vec3 eye) {
    if (!props_) return;
    for (const Cluster& cluster : clusters_) {
        if (frustum.Outside(cluster.centre, cluster.radius)) continue;
        // Measured to the near edge of the cluster, so no prop in it turns coarse too early. A
        // centre 150 metres away with radius 50 counts as 100 and stays fine; at 170 it counts as
        // 120 and goes coarse.
        const int detail = glm::distance(eye, cluster.centre) - cluster.radius > kCoarseBeyond ? 1 : 0;
        for (size_t r = cluster.firstRun; r < cluster.firstRun + cluster.runCount; ++r) {
            const Run& run = runs_[r];
            const bool round = run.shape != PrimitiveShape::Box && run.shape != PrimitiveShape::Plane;
            props_->Draw(run.shape, round ? detail : 0, run.first, run.count);
        }
    }
}

void LandscapeRenderer::Draw(const std::shared_ptr<Landscape>& landscape, const Frustum& frustum, Vec3 eye,
                             Uniforms uniforms) {
    // Compares pointers, so changes made inside the same landscape are not picked up. Holding the
    // shared pointer keeps the shown landscape alive, and a new one cannot turn up at its address
    // and pass for it. A landscape that differs from the shown one must not be null.
    if (landscape != shown_) {
        shown_ = landscape;
        Build(*landscape);
    }
    glUniform1i(uniforms.useTexture, 0);
    DrawProps(frustum, eye);
    if (terrain_.vao) {
        glUniform1i(uniforms.terrain, 1);
        glBindTexture(GL_TEXTURE_2D, terrainTexture_);
        glBindVertexArray(terrain_.vao);
        SetPlainInstance(Color{1, 1, 1, 1});
        glDrawElements(GL_TRIANGLES, terrain_.indexCount, GL_UNSIGNED_INT, nullptr);
        // Switched off again so that whatever is drawn next with this shader is not treated as
        // terrain.
        glUniform1i(uniforms.terrain, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindVertexArray(0);
}

void LandscapeRenderer::DrawRidges(Vec2 fogRange, Uniforms uniforms) {
    if (!ridges_.vao) return;
    // Seen from the play area a ridge fades into the horizon by its own haze, not the
    // camera's fog (which would hide it altogether). Beyond a near far plane its depth is
    // held at the far plane, where the sky lies: it covers the sky, not what stands nearer,
    // and the ridges go far to near so a nearer one stays in front.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_CLAMP);
    // Depth held at the far plane equals the cleared depth, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(ridges_.vao);
    for (const RidgeDraw& ridge : ridgeDraws_) {
        SetPlainInstance(ridge.color);
        // Haze is the share of the fog range at which the ridge stands: a distance of 1000 and a
        // haze of 0.5 give a range of 0 to 2000, with the ridge halfway.
        glUniform2f(uniforms.fogRange, 0, ridge.distance / ridge.haze);
        glDrawElements(GL_TRIANGLES, ridge.indexCount, GL_UNSIGNED_INT,
                       Offset(ridge.firstIndex * sizeof(uint32_t)));
    }
    // Puts back the camera's fog and then fixed GL states, not saved ones: the scene is expected
    // to run with GL_LESS, depth clamping off and face culling on.
    glUniform2f(uniforms.fogRange, fogRange.x, fogRange.y);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_CLAMP);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}
