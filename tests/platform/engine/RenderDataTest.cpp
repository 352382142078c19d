/*
 * Covers the data a renderer reads from the scene: the lists of enabled cameras and mesh
 * renderers, the main camera and light, layer masks and screen projection. The lists are reached
 * through static functions, so the tests check that enabling, deactivating, destroying, spawning
 * and engine teardown all keep them in step with the live objects. Camera order matters for
 * choosing the main one, while renderers are checked by membership alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"

namespace {
class RenderDataTest : public ::testing::Test {
protected:
    void Step() { engine.Step(Time::kFixedStep); }

    Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }

    Engine engine;
};

// Looks for membership only, because removal from the renderer list may change its order.
template <class T>
bool Holds(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(RenderDataTest, CameraRegistryFollowsEnableDisableAndDestroy) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{a, b}));

    a->SetEnabled(false);
    EXPECT_EQ(Camera::AllEnabled(), std::vector<Camera*>{b});
    a->SetEnabled(true);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::AllEnabled(), std::vector<Camera*>{a});

    // Disabling or deactivating took effect at once, but a destroyed camera is only checked after
    // the step that carries out the destruction.
    GameObject::Destroy(a->gameObject());
    Step();
    EXPECT_TRUE(Camera::AllEnabled().empty());
}

TEST_F(RenderDataTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Scope");
    Camera* player = MakeCamera("Player", Camera::kMainCameraTag);
    Camera* spare = MakeCamera("Spare", Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), player);
    player->SetEnabled(false);
    EXPECT_EQ(Camera::main(), spare);
    player->SetEnabled(true);  // re-enabled: now after spare
    EXPECT_EQ(Camera::main(), spare);
    // The tag is looked at when main() is called, so changing it on an enabled camera is enough to
    // change the answer.
    spare->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), player);
}

TEST_F(RenderDataTest, RegistriesAreEmptyAfterTheEngineIsTornDown) {
    {
        // The fixture's own engine holds no objects here, so whatever remained in the lists would
        // come from this one.
        Engine inner;
        MakeCamera("Cam", Camera::kMainCameraTag);
        GameObject::Create("Box")->AddComponent<MeshRenderer>();
        GameObject::Create("Sun")->AddComponent<Light>();
    }
    EXPECT_TRUE(Camera::AllEnabled().empty());
    EXPECT_TRUE(MeshRenderer::AllEnabled().empty());
    EXPECT_EQ(Light::main(), nullptr);
}

TEST_F(RenderDataTest, CullingMaskSelectsLayers) {
    Camera* cam = MakeCamera("Cam");
    EXPECT_TRUE(cam->DrawsLayer(0));
    EXPECT_TRUE(cam->DrawsLayer(31));
    // Bit n stands for layer n: this mask is 32 + 256 = 288 and draws layers 5 and 8 only. Layer
    // 32 has no bit in a 32-bit mask and must give false.
    cam->cullingMask = (1 << 5) | (1 << 8);
    EXPECT_TRUE(cam->DrawsLayer(5));
    EXPECT_TRUE(cam->DrawsLayer(8));
    EXPECT_FALSE(cam->DrawsLayer(0));
    EXPECT_FALSE(cam->DrawsLayer(32));
}

TEST_F(RenderDataTest, ScreenPointsRoundTripThroughTheCameraAtTheHostScreenSize) {
    // The screen size is static and would carry over into other tests, so the last line of this
    // one sets 1280 by 720.
    Camera::SetScreenSize(1920, 1080);
    Camera* cam = MakeCamera("Cam");
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({10, 30, 0});
    // Off the axis and 10 units ahead of a turned, moved camera, so an error in position, rotation
    // or depth would show. The way back needs the depth kept in the screen point's z.
    const Vec3 world = cam->transform().TransformPoint({0.5f, -0.2f, 10});
    const Vec3 screen = cam->WorldToScreenPoint(world);
    const Vec3 back = cam->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);

    // A point straight ahead lands in the middle of the screen, at 1920 / 2 = 960 and 1080 / 2 =
    // 540, whatever its distance.
    const Vec3 centre = cam->WorldToScreenPoint(cam->transform().TransformPoint({0, 0, 5}));
    EXPECT_NEAR(centre.x, 960, 1e-2f);
    EXPECT_NEAR(centre.y, 540, 1e-2f);
    const Ray ray = cam->ScreenPointToRay({960, 540});
    const Vec3 forward = cam->transform().forward();
    EXPECT_NEAR(ray.direction.x, forward.x, 1e-4f);
    EXPECT_NEAR(ray.direction.y, forward.y, 1e-4f);
    EXPECT_NEAR(ray.direction.z, forward.z, 1e-4f);
    Camera::SetScreenSize(1280, 720);
}

TEST_F(RenderDataTest, RendererRegistryFollowsEnableAndSurvivesSwapRemoval) {
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 5; ++i) renderers.push_back(GameObject::Create("R")->AddComponent<MeshRenderer>());
    renderers[1]->SetEnabled(false);
    GameObject::Destroy(renderers[3]);
    Step();
    renderers[0]->gameObject()->SetActive(false);

    // A reference to the list itself, so the checks further down see later changes without
    // fetching it again. With 1 disabled, 3 destroyed and 0 inactive, 2 and 4 are left.
    const auto& live = MeshRenderer::AllEnabled();
    EXPECT_EQ(live.size(), 2u);
    EXPECT_TRUE(Holds(live, renderers[2]));
    EXPECT_TRUE(Holds(live, renderers[4]));

    // Turning 1 on and 2 off leaves 1 and 4.
    renderers[1]->SetEnabled(true);
    renderers[2]->SetEnabled(false);
    renderers[1]->SetEnabled(true);  // no double entry
    EXPECT_EQ(live.size(), 2u);
    EXPECT_TRUE(Holds(live, renderers[1]));
    EXPECT_TRUE(Holds(live, renderers[4]));
}

TEST_F(RenderDataTest, SpawnedRendererRegistersItselfWithItsOwnMaterial) {
    auto* original = GameObject::Create("Rifle")->AddComponent<MeshRenderer>();
    original->shape = PrimitiveShape::Cylinder;
    auto skin = std::make_shared<Picture>(Picture{"Gold", "pictures/gold.png"});
    GameObject* copy = GameObject::Spawn(*original->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    // Set on the copy alone: the original's texture must stay null, which it would not if both
    // shared one material.
    copied->material.mainTexture = skin;

    EXPECT_EQ(MeshRenderer::AllEnabled().size(), 2u);
    EXPECT_TRUE(Holds(MeshRenderer::AllEnabled(), copied));
    EXPECT_EQ(copied->shape, PrimitiveShape::Cylinder);
    EXPECT_EQ(original->material.mainTexture, nullptr);
}

TEST_F(RenderDataTest, MainLightIsTheFirstEnabledLight) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    auto* fill = GameObject::Create("Fill")->AddComponent<Light>();
    EXPECT_EQ(Light::main(), sun);
    sun->gameObject()->SetActive(false);
    EXPECT_EQ(Light::main(), fill);
    // A pitch of 90 degrees turns the light straight down, so y is -1. Its direction can be read
    // even while its object is inactive.
    sun->transform().SetEulerAngles({90, 0, 0});
    EXPECT_NEAR(sun->direction().y, -1, 1e-5f);
}
}  // namespace
