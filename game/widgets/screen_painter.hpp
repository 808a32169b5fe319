#pragma once
// Immediate drawing for the menu screens and panels: images by manifest key or by path,
// texts in a font and size, plain rectangles and worlds, at screen positions of the
// 256 x 240 target (origin bottom-left). A failed draw stops the program with a message
// naming the screen, as a missing content key does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lumora/engine.hpp"
#include "lumora/label.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

// The centre of the 256 x 240 picture, where a world whose camera stays at its origin has its
// origin: a world position plus this is a screen position.
inline constexpr lumora::Vec2 screen_centre{128.0f, 120.0f};

// How a text is laid out; every field keeps the label default unless set.
struct TextStyle {
    std::string_view font = "chocolate_mono";
    std::uint16_t size = 11;
    std::optional<float> max_width = 300.0f;
    lumora::HorizontalAlign alignment = lumora::HorizontalAlign::Center;
    lumora::Color color = lumora::white;
};

// Where a rectangle stands from the position it is drawn at.
enum class RectOrigin : std::uint8_t { Centre, BottomLeft };

// Take one per draw; it refers to the handle and the manifest, so keep neither past the draw.
class ScreenPainter {
public:
    ScreenPainter(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                  std::string_view screen)
        : handle_(handle), manifest_(manifest), graphics_(handle.graphics()), screen_(screen) {}

    void world(const lumora::World& world);
    void image(std::string_view sprite_key, lumora::Position at);
    // The image multiplied by `tint`: a fading prompt's alpha, say.
    void image(std::string_view sprite_key, lumora::Position at, lumora::Color tint);
    void image_file(std::string_view path, lumora::Position at);
    void sprite(const lumora::Sprite& sprite, lumora::Position at);
    void text(std::string shown, const TextStyle& style, lumora::Position at);
    void rect(std::uint32_t width, std::uint32_t height, lumora::Color color, lumora::Position at,
              RectOrigin origin = RectOrigin::Centre);

    const ResourceManifest& manifest() const { return manifest_; }

private:
    lumora::EngineHandle& handle_;
    const ResourceManifest& manifest_;
    lumora::Graphics graphics_;
    std::string_view screen_;
};

// The first text of a label in the manifest's language; a label without texts stops the
// program, as a missing key does.
std::string first_label_text(const ResourceManifest& manifest, std::string_view key);

// A number with leading zeros up to `digits` places; longer numbers keep every digit.
std::string zero_padded(std::uint64_t value, std::size_t digits);

// A stored wave (counted from 0) as players read it, counted from 1 as the HUD counts, with
// leading zeros up to `digits` places. The largest stored wave still reads one more.
std::string shown_wave(std::uint64_t stored, std::size_t digits);

}  // namespace game
