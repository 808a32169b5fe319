#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumora {

// The longest texture side content may ask for unless the program sets its own budget
// (EngineSettings::texture_budget_side).
inline constexpr std::uint32_t default_texture_budget_side = 4096;

// Names a texture in the asset store: a shared, immutable text. Copying a key copies
// a reference; keys compare and hash by their text.
class TextureKey {
public:
    TextureKey() : TextureKey(std::string()) {}
    explicit TextureKey(std::string text)
        : text_(std::make_shared<const std::string>(std::move(text))) {}
    // Copy only: a moved-from key must still name its text, so moving is copying.
    TextureKey(const TextureKey&) = default;
    TextureKey& operator=(const TextureKey&) = default;

    const std::string& text() const { return *text_; }
    bool operator==(const TextureKey& other) const { return text() == other.text(); }

private:
    std::shared_ptr<const std::string> text_;
};

// `TextureKey("...")`
std::string debug_string(const TextureKey& key);

inline constexpr std::string_view default_texture_key_text = "lumora_default_texture";
inline constexpr std::string_view default_render_target_key_text = "lumora_default_render_target";
inline constexpr std::string_view render_texture_key_prefix = "vrx_render_texture_";

enum class TextureFilter : std::uint8_t { Nearest, Linear };

// A part of a texture in texture pixels from its bottom-left corner (or, where said, in
// texture coordinates).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect&) const = default;
};

// One texture on the GPU with what it takes to draw it. The GL names are owned by the
// record: moving transfers them, destruction releases them. A region record is a picture that
// lies inside another record's GL texture (an atlas page): it owns nothing, and its width,
// height and pixel coordinates are the picture's own.
class TextureRecord {
public:
    TextureRecord() = default;
    TextureRecord(TextureKey key, std::uint32_t gl_texture, std::uint16_t width,
                  std::uint16_t height, TextureFilter filter = TextureFilter::Nearest);
    // The picture of width x height whose top-left corner is (x, y_top) in `page`, y measured
    // from the top; `page` must outlive the record's use of its GL texture.
    static TextureRecord region(TextureKey key, const TextureRecord& page, std::uint16_t x,
                                std::uint16_t y_top, std::uint16_t width, std::uint16_t height);
    ~TextureRecord();
    TextureRecord(TextureRecord&& other) noexcept;
    TextureRecord& operator=(TextureRecord&& other) noexcept;
    TextureRecord(const TextureRecord&) = delete;
    TextureRecord& operator=(const TextureRecord&) = delete;

    const TextureKey& key() const { return key_; }
    std::uint32_t gl_texture() const { return gl_texture_; }
    std::uint16_t width() const { return width_; }
    std::uint16_t height() const { return height_; }
    TextureFilter filter() const { return filter_; }
    // The texture coordinates of a rectangle of this record's pixels (from its bottom-left).
    Rect texture_coordinates(const Rect& pixels) const {
        return {(origin_x_ + pixels.x) / gl_width_, (origin_y_ + pixels.y) / gl_height_,
                pixels.width / gl_width_, pixels.height / gl_height_};
    }

private:
    void release();

    TextureKey key_;
    std::uint32_t gl_texture_ = 0;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    TextureFilter filter_ = TextureFilter::Nearest;
    bool owns_texture_ = true;
    // Where the record's pixels start in its GL texture, and that texture's size.
    float origin_x_ = 0.0f;
    float origin_y_ = 0.0f;
    float gl_width_ = 0.0f;
    float gl_height_ = 0.0f;
};

}  // namespace lumora

template <>
struct std::hash<lumora::TextureKey> {
    std::size_t operator()(const lumora::TextureKey& key) const noexcept {
        return std::hash<std::string>{}(key.text());
    }
};
