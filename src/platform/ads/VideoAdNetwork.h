#pragma once
#include <string>

#include "platform/ads/VideoAdListener.h"
#include "platform/engine/Signal.h"

// The simulated video-ad network: placements shown by name, one shared video inventory.
// Behaviour comes from settings "ads.videoNetwork":
//   ready         whether the network ever has a video (default true)
//   readyLatency  game seconds after initialising, and after each show, until a video
//                 is ready again (default 2)
//   showSeconds   real seconds a video plays (default 5)
//   results       how shown videos end, cycling: "Finished", "Skipped" or "Failed"
//                 (default ["Finished"]); a skip button press always ends in Skipped
// A placement named "rewardedVideo" plays as a rewarded video (countdown, skip button);
// any other name as an interstitial video.
class VideoAdNetwork {
public:
    // `listener` hears the network until removed, or until `owner` (the component it
    // belongs to; null for none) is destroyed.
    static ListenerId AddListener(VideoAdListener& listener, Component* owner);
    static bool RemoveListener(ListenerId id);
    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static bool TestMode();
    static const std::string& GameId();
    // Whether the default placement has a video to show now.
    static bool IsReady();
    // Throws std::logic_error while another full-screen ad is on screen.
    static void Show(const std::string& placement);
    // Forgets the session: listeners, initialisation, result cycle (a new engine starts a
    // new one).
    static void ResetSimulation();
};
