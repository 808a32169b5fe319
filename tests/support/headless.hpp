#pragma once
// The headless harness: real SDL, real GL (llvmpipe), real audio (dummy driver), and
// real files in a temporary folder that becomes the working directory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lumora/engine.hpp"

namespace test_support {

// Selects SDL's offscreen video and dummy audio drivers. Called once by the test main.
void use_headless_drivers();

// A fresh temporary folder that is the working directory (with an "assets/" folder
// inside) and the XDG data home while the object lives.
class TempWorkdir {
public:
    TempWorkdir();
    ~TempWorkdir();
    TempWorkdir(const TempWorkdir&) = delete;
    TempWorkdir& operator=(const TempWorkdir&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path assets() const { return root_ / "assets"; }
    std::filesystem::path data_home() const { return root_ / "data"; }

    // Writes a file under assets/, creating its folders.
    void write_asset(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    void write_asset(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path root_;
    std::filesystem::path previous_cwd_;
    std::string previous_data_home_;
    bool had_data_home_ = false;
};

// A clock the test moves by hand.
struct SteppedClock {
    std::shared_ptr<double> now = std::make_shared<double>(1000.0);
    lumora::Clock clock() const {
        auto t = now;
        return [t] { return *t; };
    }
    void advance(double seconds) const { *now += seconds; }
};

// A game whose three operations are whatever the test says.
class ScriptedGame : public lumora::Game {
public:
    std::function<void(lumora::EngineHandle&)> on_initialize = [](lumora::EngineHandle&) {};
    std::function<lumora::Status(lumora::EngineHandle&)> on_update = [](lumora::EngineHandle&) {
        return lumora::Status{};
    };
    std::function<void(lumora::EngineHandle&)> on_draw = [](lumora::EngineHandle&) {};
    std::function<void(lumora::EngineHandle&)> on_closing = [](lumora::EngineHandle&) {};

    void initialize(lumora::EngineHandle& h) override { on_initialize(h); }
    lumora::Status update(lumora::EngineHandle& h) override { return on_update(h); }
    void draw(lumora::EngineHandle& h) override { on_draw(h); }
    void closing(lumora::EngineHandle& h) override { on_closing(h); }
};

// Encodes RGBA8 pixels (top row first) as a PNG file's bytes.
std::vector<std::uint8_t> encode_png(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgba);

}  // namespace test_support
