#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/AssetRegistry.h"
#include "platform/engine/ContentSource.h"

struct Picture;
struct AudioClip;
struct SkinnedModel;
class ContentReport;
class JsonFile;

// The content folder: scenes (scenes/<Name>.json), templates (templates/<Name>.json),
// data assets (assets/<Name>.json), pictures (pictures/<name>.png) and sounds
// (sounds/<name>.wav). The file format is described in docs/CONTENT.md.
//
// One folder serves one engine: set it with Engine::SetContent, since template
// references go through Engine::Template. Pictures, sounds and data assets are loaded
// once per folder and shared by every field that names them.
class ContentFolder final : public ContentSource {
public:
    // Opens `dir` (which must be an existing folder); false with the reason in `error`.
    bool Open(const std::filesystem::path& dir, std::string& error);
    const std::filesystem::path& Root() const { return root_; }
    // The file at `relative` inside the folder, or an empty path when `relative` is
    // absolute, climbs out with "..", or leads out of the folder through a link.
    std::filesystem::path Resolve(const std::string& relative) const;
    // How messages name a file: the folder's own name, then the path inside it.
    std::string Label(const std::string& relative) const;

    bool HasScene(const std::string& name) const override;
    bool HasTemplate(const std::string& name) const;
    bool HasAsset(const std::string& name) const;
    // Whether a scene field may name `name`; false with the reason in `error`.
    bool CheckSceneName(const std::string& name, std::string& error) const;

    bool BuildScene(const std::string& name, Scene& staging, std::string& error) override;
    GameObject* BuildTemplate(const std::string& name, Scene& store, std::string& error) override;
    // The same, with one line per content error.
    bool BuildScene(const std::string& name, Scene& staging, std::vector<std::string>& errors);
    GameObject* BuildTemplate(const std::string& name, Scene& store, std::vector<std::string>& errors);

    // Reads `relative`, a JSON object whose keys are the fields `visit` declares (keys in
    // `reserved` are the caller's), into those fields, with every error in `report`. The
    // file stays in `parsed` for the caller's own checks (its root is null when the file
    // cannot be read or parsed).
    void LoadRecordFile(const std::string& relative, const std::function<void(FieldVisitor&)>& visit,
                        std::initializer_list<std::string_view> reserved, ContentReport& report,
                        JsonFile& parsed);

    // Loads every scene, template, asset, picture and sound of the folder in a throw-away
    // engine and returns every content error found (empty when all is well).
    std::vector<std::string> CheckAll();

    // --- For the loaders ---
    struct LoadedAsset {
        const AssetRegistry::Entry* entry = nullptr;  // null when the file's type is unknown
        std::shared_ptr<void> instance;
        std::vector<std::string> errors;  // the asset file's own content errors
    };
    // The data asset `name`, loaded on first use; null with `error` when there is no such file.
    const LoadedAsset* Asset(const std::string& name, std::string& error);
    // A template root for a reference field: one being built right now (so templates may
    // refer to themselves and to each other), else the engine's. On failure returns null
    // with `error` for the field and the template's own errors in `templateErrors`.
    GameObject* TemplateFor(const std::string& name, std::string& error,
                            std::vector<std::string>& templateErrors);
    // By name with or without the folder prefix ("pictures/splash" or "splash").
    std::shared_ptr<Picture> PictureFor(const std::string& name, std::string& error);
    std::shared_ptr<AudioClip> ClipFor(const std::string& name, std::string& error);
    // A model (models/<name>.glb), read and checked once: "models/characters/walker" or
    // "characters/walker".
    std::shared_ptr<SkinnedModel> ModelFor(const std::string& name, std::string& error);

private:
    enum class Lookup { File, Missing, NotAFile, Outside };
    template <class T>
    struct Cached {
        std::shared_ptr<T> value;
        std::string error;
    };
    // Where `relative` leads; `full` is its path when it stays inside the folder.
    Lookup Locate(const std::string& relative, std::filesystem::path& full) const;
    bool IsFile(const std::string& relative) const;
    // Why a field's `kind` ("picture") called `name` at `relative` cannot be used.
    std::string NotFound(const char* kind, const std::string& name, const std::string& relative,
                         Lookup how) const;
    // A picture, sound or model by its plain name in `folder` ("pictures"), read once and
    // kept with its error: `read(file, media)` fills it and returns "" or what is wrong.
    template <class T, class Read>
    std::shared_ptr<T> MediaFor(const std::string& given, const char* kind, const char* folder,
                                const char* extension, std::unordered_map<std::string, Cached<T>>& cache,
                                Read read, std::string& error);
    bool LoadJsonFile(const std::string& relative, ContentReport& report, JsonFile& file) const;
    bool LoadObjectFile(const std::string& relative, const char* rootKey, ContentReport& report,
                        JsonFile& file);
    void LoadAsset(const std::string& name, LoadedAsset& asset);
    std::vector<std::string> FileNames(const char* folder, const char* extension,
                                       std::vector<std::string>& bad) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::unordered_map<std::string, LoadedAsset> assets_;
    std::unordered_map<std::string, GameObject*> templatesInProgress_;
    std::unordered_map<std::string, std::vector<std::string>> templateFailures_;
    std::unordered_map<std::string, Cached<Picture>> pictures_;
    std::unordered_map<std::string, Cached<AudioClip>> clips_;
    std::unordered_map<std::string, Cached<SkinnedModel>> models_;
};
