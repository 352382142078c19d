#pragma once
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "XvfbServer.h"

// The shipped content folder, from which the tests build their small scenes.
inline const std::filesystem::path kShippedContent =
    std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content";

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(std::ifstream(file));
}

// Takes every component of `type` out of an object tree (a scene's copy of a template).
inline void StripComponents(nlohmann::json& node, const std::string& type) {
    if (node.contains("components")) {
        nlohmann::json& components = node["components"];
        for (auto c = components.begin(); c != components.end();)
            c = (*c)["type"] == type ? components.erase(c) : c + 1;
    }
    if (node.contains("children"))
        for (nlohmann::json& child : node["children"]) StripComponents(child, type);
}

struct Pixel {
    int r, g, b;
};

// One screenshot of the game's window and the run that wrote it, read back as RGB.
struct Picture {
    XvfbServer::Run run;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;

    // Runs the game on `server` with `args`, its screenshot `at` seconds in written to
    // `file`, and reads that.
    void Shoot(const XvfbServer& server, std::vector<std::string> args, const std::filesystem::path& file,
               const std::string& at) {
        args.insert(args.end(), {"--screenshot", file.string(), "--at", at});
        run = server.Execute(SNIPER_BINARY, args, 120);
        Load(file);
    }
    // The run ended well and left a picture of the window's size.
    ::testing::AssertionResult Taken(int expectedWidth, int expectedHeight) const {
        if (run.exitCode != 0)
            return ::testing::AssertionFailure() << "exit code " << run.exitCode << "\n" << run.output;
        if (!pixels) return ::testing::AssertionFailure() << "no screenshot was written\n" << run.output;
        if (width != expectedWidth || height != expectedHeight)
            return ::testing::AssertionFailure() << "a " << width << " x " << height << " screenshot";
        return ::testing::AssertionSuccess();
    }
    // Reads `file`; pixels stays null when there is none.
    void Load(const std::filesystem::path& file) {
        int channels = 0;
        pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    }
    void Free() {
        if (pixels) stbi_image_free(pixels);
        pixels = nullptr;
    }
    // (x, y) from the top-left corner, as the picture is stored.
    Pixel At(int x, int y) const {
        const unsigned char* p =
            pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

// A suite that runs the game once per case, each run in its own folder under one scratch
// folder, on one private X server; a case has a `name`.
template <class Case>
class WindowRunTest : public ::testing::TestWithParam<Case> {
protected:
    static void StartServer(const std::string& suite) {
        server_ = std::make_unique<XvfbServer>();
        if (!server_->display().empty())
            dir_ =
                std::filesystem::temp_directory_path() / ("sniper-" + suite + "-" + std::to_string(getpid()));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        server_.reset();
    }
    static bool NoServer() { return server_->display().empty(); }
    // The case's own folder, made.
    std::filesystem::path RunFolder() const {
        const std::filesystem::path run = dir_ / this->GetParam().name;
        std::filesystem::create_directories(run);
        return run;
    }
    void TearDown() override { picture_.Free(); }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline std::filesystem::path dir_;
    Picture picture_;
};
