/*
 * Turns the names content uses into files under one root folder and builds scenes, templates, data
 * assets and media from them. Named lookups go through Locate, which refuses paths that leave the
 * root, and problems gather in a ContentReport or an error string. Open comes first, since an
 * empty root makes each lookup Outside. Assets, media and failed templates are kept by name until
 * the next Open. CheckAll runs the same builders against a temporary engine and returns their
 * problems as one list.
 */
#include "platform/content/ContentFolder.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "platform/anim/SkinnedModel.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentReport.h"
#include "platform/content/FieldLoader.h"
#include "platform/content/JsonFile.h"
#include "platform/content/MediaHeaders.h"
#include "platform/content/ObjectTreeLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Picture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kPlainNameRule = "a plain name (letters, digits, '_' and '-')";

// "pictures/ui/back" -> "ui/back": the folder prefix is optional; every segment is plain.
bool MediaName(const std::string& given, const std::string& folder, std::string& name) {
    // Searching from position 0 matches the prefix only at the start, so the same folder name
    // deeper in the path stays. FileNames passes an empty folder, which makes the prefix a lone
    // "/", so its relative names pass through unchanged.
    name = given.rfind(folder + "/", 0) == 0 ? given.substr(folder.size() + 1) : given;
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        // For "ui/back" the first pass checks "ui" (start 0, slash 2) and the second "back" (start
        // 3, no slash). On that last pass slash is npos, and substr cuts the huge count down to
        // what is left.
        if (!Engine::IsPlainSceneName(std::string_view(name).substr(start, slash - start))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Quietens the log while CheckAll runs: every problem comes back in its list instead.
class QuietLog {
public:
    // SetSink returns the sink it replaces, which the destructor puts back however the scope is
    // left.
    QuietLog() : previous_(Log::SetSink([](bool, const std::string&) {})) {}
    ~QuietLog() { Log::SetSink(std::move(previous_)); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    Log::Sink previous_;
};

void Append(std::vector<std::string>& out, std::unordered_set<std::string>& seen,
            const std::vector<std::string>& lines) {
    // The first copy of a line keeps its place. CheckAll passes the same set each time, so a line
    // that comes back from several files is listed once.
    for (const auto& l : lines)
        if (seen.insert(l).second) out.push_back(l);
}

}  // namespace

// --- Folder and paths ---

bool ContentFolder::Open(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "content folder " + dir.string() + " does not exist or is not a folder";
        return false;
    }
    // Two forms of the root are kept: this one builds file paths and labels, while the canonical
    // one, with links resolved, is what Locate compares against.
    root_ = fs::absolute(dir, ec).lexically_normal();
    canonicalRoot_ = fs::canonical(dir, ec);
    if (ec) {
        error = "content folder " + dir.string() + " cannot be opened: " + ec.message();
        return false;
    }
    // Entries are keyed by name alone, so anything kept from the previous folder would answer for
    // files of the new one.
    assets_.clear();
    templateFailures_.clear();
    pictures_.clear();
    models_.clear();
    clips_.clear();
    return true;
}

ContentFolder::Lookup ContentFolder::Locate(const std::string& relative, fs::path& full) const {
    // The path is filled in once it is known to lie inside the root, even if nothing exists there.
    // It stays empty for Outside and when the links cannot be resolved.
    full.clear();
    const fs::path rel(relative);
    // Joining a rooted path with operator/ can replace the root instead of extending it. On
    // Windows "C:x" and "/x" are not absolute yet still carry a root part, hence the separate
    // tests.
    if (root_.empty() || relative.empty() || rel.is_absolute() || rel.has_root_name() ||
        rel.has_root_directory())
        return Lookup::Outside;
    // A trailing slash shows up as an empty last part, so "scenes/" is refused here along with the
    // dot segments.
    for (const auto& part : rel)
        if (part == ".." || part == "." || part.empty()) return Lookup::Outside;
    const fs::path candidate = root_ / rel;
    // A link inside the folder may still lead out of it.
    std::error_code ec;
    // Resolves links in the part of the path that exists and keeps the rest as written, so a file
    // that is not there still gets a path to compare.
    const fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec) return Lookup::Missing;
    auto [rootEnd, realIt] =
        std::mismatch(canonicalRoot_.begin(), canonicalRoot_.end(), real.begin(), real.end());
    // The comparison goes part by part, and reaching the end of the root means all its parts
    // matched. With a root of /srv/content, /srv/content-old/a fails at the second part, where a
    // plain text prefix test would let it through.
    if (rootEnd != canonicalRoot_.end()) return Lookup::Outside;
    full = candidate;
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) return Lookup::Missing;
    return fs::is_regular_file(status) ? Lookup::File : Lookup::NotAFile;
}

fs::path ContentFolder::Resolve(const std::string& relative) const {
    fs::path full;
    // The lookup result is dropped on purpose: a missing file inside the folder still gives its
    // path, and callers get an empty one when Locate could not place it inside.
    Locate(relative, full);
    return full;
}

bool ContentFolder::IsFile(const std::string& relative) const {
    fs::path full;
    return Locate(relative, full) == Lookup::File;
}

std::string ContentFolder::NotFound(const char* kind, const std::string& name, const std::string& relative,
                                    Lookup how) const {
    const std::string label = ContentReport::Shorten(Label(relative), 240);
    const std::string named = std::string(kind) + " " + ContentReport::Quote(name);
    // Callers build the relative path from names they have already checked, so once a folder is
    // open Outside comes from a link and is worded that way. The default case is Missing.
    switch (how) {
        case Lookup::Outside:
            return named + ": " + label + " is a link that leads outside the content folder";
        case Lookup::NotAFile:
            return named + ": " + label + " is not a file";
        default:
            return "no " + named + " (" + label + " does not exist)";
    }
}

std::string ContentFolder::Label(const std::string& relative) const {
    // With a root of /srv/game/content, "scenes/a.json" becomes "content/scenes/a.json". Forward
    // slashes are used on each platform, so messages read the same.
    return (root_.filename() / relative).generic_string();
}

bool ContentFolder::HasScene(const std::string& name) const {
    // The name is checked before it is put into a path, so a name holding separators or dots is
    // turned down without touching the disk.
    return Engine::IsPlainSceneName(name) && IsFile("scenes/" + name + ".json");
}

bool ContentFolder::HasTemplate(const std::string& name) const {
    return Engine::IsPlainSceneName(name) && IsFile("templates/" + name + ".json");
}

bool ContentFolder::HasAsset(const std::string& name) const {
    return Engine::IsPlainSceneName(name) && IsFile("assets/" + name + ".json");
}

bool ContentFolder::CheckSceneName(const std::string& name, std::string& error) const {
    if (!Engine::IsPlainSceneName(name)) {
        error = "scene name " + ContentReport::Quote(name) + " is not " + kPlainNameRule;
        return false;
    }
    const std::string relative = "scenes/" + name + ".json";
    fs::path file;
    const Lookup how = Locate(relative, file);
    if (how == Lookup::File) return true;
    error = NotFound("scene", name, relative, how);
    return false;
}

// --- Scenes and templates ---

bool ContentFolder::LoadJsonFile(const std::string& relative, ContentReport& report, JsonFile& file) const {
    fs::path path;
    // The messages leave out the file, because callers here create the report with the file's
    // label.
    switch (Locate(relative, path)) {
        case Lookup::File:
            return file.Load(path, report);
        case Lookup::Outside:
            report.Error("", "is a link that leads outside the content folder");
            return false;
        case Lookup::NotAFile:
            report.Error("", "is not a file");
            return false;
        default:
            report.Error("", "does not exist");
            return false;
    }
}

// Reads a scene or template file whose root object holds the one key `rootKey`.
bool ContentFolder::LoadObjectFile(const std::string& relative, const char* rootKey, ContentReport& report,
                                   JsonFile& file) {
    if (!LoadJsonFile(relative, report, file)) return false;
    const json& root = file.Root();
    if (!root.is_object() || !root.contains(rootKey)) {
        report.Error("", std::string("expected an object with \"") + rootKey + "\"");
        return false;
    }
    // Repeated and unknown keys are reported but do not stop the load: the function still returns
    // true, so the objects are checked in the same pass. The caller learns of these errors from
    // report.Ok().
    for (const auto& key : file.TakeDuplicates(root)) report.Error(key, "given more than once; keep one");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != rootKey)
            report.Error(it.key(), std::string("unknown key (the file holds \"") + rootKey + "\")");
    return true;
}

bool ContentFolder::BuildScene(const std::string& name, Scene& staging, std::vector<std::string>& errors) {
    ContentReport report(Label("scenes/" + name + ".json"));
    JsonFile file;
    if (!Engine::IsPlainSceneName(name)) {
        report.Error("", std::string("a scene name is ") + kPlainNameRule);
    } else if (LoadObjectFile("scenes/" + name + ".json", "objects", report, file)) {
        ObjectTreeLoader loader(*this, file, report);
        // The tree is created before fields are bound, so the file's objects exist by the time
        // fields are set. Nothing is taken out of staging on failure, so a false return can leave
        // a partial scene there.
        loader.CreateRoots(file.Root()["objects"], staging);
        loader.BindFields();
        file.ReportRemaining(report);
    }
    errors = report.Lines();
    return report.Ok();
}

bool ContentFolder::BuildScene(const std::string& name, Scene& staging, std::string& error) {
    std::vector<std::string> errors;
    if (BuildScene(name, staging, errors)) return true;
    ContentReport joined("");
    joined.AddLines(errors);
    error = joined.Joined();
    return false;
}

GameObject* ContentFolder::BuildTemplate(const std::string& name, Scene& store,
                                         std::vector<std::string>& errors) {
    // A template that failed once gives the same lines again without its file being read, until
    // Open clears the map.
    if (auto failed = templateFailures_.find(name); failed != templateFailures_.end()) {
        errors = failed->second;  // content does not change during a run
        return nullptr;
    }
    ContentReport report(Label("templates/" + name + ".json"));
    JsonFile file;
    GameObject* root = nullptr;
    if (!Engine::IsPlainSceneName(name)) {
        report.Error("", std::string("a template name is ") + kPlainNameRule);
    } else if (LoadObjectFile("templates/" + name + ".json", "root", report, file)) {
        ObjectTreeLoader loader(*this, file, report);
        root = loader.CreateRoot(file.Root()["root"], store, name);
        // Listed only while its fields are bound. If a field names this same template, directly or
        // through another one, TemplateFor hands back this root instead of starting a second build
        // that would never end. It must therefore be set after CreateRoot and before BindFields.
        if (root) templatesInProgress_[name] = root;
        loader.BindFields();
        templatesInProgress_.erase(name);
        file.ReportRemaining(report);
    }
    errors = report.Lines();
    if (report.Ok()) return root;
    templateFailures_[name] = errors;
    if (root) {
        // Not live: nothing heard of these objects, so they can simply go.
        auto it =
            std::find_if(store.roots.begin(), store.roots.end(), [&](auto& r) { return r.get() == root; });
        if (it != store.roots.end()) store.roots.erase(it);
    }
    return nullptr;
}

GameObject* ContentFolder::BuildTemplate(const std::string& name, Scene& store, std::string& error) {
    std::vector<std::string> errors;
    GameObject* root = BuildTemplate(name, store, errors);
    ContentReport joined("");
    joined.AddLines(errors);
    error = joined.Joined();
    return root;
}

GameObject* ContentFolder::TemplateFor(const std::string& name, std::string& error,
                                       std::vector<std::string>& templateErrors) {
    if (!Engine::IsPlainSceneName(name)) {
        error = "template name " + ContentReport::Quote(name) + " is not " + kPlainNameRule;
        return nullptr;
    }
    // Has to come before the engine is asked, or a template that refers to itself would be
    // requested again while it is still being built.
    if (auto it = templatesInProgress_.find(name); it != templatesInProgress_.end()) return it->second;
    // The engine is asked only when no failure is on record. That call can build the template and
    // record a new failure, which is why the map is searched again below.
    if (auto failed = templateFailures_.find(name); failed == templateFailures_.end())
        if (GameObject* root = Engine::Get().Template(name)) return root;
    const std::string relative = "templates/" + name + ".json";
    fs::path file;
    if (const Lookup how = Locate(relative, file); how != Lookup::File) {
        error = NotFound("template", name, relative, how);
    } else if (auto failed = templateFailures_.find(name); failed != templateFailures_.end()) {
        error = "template \"" + name + "\" has errors";
        templateErrors = failed->second;
    } else {
        // Reached when the file exists and no failure is recorded, yet the engine returned
        // nothing, for example because it was given a different content folder.
        error = "template \"" + name + "\" could not be loaded (is this folder the engine's content?)";
    }
    return nullptr;
}

// --- Data assets ---

const ContentFolder::LoadedAsset* ContentFolder::Asset(const std::string& name, std::string& error) {
    if (!Engine::IsPlainSceneName(name)) {
        error = "asset name " + ContentReport::Quote(name) + " is not " + kPlainNameRule;
        return nullptr;
    }
    // The entry found may still be loading, when two assets name each other, or may have failed.
    // Null is returned only for a bad name or a file that cannot be found, so callers must also
    // look at the entry's errors.
    if (auto it = assets_.find(name); it != assets_.end()) return &it->second;
    const std::string relative = "assets/" + name + ".json";
    fs::path file;
    if (const Lookup how = Locate(relative, file); how != Lookup::File) {
        error = NotFound("asset", name, relative, how);
        return nullptr;
    }
    // Listed before its fields load, so assets that name each other share one instance.
    LoadedAsset& asset = assets_[name];
    // Loading can add further assets to the map. References to unordered_map elements stay valid
    // through a rehash, so this one can be filled in and returned afterwards.
    LoadAsset(name, asset);
    return &asset;
}

void ContentFolder::LoadAsset(const std::string& name, LoadedAsset& asset) {
    ContentReport report(Label("assets/" + name + ".json"));
    JsonFile file;
    if (LoadJsonFile("assets/" + name + ".json", report, file)) {
        const json& root = file.Root();
        auto type = root.is_object() ? root.find("type") : root.end();
        if (!root.is_object() || type == root.end() || !type->is_string()) {
            report.Error("", "expected an object {\"type\": \"RecordType\", ...fields}");
        } else if (const AssetRegistry::Entry* entry = AssetRegistry::ByName(type->get<std::string>());
                   !entry) {
            report.Error("type", "unknown asset type " + ContentReport::Quote(type->get<std::string>()) +
                                     " (register it with SNIPER_ASSET)");
        } else {
            // Reached only for a known type. After any earlier error, entry and instance are left
            // unset and the asset carries just its errors.
            asset.entry = entry;
            asset.instance = entry->create();
            FieldLoader loader(*this, file, report, nullptr);
            // The fields sit beside "type" in the same object, so that key is passed as reserved.
            loader.Load(root, [&](FieldVisitor& v) { entry->visitFields(asset.instance.get(), v); },
                        {"type"});
            // Runs even when some fields failed to load, so a type's Check has to cope with
            // members still at their defaults. It is empty for types that declare no Check.
            if (entry->check)
                entry->check(asset.instance.get(), [&](const std::string& field, const std::string& message) {
                    report.Error(field, message);
                });
        }
        file.ReportRemaining(report);
    }
    // Filled in last: if A names B and B names A, B meets A while A's error list is still empty.
    asset.errors = report.Lines();
}

void ContentFolder::LoadRecordFile(const std::string& relative,
                                   const std::function<void(FieldVisitor&)>& visit,
                                   std::initializer_list<std::string_view> reserved, ContentReport& report,
                                   JsonFile& parsed) {
    // Nothing is returned, so the caller judges success by the report. The caller also owns the
    // parsed file, and ReportRemaining is not called here, unlike in LoadAsset.
    if (!LoadJsonFile(relative, report, parsed)) return;
    if (!parsed.Root().is_object()) {
        report.Error("", "expected a JSON object of fields, found " + FieldLoader::Describe(parsed.Root()));
        return;
    }
    FieldLoader loader(*this, parsed, report, nullptr);
    loader.Load(parsed.Root(), visit, reserved);
}

// --- Pictures and sounds ---

template <class T, class Read>
std::shared_ptr<T> ContentFolder::MediaFor(const std::string& given, const char* kind, const char* folder,
                                           const char* extension,
                                           std::unordered_map<std::string, Cached<T>>& cache, Read read,
                                           std::string& error) {
    std::string name;
    if (!MediaName(given, folder, name)) {
        error = std::string(kind) + " name " + ContentReport::Quote(given) + " is not a plain name (\"" +
                folder + "/name\" or \"name\")";
        return nullptr;
    }
    // The key is the name without its folder, so "pictures/ui/back" and "ui/back" share one entry
    // and one instance. Failures take an entry too, with a null value and the reason, so a broken
    // file is read once. Names refused above are not kept.
    auto [it, fresh] = cache.try_emplace(name);
    if (fresh) {
        auto media = std::make_shared<T>();
        // Name and path are set before reading because the read callbacks use both in their
        // messages.
        media->name = name;
        media->path = std::string(folder) + "/" + name + extension;
        fs::path file;
        // An empty string from the callback means success. On the other two branches the
        // half-filled media is dropped and the value stays null.
        if (const Lookup how = Locate(media->path, file); how != Lookup::File)
            it->second.error = NotFound(kind, name, media->path, how);
        else if (std::string why = read(file, *media); !why.empty())
            it->second.error = std::move(why);
        else
            it->second.value = std::move(media);
    }
    // Assigned on success as well, so a message left in the caller's string by an earlier call is
    // cleared.
    error = it->second.error;
    return it->second.value;
}

std::shared_ptr<Picture> ContentFolder::PictureFor(const std::string& given, std::string& error) {
    auto read = [this](const fs::path& file, Picture& picture) {
        std::string why;
        if (MediaHeaders::ReadPng(file, picture, why)) return std::string();
        // The reader's reason finishes a sentence that ends in "is", so it has to be worded to
        // follow that.
        return "picture " + ContentReport::Quote(picture.name) + ": " + Label(picture.path) + " is " + why;
    };
    return MediaFor(given, "picture", "pictures", ".png", pictures_, read, error);
}

std::shared_ptr<AudioClip> ContentFolder::ClipFor(const std::string& given, std::string& error) {
    auto read = [this](const fs::path& file, AudioClip& clip) {
        std::string why;
        if (MediaHeaders::ReadWav(file, clip, why)) return std::string();
        return "sound " + ContentReport::Quote(clip.name) + ": " + Label(clip.path) + " is " + why;
    };
    return MediaFor(given, "sound", "sounds", ".wav", clips_, read, error);
}

std::shared_ptr<SkinnedModel> ContentFolder::ModelFor(const std::string& given, std::string& error) {
    auto read = [this](const fs::path& file, SkinnedModel& model) {
        std::string why;
        if (SkinnedModel::Load(file, model, why)) return std::string();
        // The loader's reason stands as a clause of its own here, so it follows a colon and not
        // "is" as for pictures and sounds.
        return Label(model.path) + ": " + why;
    };
    return MediaFor(given, "model", "models", ".glb", models_, read, error);
}

// --- Validation ---

std::vector<std::string> ContentFolder::FileNames(const char* folder, const char* extension,
                                                  std::vector<std::string>& bad) const {
    std::vector<std::string> names;
    const fs::path dir = root_ / folder;
    std::error_code ec;
    // A content folder without this subfolder is no error; there is just nothing to list.
    if (!fs::is_directory(dir, ec)) return names;
    const bool nested = std::string(extension) != ".json";  // pictures and sounds may sit in subfolders
    auto visit = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file(ec) || e.path().extension() != extension) return;
        // The file pictures/ui/back.png gives "ui/back", the form MediaFor takes. Only the last
        // extension is removed, so "a.b.png" gives "a.b".
        std::string name = e.path().lexically_relative(dir).replace_extension().generic_string();
        std::string checked;
        const bool plain = nested ? MediaName(name, "", checked) : Engine::IsPlainSceneName(name);
        if (plain)
            names.push_back(name);
        else
            bad.push_back(
                Label(std::string(folder) + "/" + e.path().lexically_relative(dir).generic_string()) +
                ": the file name is not " + kPlainNameRule + ", so nothing can refer to it");
    };
    if (nested)
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) visit(e);
    else
        for (const auto& e : fs::directory_iterator(dir, ec)) visit(e);
    // Directory order is unspecified, so sorting keeps the results in the same order from run to
    // run. CheckAll passes one list for all folders, so the lines already in bad are sorted
    // together with the new ones.
    std::sort(names.begin(), names.end());
    std::sort(bad.begin(), bad.end());
    return names;
}

std::vector<std::string> ContentFolder::CheckAll() {
    std::vector<std::string> out, lines;
    std::unordered_set<std::string> seen;
    // Declared before the engine and the asset map, so the log stays quiet until both have been
    // destroyed.
    QuietLog quiet;
    // Assets built here hold references into the throw-away engine: keep them apart.
    std::unordered_map<std::string, LoadedAsset> gameAssets;
    // Only assets are set aside. Pictures, sounds and models read during the check stay in their
    // caches, as do recorded template failures.
    gameAssets.swap(assets_);
    {
        Engine engine;
        engine.SetContent(this);
        std::string error;
        for (const auto& name : FileNames("assets", ".json", lines)) {
            if (const LoadedAsset* a = Asset(name, error)) Append(out, seen, a->errors);
        }
        for (const auto& name : FileNames("templates", ".json", lines)) {
            // Each template gets a store of its own, dropped at the end of the pass. One that
            // already failed while an asset was loading returns its recorded lines, and the seen
            // set drops the repeats.
            Scene store("Templates", Scene::Kind::Templates);
            std::vector<std::string> errors;
            BuildTemplate(name, store, errors);
            Append(out, seen, errors);
        }
        for (const auto& name : FileNames("scenes", ".json", lines)) {
            // Uses the same scene kind as the template stores, as the scene is only built for its
            // errors and then dropped.
            Scene staging(name, Scene::Kind::Templates);
            std::vector<std::string> errors;
            BuildScene(name, staging, errors);
            Append(out, seen, errors);
        }
        // Media already requested by an asset, template or scene comes from the cache here, with
        // its stored error if it failed.
        for (const auto& name : FileNames("pictures", ".png", lines))
            if (!PictureFor(name, error)) lines.push_back(error);
        for (const auto& name : FileNames("sounds", ".wav", lines))
            if (!ClipFor(name, error)) lines.push_back(error);
        for (const auto& name : FileNames("models", ".glb", lines))
            if (!ModelFor(name, error)) lines.push_back(error);
        // By now this holds the badly named files of all six folders and the media errors, so they
        // follow the lines from assets, templates and scenes.
        Append(out, seen, lines);
    }
    // Gives the game its own assets back. The ones built for the check move to the local map and
    // go when the function returns.
    assets_.swap(gameAssets);
    return out;
}
