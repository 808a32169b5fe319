#pragma once
// The game, headless: the real engine and GameRoot on SDL's offscreen driver, the compiled
// assets, a clock the test steps, synthetic key presses as real SDL events, and the
// 256 x 240 picture read back from the game's render target.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game_root.hpp"
#include "lumora/engine.hpp"
#include "lumora/image.hpp"
#include "support/headless.hpp"

namespace test_support {

// Puts a layer around the game before the engine gets it (a benchmark's meters, say).
using GameWrapper =
    std::function<std::unique_ptr<lumora::Game>(std::unique_ptr<lumora::Game> game)>;

// What the user folder holds before the game starts, and the environment it sees.
struct ScenarioStart {
    std::vector<std::uint8_t> save_file;  // none when empty
    std::string settings_file;            // none when empty
    // No locale at all, unless a test gives one.
    game::EnvironmentLookup environment = [](const char*) -> const char* { return nullptr; };
    GameWrapper wrap;  // none: the engine gets the game itself
    // Puts whatever else the user folder should hold there, once it exists (a named pipe, a
    // folder where a file belongs).
    std::function<void(const std::filesystem::path& user_folder)> prepare_user_folder;
};

class Scenario {
public:
    static constexpr double frame = 1.0 / 60.0;

    // Starts the game with the compiled assets and an empty user folder (or a save file's
    // bytes placed there first). The generator is seeded with a fixed time.
    explicit Scenario(const std::vector<std::uint8_t>& save_file = {},
                      const GameWrapper& wrap = {});
    explicit Scenario(const ScenarioStart& start);
    ~Scenario();

    // Runs frames of the given length; false once the program has asked to end.
    bool step(int frames = 1, double seconds_per_frame = frame);
    // Runs frames until at least `seconds` of game time have passed.
    bool run_for(double seconds);

    // A key goes down before the next frame and up before the one after.
    void tap(lumora::Key key);
    void press(lumora::Key key);
    void release(lumora::Key key);
    // The window manager's close (Alt+F4), seen before the next frame.
    void close_window();
    // The player drags the window to a new client size, as a window manager reports it.
    void resize_window_by_hand(int width, int height);

    game::GameRoot& root() { return *root_; }
    lumora::Engine& engine() { return *engine_; }
    const SteppedClock& clock() const { return clock_; }
    const TempWorkdir& workdir() const { return workdir_; }
    std::filesystem::path save_path() const;
    std::filesystem::path user_folder() const;

    // How many sounds a mixer plays now.
    std::size_t sounds_playing(std::string_view mixer);
    // One past the newest sound a mixer plays now: a sound started later gets a larger id, so
    // a start shows even when an older sound ends in the same frame.
    lumora::InstanceId newest_sound(std::string_view mixer);

    // The game's 256 x 240 picture as drawn in the last frame.
    lumora::Image picture();
    void write_picture(const std::filesystem::path& png);

private:
    TempWorkdir workdir_;
    SteppedClock clock_;
    std::unique_ptr<lumora::Engine> engine_;
    game::GameRoot* root_ = nullptr;
};

}  // namespace test_support
