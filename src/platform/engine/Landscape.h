#pragma once
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/math/MathTypes.h"

// What a place looks like beyond its play area, as a shared data asset: the sky's colours,
// the ridges of hills on the horizon, a height grid of terrain around the play area and
// the static props that stand on it. It is only looked at: nothing of it collides.
struct Landscape {
    struct Sky {
        Color zenith{0.32f, 0.5f, 0.78f, 1};
        Color horizon{0.72f, 0.8f, 0.86f, 1};  // also the haze the world fades into
        Color sun{1, 0.95f, 0.8f, 1};
        float sunSize = 2.5f;  // the disc's radius, degrees
        // Clouds: a repeating picture (alpha: how thick) drawn on a plane high over the
        // place, `cloudCover` 0 (none) .. 1 (as painted); `cloudColor` their lit colour.
        std::shared_ptr<Picture> clouds;
        float cloudCover = 0;
        Color cloudColor{1, 1, 1, 1};

        void Fields(FieldVisitor& v);
    };
    // A ring of hill tops round the play area's centre, evenly spaced by angle starting
    // at +Z and turning towards +X; the silhouette is hazed by `haze` (0 clear .. 1 gone).
    struct Ridge {
        float distance = 500;  // metres from the centre
        Color color{0.35f, 0.42f, 0.35f, 1};
        float haze = 0.5f;
        std::vector<float> heights;  // metres above the ground, at least 3

        void Fields(FieldVisitor& v);
    };
    // Heights at the crossings of grid lines `xs` by `zs` (both ascending, metres), row by
    // row of z. Cells whose corners all lie in the rectangle flatMin..flatMax (x, z) are
    // the play area's own ground and are not drawn.
    struct Terrain {
        std::vector<float> xs;
        std::vector<float> zs;
        std::vector<float> heights;
        Vec2 flatMin{0, 0};
        Vec2 flatMax{0, 0};
        Color low{0.36f, 0.42f, 0.26f, 1};    // colour at the foot
        Color high{0.48f, 0.5f, 0.34f, 1};    // colour at `highAt` metres and above
        Color steep{0.45f, 0.42f, 0.38f, 1};  // colour of slopes steeper than 30 degrees (rock)
        float highAt = 20;
        Color dirt{0.42f, 0.35f, 0.26f, 1};  // bare patches scattered over the gentle ground
        Color sand{0.66f, 0.6f, 0.47f, 1};   // the shore, on ground lower than `sandBelow` metres
        float sandBelow = -1000;             // none by default
        // Grain repeated over the ground up close: red for soft ground, green for rock; blue
        // varies wide tiled surfaces in patches.
        std::shared_ptr<Picture> detail;

        void Fields(FieldVisitor& v);
        bool empty() const { return xs.size() < 2 || zs.size() < 2; }
        float HeightAt(size_t column, size_t row) const { return heights[row * xs.size() + column]; }
    };
    struct Prop {
        PrimitiveShape shape = PrimitiveShape::Box;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        Color color;

        void Fields(FieldVisitor& v);
    };

    Sky sky;
    // The place's own fog for a camera that clears to its sky (metres; an end of 0 keeps the
    // camera's): sea fog on the coast comes in nearer than the valley's haze.
    float fogStart = 0;
    float fogEnd = 0;
    std::vector<Ridge> ridges;
    Terrain terrain;
    std::vector<Prop> props;

    void Fields(FieldVisitor& v);
    void Check(const FieldProblem& problem) const;
};
