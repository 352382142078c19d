/*
 * Lets the video-ad network report its events; a finish can arrive without a start, when a video
 * was not ready or failed to play.
 */
#pragma once
#include <string>

#include "platform/ads/ShowResult.h"

// Receives the video-ad network's notifications.
class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    virtual void OnVideoAdReady(const std::string& placement) = 0;
    virtual void OnVideoAdError(const std::string& message) = 0;
    virtual void OnVideoAdStart(const std::string& placement) = 0;
    virtual void OnVideoAdFinish(const std::string& placement, ShowResult result) = 0;
};
