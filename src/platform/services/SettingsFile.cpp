/*
 * Loads settings.json, checks its shape and hands back the raw JSON together with a list of
 * problems. The nested records mirror the file's layout, and their Fields methods pair each JSON
 * key with a member of the expected type. Read runs the records over the file, then checks by hand
 * what they don't cover: that bootScene is present and that the key bindings are well formed. All
 * findings collect in one report, whose lines become the return value.
 */
#include "platform/services/SettingsFile.h"

#include "platform/ads/ShowResult.h"
#include "platform/content/ContentFolder.h"
#include "platform/content/FieldLoader.h"
#include "platform/content/JsonFile.h"

SNIPER_ENUM_NAMES(ShowResult, "Failed", "Skipped", "Finished")

namespace {

// The shape of settings.json, as its readers (Settings::String("links.moreGamesURL"), ...)
// expect it. The values themselves are read through Settings; these records only check.
struct Links {
    std::string storePrefix, developerPage, privacyPolicy, shareText, shareLinkPrefix, rateLinkPrefix,
        moreGamesURL;
    // The text is the key as written in the file and the member's type is what is expected there.
    // Renaming a key means changing it here and in the paths given to Settings.
    void Fields(FieldVisitor& v) {
        v.Field("storePrefix", storePrefix);
        v.Field("developerPage", developerPage);
        v.Field("privacyPolicy", privacyPolicy);
        v.Field("shareText", shareText);
        v.Field("shareLinkPrefix", shareLinkPrefix);
        v.Field("rateLinkPrefix", rateLinkPrefix);
        v.Field("moreGamesURL", moreGamesURL);
    }
};

struct AdUnits {
    std::string banner, rectangle, interstitial, rewarded;
    void Fields(FieldVisitor& v) {
        v.Field("banner", banner);
        v.Field("rectangle", rectangle);
        v.Field("interstitial", interstitial);
        v.Field("rewarded", rewarded);
    }
};

struct Placements {
    std::string banner, video, rewardedVideo;
    void Fields(FieldVisitor& v) {
        v.Field("banner", banner);
        v.Field("video", video);
        v.Field("rewardedVideo", rewardedVideo);
    }
};

// One ad format of the simulated mobile network (the reward keys belong to "rewarded").
struct MobileFormat {
    float latency = 0, fillRate = 0, showSeconds = 0, rewardAmount = 0;
    std::string pattern, rewardType;
    void Fields(FieldVisitor& v) {
        v.Field("latency", latency);
        v.Field("fillRate", fillRate);
        v.Field("pattern", pattern);
        v.Field("showSeconds", showSeconds);
        v.Field("rewardType", rewardType);
        v.Field("rewardAmount", rewardAmount);
    }
};

struct MobileNetwork {
    // All three formats share one record, so the reward keys are visited for banner and
    // interstitial too.
    MobileFormat banner, interstitial, rewarded;
    void Fields(FieldVisitor& v) {
        v.Field("banner", banner);
        v.Field("interstitial", interstitial);
        v.Field("rewarded", rewarded);
    }
};

struct VideoNetwork {
    bool ready = false;
    float readyLatency = 0, showSeconds = 0;
    std::string defaultPlacement;
    std::vector<std::string> rewardedPlacements;
    std::vector<ShowResult> results;
    void Fields(FieldVisitor& v) {
        v.Field("ready", ready);
        v.Field("readyLatency", readyLatency);
        v.Field("showSeconds", showSeconds);
        v.Field("defaultPlacement", defaultPlacement);
        v.Field("rewardedPlacements", rewardedPlacements);
        v.Field("results", results);
    }
};

struct Ads {
    bool testAds = false;
    std::string gameId;
    // Both sets have the same shape, so a key added to AdUnits applies to the real and the test
    // units alike.
    AdUnits units, testUnits;
    Placements placements;
    MobileNetwork mobileNetwork;
    VideoNetwork videoNetwork;
    void Fields(FieldVisitor& v) {
        v.Field("testAds", testAds);
        v.Field("gameId", gameId);
        v.Field("units", units);
        v.Field("testUnits", testUnits);
        v.Field("placements", placements);
        v.Field("mobileNetwork", mobileNetwork);
        v.Field("videoNetwork", videoNetwork);
    }
};

// "keyBindings" maps button names, which the game defines, to lists of key names, which
// only the window client can tell apart; here it is checked for its shape.
constexpr const char* kEyBindingsKey = "keyBindings";

struct BuildSettings {
    SceneName bootScene;
    std::string packageId;
    // Nesting follows the Settings paths: "links" here and "moreGamesURL" inside Links make
    // "links.moreGamesURL".
    Links links;
    Ads ads;
    void Fields(FieldVisitor& v) {
        v.Field("bootScene", bootScene);
        v.Field("packageId", packageId);
        v.Field("links", links);
        v.Field("ads", ads);
    }
};

void CheckKeyBindings(const nlohmann::json& table, ContentReport& report) {
    if (!table.is_object()) {
        report.Error(kEyBindingsKey, "expected an object of button names to lists of key names, found " +
                                         FieldLoader::Describe(table));
        return;
    }
    // A bad entry is reported and the loop goes on, so one run lists the faults of every button.
    for (const auto& [button, keys] : table.items()) {
        const std::string field = std::string(kEyBindingsKey) + "." + button;
        if (!keys.is_array()) {
            report.Error(field, "expected a list of key names such as [\"Z\", \"Mouse Right\"], found " +
                                    FieldLoader::Describe(keys));
            continue;
        }
        // The index goes into the message: for {"Fire": ["Z", 5]} the error names
        // keyBindings.Fire[1]. An empty list passes.
        for (size_t i = 0; i < keys.size(); ++i)
            if (!keys[i].is_string())
                report.Error(field + "[" + std::to_string(i) + "]",
                             "expected a key name, found " + FieldLoader::Describe(keys[i]));
    }
}

}  // namespace

std::vector<std::string> SettingsFile::Read(ContentFolder& content, nlohmann::json& out) {
    ContentReport report(content.Label(kFileName));
    JsonFile file;
    // Filled only while checking and dropped on return; the caller gets the values through out.
    BuildSettings settings;
    // The key bindings are named separately because BuildSettings has no field for them; their
    // button names aren't fixed, so CheckKeyBindings looks at them below.
    content.LoadRecordFile(
        kFileName, [&](FieldVisitor& v) { settings.Fields(v); }, {kEyBindingsKey}, report, file);
    const nlohmann::json& root = file.Root();
    // With any other kind of root, contains would return false and add an error about a missing
    // bootScene on top of the real problem.
    if (root.is_object()) {
        if (!root.contains("bootScene")) report.Error("bootScene", "missing: the name of the first scene");
        // Key bindings may be left out without an error, unlike bootScene.
        if (auto keys = root.find(kEyBindingsKey); keys != root.end()) CheckKeyBindings(*keys, report);
    }
    file.ReportRemaining(report);
    // Copied, since root refers into file, which ends with this call. It is set even when there
    // are problems, so the returned lines are what tells the caller whether the content passed.
    out = root;
    return report.Lines();
}
