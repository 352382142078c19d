#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/MobileAdNetwork.h"
#include "platform/ads/VideoAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/services/Settings.h"

// A fresh engine and ad networks scripted by an "ads" settings section: instant,
// always-filled loads and one-second shows unless a test says otherwise.
class AdSimulationFixture : public ::testing::Test {
protected:
    void SetUp() override { Script(nlohmann::json::object()); }

    // Installs the base script with `patch` merged over it (RFC 7386 merge).
    void Script(const nlohmann::json& patch) {
        nlohmann::json root = nlohmann::json::object();
        root["ads"] = BaseScript();
        if (patch.is_object()) root["ads"].merge_patch(patch);
        Settings::Install(root);
    }
    static nlohmann::json BaseScript() {
        const nlohmann::json format = {
            {"latency", 0.5}, {"fillRate", 1.0}, {"pattern", ""}, {"showSeconds", 1.0}};
        return {{"mobileNetwork", {{"banner", format}, {"interstitial", format}, {"rewarded", format}}},
                {"videoNetwork",
                 {{"ready", true}, {"readyLatency", 0.5}, {"showSeconds", 1.0}, {"results", {"Finished"}}}}};
    }
    void Run(float seconds) {
        for (int frames = static_cast<int>(seconds * Time::kFixedFramesPerSecond + 0.5f); frames > 0;
             --frames)
            engine.Step(Time::kFixedStep);
    }

    Engine engine;

private:
};
