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

// One texture on the GPU with what it takes to draw it. The GL names are owned by the
// record: moving transfers them, destruction releases them.
class TextureRecord {
public:
    TextureRecord() = default;
    TextureRecord(TextureKey key, std::uint32_t gl_texture, std::uint16_t width,
                  std::uint16_t height, TextureFilter filter = TextureFilter::Nearest);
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

private:
    void release();

    TextureKey key_;
    std::uint32_t gl_texture_ = 0;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    TextureFilter filter_ = TextureFilter::Nearest;
};

}  // namespace lumora

template <>
struct std::hash<lumora::TextureKey> {
    std::size_t operator()(const lumora::TextureKey& key) const noexcept {
        return std::hash<std::string>{}(key.text());
    }
};
