#pragma once
// The story-card screen alone, headless: the real engine on the compiled content, the
// screen entered on a chapter (the manifest edited first if the test wants its own cards),
// and frames run at a chosen delta with an input snapshot the test writes. The engine's clock
// steps with every frame, so the screen's wall-clock timing follows the frames.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "lumora/engine.hpp"
#include "lumora/image.hpp"
#include "resources/resource_manifest.hpp"
#include "screen_change.hpp"
#include "states/story_card_screen.hpp"
#include "support/screen_session.hpp"

namespace test_support {

class StoryHarness {
public:
    static constexpr float frame = 1.0f / 60.0f;

    StoryHarness();

    void enter(std::uint64_t chapter,
               std::optional<std::pair<lumora::InstanceId, double>> delayed_music = {});
    // One frame; the clock moves by `delta` first.
    game::ScreenChange step(const lumora::InputSnapshot& input = {}, float delta = frame);
    // Frames with the same input until the screen asks for a change or `done` holds (checked
    // before each frame), at most `limit` of them; the last change.
    game::ScreenChange step_until(const std::function<bool()>& done, int limit,
                                  const lumora::InputSnapshot& input = {});
    // Anything else done inside a frame, with the engine handle.
    void with_engine(const std::function<void(lumora::EngineHandle&)>& action);

    game::StoryCardState& story() { return story_; }
    lumora::World& world() { return story_.world; }
    game::ResourceManifest& resources() { return resources_; }
    lumora::Engine& engine() { return session_.engine(); }
    double now() const { return *session_.clock().now; }

    std::vector<lumora::InstanceId> playing(std::string_view mixer);

    // The screen drawn into a 256 x 240 target.
    lumora::Image picture();
    void write_picture(const std::filesystem::path& png);

private:
    game::StoryCardState story_;
    game::Bindings bindings_ = game::default_bindings();
    game::ResourceManifest resources_;
    ScreenSession session_;  // last: the engine starts once the screen's parts exist
};

}  // namespace test_support
