/*
 * Simulates one video-ad session per engine. Initialize stocks the first video, Show plays it on
 * AdOverlay, and Finish restocks and reports the result, so after a video IsReady stays false
 * until the restock delay has passed. Restocking runs on game time, the countdown on screen on
 * real time. Listeners are told of a video that is not ready or fails to play, while a clash with
 * another full-screen ad throws.
 */
#include "platform/ads/VideoAdNetwork.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdTimer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Settings.h"

namespace {
struct Session {
    bool initialized = false;
    bool testMode = false;
    bool showing = false;
    std::string gameId;
    double readyAt = 0;  // game time
    size_t resultIndex = 0;
    AdTimer::Token token = AdTimer::MakeToken();
};

// A notification, made once and handed to every listener.
using Call = std::function<void(VideoAdListener&)>;

// Per engine: a new engine starts a new session.
struct SessionService final : EngineService {
    Session session;
    Signal<const Call&> listeners;
};

SessionService& Service() { return Engine::Get().Service<SessionService>(); }
Session& S() { return Service().session; }

std::string DefaultPlacement() { return Settings::String("ads.videoNetwork.defaultPlacement", "video"); }

bool IsRewardedPlacement(const std::string& placement) {
    const nlohmann::json* list = Settings::Find("ads.videoNetwork.rewardedPlacements");
    // Without a list in the settings only "rewardedVideo" counts as rewarded; an empty list leaves
    // no placement rewarded.
    if (!list || !list->is_array()) return placement == "rewardedVideo";
    return std::any_of(list->begin(), list->end(), [&](const nlohmann::json& p) {
        return p.is_string() && p.get<std::string>() == placement;
    });
}

// The planned ending of the next shown video.
ShowResult NextResult() {
    const nlohmann::json* list = Settings::Find("ads.videoNetwork.results");
    if (!list || !list->is_array() || list->empty()) return ShowResult::Finished;
    // Cycles through the list: with two entries, the first three shows use entries 0, 1 and 0. An
    // entry that is not a string matches no result name and ends in the warning.
    const nlohmann::json& entry = (*list)[S().resultIndex++ % list->size()];
    const std::string name = entry.is_string() ? entry.get<std::string>() : "";
    for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
        if (name == ShowResultName(r)) return r;
    Log::Warning("Settings ads.videoNetwork.results: \"" + name +
                 "\" is not Finished, Skipped or Failed; the video finishes.");
    return ShowResult::Finished;
}

void Notify(const Call& call) { Service().listeners.Notify(call); }

// Makes a video available `readyLatency` game seconds from now, and says so then.
void Restock() {
    const float latency =
        std::max(0.0f, static_cast<float>(Settings::Number("ads.videoNetwork.readyLatency", 2.0)));
    // Set even when the setting below is off, so if that is turned on later IsReady follows,
    // though this call announces nothing.
    S().readyAt = Time::timeAsDouble() + latency;
    if (!Settings::Bool("ads.videoNetwork.ready", true)) return;
    AdTimer::After(latency, false, S().token, [] {
        // Checked again because a video may be showing, or the setting off, by the time the delay
        // ends.
        if (VideoAdNetwork::IsReady())
            Notify([](VideoAdListener& l) { l.OnVideoAdReady(DefaultPlacement()); });
    });
}

void Finish(const std::string& placement, ShowResult result) {
    S().showing = false;
    // Restocking precedes the notification, so a listener sees the new wait: at game time 10 with
    // latency 2, readyAt is already 12.
    Restock();
    Notify([&](VideoAdListener& l) { l.OnVideoAdFinish(placement, result); });
}
}  // namespace

ListenerId VideoAdNetwork::AddListener(VideoAdListener& listener, Component* owner) {
    // Only a reference is captured, so the listener must outlive its registration.
    return Service().listeners.Add(owner, [&listener](const Call& call) { call(listener); });
}

bool VideoAdNetwork::RemoveListener(ListenerId id) { return Service().listeners.Remove(id); }

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    Session& s = S();
    if (s.initialized) return;
    // Digits only: "12a" is refused. initialized stays false, so a later call with a valid
    // identifier still works.
    if (gameId.empty() || gameId.find_first_not_of("0123456789") != std::string::npos) {
        Log::Warning("Video ads: \"" + gameId + "\" is not a numeric game identifier; video ads stay off.");
        Notify([&](VideoAdListener& l) { l.OnVideoAdError("Invalid game identifier \"" + gameId + "\""); });
        return;
    }
    s.initialized = true;
    s.testMode = testMode;
    s.gameId = gameId;
    Log::Info("Video ads: initialised for game " + gameId + (testMode ? " in test mode" : ""));
    Restock();
}

bool VideoAdNetwork::IsInitialized() { return S().initialized; }

bool VideoAdNetwork::TestMode() { return S().testMode; }

const std::string& VideoAdNetwork::GameId() { return S().gameId; }

bool VideoAdNetwork::IsReady() {
    const Session& s = S();
    return s.initialized && !s.showing && Settings::Bool("ads.videoNetwork.ready", true) &&
           Time::timeAsDouble() >= s.readyAt;
}

void VideoAdNetwork::Show(const std::string& placement) {
    if (AdOverlay::Current())
        throw std::logic_error("Video placement " + placement + ": another full-screen ad is showing.");
    if (!IsReady()) {
        Notify([&](VideoAdListener& l) { l.OnVideoAdError("Placement " + placement + " is not ready"); });
        // Reported without Finish, so the refusal does not restart the restock wait.
        Notify([&](VideoAdListener& l) { l.OnVideoAdFinish(placement, ShowResult::Failed); });
        return;
    }
    Log::Info("Video ads: showing placement " + placement);
    // Taken only past the readiness check, so refused shows do not use up a planned result.
    const ShowResult planned = NextResult();
    if (planned == ShowResult::Failed) {
        Notify([&](VideoAdListener& l) { l.OnVideoAdError("Placement " + placement + " failed to play"); });
        Finish(placement, ShowResult::Failed);
        return;
    }
    S().showing = true;
    // The kind decides which overlay button can end the video: skip for rewarded placements, close
    // for the rest.
    const auto kind =
        IsRewardedPlacement(placement) ? AdOverlay::Kind::RewardedVideo : AdOverlay::Kind::Interstitial;
    const float seconds =
        std::max(0.0f, static_cast<float>(Settings::Number("ads.videoNetwork.showSeconds", 5.0)));
    AdOverlay::Present(kind, placement, seconds, S().token, [placement, planned](AdOverlay::Ending ending) {
        // The plan holds only for a completed countdown: a planned Finished that is closed early
        // becomes Skipped.
        Finish(placement, ending == AdOverlay::Ending::Completed ? planned : ShowResult::Skipped);
    });
    Notify([&](VideoAdListener& l) { l.OnVideoAdStart(placement); });
}

void VideoAdNetwork::ResetSimulation() {
    // The old token dies here, so delayed restock announcements and end handlers of the old
    // session never run.
    S() = Session{};
    Service().listeners.RemoveAll();
}
