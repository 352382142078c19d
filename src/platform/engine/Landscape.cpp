/*
 * Passes a landscape's members to a field visitor under their authored names, part by part, and
 * checks values that the types alone cannot guarantee. The check reports each problem under the
 * path of the field at fault and carries on, so one pass can report several.
 */
#include "platform/engine/Landscape.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/content/AssetRegistry.h"

SNIPER_ASSET(Landscape)

void Landscape::Sky::Fields(FieldVisitor& v) {
    v.Field("zenith", zenith);
    v.Field("horizon", horizon);
    v.Field("sun", sun);
    v.Field("sunSize", sunSize);
    v.Field("clouds", clouds);
    v.Field("cloudCover", cloudCover);
    v.Field("cloudColor", cloudColor);
}

void Landscape::Ridge::Fields(FieldVisitor& v) {
    v.Field("distance", distance);
    v.Field("color", color);
    v.Field("haze", haze);
    v.Field("heights", heights);
}

void Landscape::Terrain::Fields(FieldVisitor& v) {
    v.Field("xs", xs);
    v.Field("zs", zs);
    v.Field("heights", heights);
    v.Field("flatMin", flatMin);
    v.Field("flatMax", flatMax);
    v.Field("low", low);
    v.Field("high", high);
    v.Field("steep", steep);
    v.Field("highAt", highAt);
    v.Field("dirt", dirt);
    v.Field("sand", sand);
    v.Field("sandBelow", sandBelow);
    v.Field("detail", detail);
}

void Landscape::Prop::Fields(FieldVisitor& v) {
    v.Field("shape", shape);
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("scale", scale);
    v.Field("color", color);
}

void Landscape::Fields(FieldVisitor& v) {
    v.Field("sky", sky);
    v.Field("fogStart", fogStart);
    v.Field("fogEnd", fogEnd);
    v.Field("ridges", ridges);
    v.Field("terrain", terrain);
    v.Field("props", props);
}

namespace {
// Strictly rising: no neighbour pair where the next does not exceed the one before.
bool Ascending(const std::vector<float>& v) {
    // With greater_equal an equal pair counts as a failure: {0, 10, 10} is refused at its second
    // pair. A list of none or one has no pair and passes.
    return std::adjacent_find(v.begin(), v.end(), std::greater_equal<>()) == v.end();
}
}  // namespace

void Landscape::Check(const FieldProblem& problem) const {
    for (size_t i = 0; i < ridges.size(); ++i) {
        const std::string at = "ridges[" + std::to_string(i) + "]";
        if (ridges[i].heights.size() < 3) problem(at + ".heights", "a ridge needs at least 3 heights");
        if (ridges[i].distance <= 0) problem(at + ".distance", "must be more than 0");
    }
    const Terrain& t = terrain;
    if (!Ascending(t.xs)) problem("terrain.xs", "grid lines must rise strictly");
    if (!Ascending(t.zs)) problem("terrain.zs", "grid lines must rise strictly");
    // HeightAt reads heights[row * xs.size() + column], so the count must match the grid exactly:
    // 3 xs by 2 zs need 6 heights, the last at 1 * 3 + 2 = 5. A landscape without terrain passes,
    // as 0 * 0 equals its empty list.
    if (t.heights.size() != t.xs.size() * t.zs.size())
        problem("terrain.heights", "expected " + std::to_string(t.xs.size() * t.zs.size()) +
                                       " heights (xs by zs), found " + std::to_string(t.heights.size()));
    // Checked even without a terrain, where the default of 20 passes.
    if (t.highAt <= 0) problem("terrain.highAt", "must be more than 0");
}
