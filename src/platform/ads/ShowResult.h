#pragma once

// How a video placement ended, as the video-ad network reports it.
enum class ShowResult { Failed, Skipped, Finished };

const char* ShowResultName(ShowResult result);
