#pragma once
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "platform/ads/AdSimulationFixture.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"

// An ad manager over scripted networks, with every log line stamped with the game time.
class AdMobManagerFixture : public AdSimulationFixture {
protected:
    struct Line {
        double time;
        bool warning;
        std::string text;
    };

    void SetUp() override {
        AdSimulationFixture::SetUp();
        AdMobManager::isCash = AdMobManager::isDiamond = AdMobManager::isEnergy = AdMobManager::isNextLevel =
            false;
        ScriptManager(nlohmann::json::object());
        previousSink_ = Log::SetSink([this](bool warning, const std::string& text) {
            log.push_back({Time::timeAsDouble(), warning, text});
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink_);
        AdSimulationFixture::TearDown();
    }

    // The manager's own settings (real units off, video ready quickly), then `patch`.
    void ScriptManager(const nlohmann::json& patch) {
        nlohmann::json ads = {
            {"testAds", false},
            {"gameId", "7654321"},
            {"units",
             {{"banner", "pub-1/1"},
              {"rectangle", "pub-1/2"},
              {"interstitial", "pub-1/3"},
              {"rewarded", "pub-1/4"}}},
            {"testUnits", {{"banner", "pub-0/1"}, {"interstitial", "pub-0/2"}, {"rewarded", "pub-0/3"}}},
            {"placements", {{"video", "video"}, {"rewardedVideo", "rewardedVideo"}}}};
        if (patch.is_object()) ads.merge_patch(patch);
        Script(ads);
    }

    // Puts a manager in the scene and runs its first frame (the start-up).
    AdMobManager* StartManager() {
        AdMobManager* m = GameObject::Create("Ads")->AddComponent<AdMobManager>();
        engine.Step(Time::kFixedStep);
        startTime = Time::timeAsDouble();
        return m;
    }

    // Game times (since start-up) of the log lines containing `text`.
    std::vector<double> TimesOf(const std::string& text) const {
        std::vector<double> out;
        for (const Line& l : log)
            if (l.text.find(text) != std::string::npos) out.push_back(l.time - startTime);
        return out;
    }
    int Count(const std::string& text) const { return static_cast<int>(TimesOf(text).size()); }

    std::vector<Line> log;
    double startTime = 0;

private:
    Log::Sink previousSink_;
};
