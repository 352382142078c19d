/*
 * Reads the link prefixes from Settings on every call and appends the package identifier with
 * nothing in between, so a prefix must end exactly where the identifier starts.
 */
#include "platform/services/StoreLinks.h"

#include "platform/services/Services.h"
#include "platform/services/Settings.h"

std::string StoreLinks::ShareLinkPrefix() { return Settings::String("links.shareLinkPrefix"); }
std::string StoreLinks::RateLinkPrefix() { return Settings::String("links.rateLinkPrefix"); }
std::string StoreLinks::MoreGamesURL() { return Settings::String("links.moreGamesURL"); }
std::string StoreLinks::RatePage() { return RateLinkPrefix() + Services::PackageIdentifier(); }
std::string StoreLinks::SharePage() { return ShareLinkPrefix() + Services::PackageIdentifier(); }
