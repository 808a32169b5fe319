#pragma once
// One screen of the game run headless, a frame at a time: the real engine on the compiled
// content in a temporary working folder, a clock that moves only when the test moves it, and
// a 256 x 240 target to draw the screen into. The harnesses of single screens build on it.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "lumora/engine.hpp"
#include "lumora/image.hpp"
#include "support/headless.hpp"

namespace test_support {

template <class T>
T or_throw(lumora::Result<T> result) {
    if (!result) throw std::runtime_error(result.error().message);
    return std::move(*result);
}

class ScreenSession {
public:
    using Action = std::function<void(lumora::EngineHandle&)>;

    // Starts the engine; `initialize` runs inside its start, with the handle.
    explicit ScreenSession(const Action& initialize);
    ~ScreenSession();
    ScreenSession(const ScreenSession&) = delete;
    ScreenSession& operator=(const ScreenSession&) = delete;

    // Runs one engine frame in which `action` is done with the handle.
    void with_engine(const Action& action);
    lumora::Engine& engine() { return *engine_; }
    const SteppedClock& clock() const { return clock_; }

    // The instances a mixer holds now (sounds started and not yet finished).
    std::vector<lumora::InstanceId> playing(std::string_view mixer);

    // What `draw` draws, read back from the 256 x 240 target, and the same written as a PNG.
    lumora::Image picture(const Action& draw);
    void write_picture(const std::filesystem::path& png, const Action& draw);

private:
    TempWorkdir workdir_;
    SteppedClock clock_;
    Action action_;
    lumora::TextureKey target_;
    std::unique_ptr<lumora::Engine> engine_;
};

}  // namespace test_support
