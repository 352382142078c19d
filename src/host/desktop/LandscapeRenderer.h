#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "host/desktop/PrimitiveMeshes.h"
#include "platform/engine/Landscape.h"

struct Frustum;
struct PrimitiveGeometry;

// Draws a place's landscape (terrain, hills and props) through the scene's program, which
// the caller has in use with the camera's uniforms set. Everything is built on the GPU
// once when the shown landscape changes: the terrain and the hills as meshes (the terrain's
// colour and rock share in a texture, its materials blended by height, slope and patches),
// the props as instances in clusters that are culled as a whole.
class LandscapeRenderer {
public:
    // The scene program's uniforms this renderer changes (and puts back).
    struct Uniforms {
        GLint useTexture, terrain, fogRange;
    };

    LandscapeRenderer() = default;
    ~LandscapeRenderer();
    LandscapeRenderer(const LandscapeRenderer&) = delete;
    LandscapeRenderer& operator=(const LandscapeRenderer&) = delete;

    // The terrain and the props.
    void Draw(const std::shared_ptr<Landscape>& landscape, const Frustum& frustum, Vec3 eye,
              Uniforms uniforms);
    // The hills on the horizon, over the sky: wherever the far plane lies, they stand where
    // nothing nearer was drawn. `fogRange` is the camera's (start, end), put back after;
    // the hills fade by their own haze instead.
    void DrawRidges(Vec2 fogRange, Uniforms uniforms);

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    struct Run {
        PrimitiveShape shape;
        size_t first, count;
    };
    struct Cluster {
        Vec3 centre;
        float radius;
        size_t firstRun, runCount;
    };
    struct RidgeDraw {
        size_t firstIndex;
        GLsizei indexCount;
        Color color;
        float distance, haze;
    };

    void Build(const Landscape& landscape);
    void BuildTerrain(const Landscape::Terrain& terrain);
    void BuildRidges(const Landscape& landscape);
    void BuildProps(const std::vector<Landscape::Prop>& props);
    void Release();
    static void Upload(Mesh& mesh, const PrimitiveGeometry& geometry);
    static void SetPlainInstance(Color color);
    void DrawProps(const Frustum& frustum, Vec3 eye);

    std::shared_ptr<Landscape> shown_;  // kept alive so a new one never reuses its address
    Mesh terrain_, ridges_;
    GLuint terrainTexture_ = 0;
    std::vector<RidgeDraw> ridgeDraws_;
    std::unique_ptr<PrimitiveMeshes> props_;
    std::vector<Run> runs_;
    std::vector<Cluster> clusters_;
};
