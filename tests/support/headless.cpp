/*
 * Gives tests an environment of their own by changing state that belongs to the whole process:
 * environment variables and the working directory. TempWorkdir saves the old values on
 * construction and puts them back on destruction, so nested objects must end in reverse order. The
 * driver choice is not undone.
 */
#include "support/headless.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "lumora/image.hpp"

namespace test_support {

// SDL reads these variables when its subsystems start, so this must come before SDL
// initialisation; the final 1 replaces values already set.
void use_headless_drivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TempWorkdir::TempWorkdir() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        // create_directory returns false for a name already taken, so the loop draws another
        // number and never adopts an existing folder.
        root_ = base / ("srv-test-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(root_)) break;
    }
    std::filesystem::create_directories(assets());
    std::filesystem::create_directories(data_home());
    previous_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        had_data_home_ = true;
        previous_data_home_ = old;
    }
    setenv("XDG_DATA_HOME", data_home().c_str(), 1);
}

TempWorkdir::~TempWorkdir() {
    // Leaves the folder before deleting it, so the process does not stand in a removed directory.
    std::filesystem::current_path(previous_cwd_);
    if (had_data_home_) {
        setenv("XDG_DATA_HOME", previous_data_home_.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempWorkdir::write_asset(const std::string& relative,
                              const std::vector<std::uint8_t>& bytes) const {
    const auto path = assets() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void TempWorkdir::write_asset(const std::string& relative, const std::string& text) const {
    write_asset(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> encode_png(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgba) {
    auto bytes = lumora::encode_png(lumora::Image{width, height, rgba});
    if (!bytes) throw std::runtime_error(bytes.error().message);
    return std::move(*bytes);
}

}  // namespace test_support
