/*
 * Names each ShowResult; the video-ad settings are matched against these same strings, case
 * included.
 */
#include "platform/ads/ShowResult.h"

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}
