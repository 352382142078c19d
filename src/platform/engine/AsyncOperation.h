#pragma once
#include <string>

// Progress of an asynchronous scene load. `progress` climbs over several frames and
// stops at 0.9 while `allowSceneActivation` is false; once activation is allowed the
// scene switches at the end of that frame, `progress` becomes 1 and `isDone` true.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;  // the scene could not be loaded; isDone is true at once
};
