#pragma once
#include <string>

// The deployment's store links (content/settings.json "links"), read at the moment of
// use. The game's own page is reached by appending the app's package identifier.
class StoreLinks {
public:
    // Web link prefix of the game's store page, shared with friends.
    static std::string ShareLinkPrefix();
    // Link prefix that opens the game's page in the store, for rating it.
    static std::string RateLinkPrefix();
    // The developer's store page.
    static std::string MoreGamesURL();

    // RateLinkPrefix() followed by the package identifier.
    static std::string RatePage();
    // ShareLinkPrefix() followed by the package identifier.
    static std::string SharePage();
};
