#pragma once
// A stage, headless and deterministic: the real engine on the compiled content, a stage
// entered with chosen picks and a seeded generator, and frames run at a fixed delta with an
// input snapshot the test writes (keys held, keys just pressed), passed straight to the
// stage's frame instead of the engine's live input.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "builders/builders.hpp"
#include "components/hero.hpp"
#include "lumora/engine.hpp"
#include "lumora/image.hpp"
#include "random.hpp"
#include "resources/game_data.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "screen_change.hpp"
#include "stage/wave_defense_state.hpp"
#include "states/wave_defense/wave_defense.hpp"
#include "support/screen_session.hpp"
#include "widgets/options_widget.hpp"

namespace test_support {

struct StageSetup {
    std::vector<game::PlayerPick> players{game::PlayerPick{}};
    bool survival = true;
    std::uint64_t stage = 0;
    std::uint64_t seed = 7;
    game::SaveData save;
    game::Settings settings;      // the controls in force among them
    bool teach_controls = false;  // the stage shows its teaching prompts
};

// Keys held this frame; `pressed` ones went down this frame (held too).
lumora::InputSnapshot keys(std::initializer_list<lumora::Key> held,
                           std::initializer_list<lumora::Key> pressed = {});

class StageHarness {
public:
    static constexpr float frame = 1.0f / 60.0f;

    explicit StageHarness(const StageSetup& setup = {});

    // Runs frames with the same input; stops early once the stage asks to leave.
    void step(int frames = 1, const lumora::InputSnapshot& input = {});
    // Runs frames until `done` holds (checked before each frame), at most `limit` of them;
    // true if it held.
    bool step_until(const std::function<bool()>& done, int limit,
                    const lumora::InputSnapshot& input = {});
    // The frames run until `done` holds (checked before each frame), or -1 if it does not
    // within `limit` of them.
    int frames_until(const std::function<bool()>& done, int limit);
    // Anything else done inside a frame, with the engine handle.
    void with_engine(const std::function<void(lumora::EngineHandle&)>& action);
    // A recipe run on the stage's world, inside a frame; returns what it built.
    lumora::Entity build(const std::function<lumora::Entity(game::BuildContext&)>& recipe);
    // Any recipes at all, with a build context on the stage's world, inside a frame.
    void with_builder(const std::function<void(game::BuildContext&)>& recipes);

    // Runs the opening until the stage plays; false if it does not within `limit` frames.
    bool reach_playing(int limit = 200);
    // Nothing comes from now on and the wave does not end: one entry far off in the queue, no
    // rolling rocks.
    void hold_the_wave();
    // The current wave becomes the stage's last, with nothing left of it: the next Playing
    // frame's wave check finds the stage's waves all cleared.
    void clear_last_wave();
    // A story stage 2 (the final one) from its start to the Grooble King's fight: its last
    // wave cleared, the fade, the King's entrance, until play resumes with him. False if it
    // does not come to that within `limit` frames.
    bool reach_king_fight(int limit = 2000);
    // A plain grooble that stands where it is built, with `hp` hit points.
    lumora::Entity still_grooble(lumora::Position at, std::int8_t hp = 1);
    // The stage's hero of pick `i`, and where it stands.
    game::Hero& hero(std::size_t i = 0);
    lumora::Position& hero_at(std::size_t i = 0);

    game::WaveDefenseState& stage() { return stage_; }
    lumora::World& world() { return stage_.world; }
    game::SaveData& save() { return save_; }
    game::Settings& settings() { return settings_; }
    game::ResourceManifest& resources() { return resources_; }
    game::Random& random() { return random_; }
    // What the stage reaches outside itself, as GameRoot hands it over.
    game::StageContext context() { return {save_, resources_, random_, options_panel_, settings_}; }
    std::optional<game::OptionsWidget>& options_panel() { return options_panel_; }
    const game::ScreenChange& last_change() const { return last_change_; }
    lumora::Engine& engine() { return session_.engine(); }
    // The engine's clock: it moves on by one frame with each frame run.
    double now() const { return *session_.clock().now; }

    // The instances a mixer holds now (sounds started and not yet finished).
    std::vector<lumora::InstanceId> playing(std::string_view mixer);

    // The stage drawn into a 256 x 240 target.
    lumora::Image picture();
    void write_picture(const std::filesystem::path& png);

private:
    game::WaveDefenseState stage_;
    game::ResourceManifest resources_;
    game::GameData data_;
    game::SaveData save_;
    game::Settings settings_;
    game::Random random_;
    std::optional<game::OptionsWidget> options_panel_;
    game::ScreenChange last_change_ = game::screen_change::Stay{};
    ScreenSession session_;  // last: the engine starts once the stage's parts exist
};

}  // namespace test_support
