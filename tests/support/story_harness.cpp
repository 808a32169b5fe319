/*
 * Runs the story-card screen for a test: the constructor hands the session a callback that loads
 * the manifest, enter puts the screen on a chapter, and step or step_until then runs frames. The
 * screen's state lives in story_ between calls, while the engine handle is lent to a callback for
 * each piece of work.
 */
#include "support/story_harness.hpp"

namespace test_support {

StoryHarness::StoryHarness()
    : session_([this](lumora::EngineHandle& handle) {
          lumora::AssetLoader loader = handle.loader();
          // resources_ is declared before session_, so it already exists when this assigns to it,
          // even while the session is still being built.
          resources_ = or_throw(game::load_resource_manifest(loader));
      }) {}

void StoryHarness::with_engine(const std::function<void(lumora::EngineHandle&)>& action) {
    session_.with_engine(action);
}

void StoryHarness::enter(std::uint64_t chapter,
                         std::optional<std::pair<lumora::InstanceId, double>> delayed_music) {
    with_engine([&](lumora::EngineHandle& handle) {
        game::enter_story_card(handle, story_, resources_, chapter, delayed_music);
    });
}

game::ScreenChange StoryHarness::step(const lumora::InputSnapshot& input, float delta) {
    session_.clock().advance(delta);
    game::ScreenChange change = game::screen_change::Stay{};
    with_engine([&](lumora::EngineHandle& handle) {
        change = game::run_story_card_frame(handle, story_, input, bindings_, delta);
    });
    return change;
}

game::ScreenChange StoryHarness::step_until(const std::function<bool()>& done, int limit,
                                            const lumora::InputSnapshot& input) {
    game::ScreenChange change = game::screen_change::Stay{};
    // A condition that holds at the start, or a limit of 0, runs no frame and returns Stay.
    for (int i = 0; i < limit && !done(); ++i) {
        change = step(input);
        if (!game::is_stay(change)) break;
    }
    return change;
}

std::vector<lumora::InstanceId> StoryHarness::playing(std::string_view mixer) {
    return session_.playing(mixer);
}

lumora::Image StoryHarness::picture() {
    return session_.picture(
        [&](lumora::EngineHandle& handle) { game::draw_story_card(handle, story_); });
}

void StoryHarness::write_picture(const std::filesystem::path& png) {
    session_.write_picture(
        png, [&](lumora::EngineHandle& handle) { game::draw_story_card(handle, story_); });
}

}  // namespace test_support
