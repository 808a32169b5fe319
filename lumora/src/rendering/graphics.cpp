#include "lumora/graphics.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <variant>

#include "core/window.hpp"
#include "lumora/aseprite.hpp"
#include "rendering/quads.hpp"
#include "rendering/renderer.hpp"

namespace lumora {

namespace {

// One thing to draw: where its component lives in the world, which nothing changes while the
// world is drawn, so that gathering and sorting copy no sprite.
struct DrawEntry {
    std::variant<const Aseprite*, const Sprite*, const UIButton*, const ColorRect*, const Label*>
        drawable;
    Position position;
    float z_index = 0.0f;
};

// Where an entry comes in the draw: by z_index, and in collection order at equal z_index, as
// one whole number in that order: the z_index's bits, turned so that they sort as unsigned
// numbers do, above the entry's index. Whole numbers sort faster than pairs.
std::uint64_t draw_key(float z_index, std::uint32_t entry) {
    // Adding zero makes -0 a 0, which the float comparison takes as equal.
    const auto bits = std::bit_cast<std::uint32_t>(z_index + 0.0f);
    const std::uint32_t ordered = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return std::uint64_t{ordered} << 32 | entry;
}

// The entries' draw keys in draw order; the low half of each is the entry's index.
std::vector<std::uint64_t> draw_order(const std::vector<DrawEntry>& entries) {
    std::vector<std::uint64_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order[i] = draw_key(entries[i].z_index, static_cast<std::uint32_t>(i));
    }
    if (!std::ranges::is_sorted(order)) std::ranges::sort(order);
    return order;
}

// The texture records of a world draw, looked up again only when the key changes. Copies of
// one key share its text, so comparing where the text lives is enough. A record is only good
// until a texture is added (a label's glyphs can grow its atlas): forget() after labels.
class TextureLookup {
public:
    explicit TextureLookup(const AssetStore& assets) : assets_(assets) {}
    const TextureRecord& operator()(const TextureKey& key) {
        if (&key.text() != text_) {
            record_ = &texture_or_die(assets_, key);
            text_ = &key.text();
        }
        return *record_;
    }
    void forget() { text_ = nullptr; }

private:
    const AssetStore& assets_;
    const std::string* text_ = nullptr;
    const TextureRecord* record_ = nullptr;
};

struct CameraView {
    Position position;
    Camera camera;
};

CameraView find_camera(const World& world) {
    CameraView view;
    world.each<Camera>([&](Entity entity, const Camera& camera) {
        if (!camera.is_active) return;
        view.camera = camera;
        const Position* position = world.get<Position>(entity);
        view.position = position ? *position : Position{};
    });
    return view;
}

// Entries in the order the kinds are gathered; equal z_index keeps this order.
std::vector<DrawEntry> collect_drawables(const World& world) {
    std::vector<DrawEntry> entries;
    world.each<Aseprite, Position>([&](Entity, const Aseprite& aseprite, const Position& position) {
        entries.push_back({&aseprite, position, aseprite.z_index});
    });
    world.each<Sprite, Position>([&](Entity, const Sprite& sprite, const Position& position) {
        entries.push_back({&sprite, position, sprite.z_index});
    });
    world.each<UIButton, Position>([&](Entity, const UIButton& button, const Position& position) {
        entries.push_back({&button, position, button.z_index});
    });
    world.each<ColorRect, Position>([&](Entity, const ColorRect& rect, const Position& position) {
        entries.push_back({&rect, position, rect.z_index});
    });
    world.each<Label, Position>([&](Entity, const Label& label, const Position& position) {
        entries.push_back({&label, position, label.z_index});
    });
    return entries;
}

ScreenSize window_pixels(Vec2 size) {
    return {static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y)};
}

}  // namespace

Status Graphics::begin() {
    return renderer_.begin_default_pass(assets_, window_pixels(screen_size()));
}

Status Graphics::begin_texture(const TextureKey& key) {
    return renderer_.begin_pass(key, assets_,
                                "Unable to retrieve texture for " + debug_string(key));
}

void Graphics::draw_sprite(const Sprite& sprite, Position position) {
    if (!sprite.visible) return;
    const TextureRecord& texture = texture_or_die(assets_, sprite.texture);
    renderer_.draw_quad(texture, sprite_quad(sprite, texture, position));
}

Status Graphics::draw_picture(const TextureKey& picture, Position centre, float scale) {
    renderer_.draw_picture(texture_or_die(assets_, picture), {centre.x, centre.y}, scale);
    return {};
}

void Graphics::draw_color_rect(const ColorRect& rect, Position position) {
    const TextureRecord& patch = texture_or_die(assets_, rect_texture_key(assets_, renderer_));
    renderer_.draw_quad(patch, color_rect_quad(rect, patch, position));
}

Status Graphics::draw_world(const World& world) {
    const CameraView view = find_camera(world);
    std::vector<DrawEntry> entries = collect_drawables(world);
    if (std::ranges::any_of(entries, [](const DrawEntry& e) { return std::isnan(e.z_index); })) {
        fatal("Renderer", {"A drawable has a z_index that is not a number"});
    }

    const ScreenSize target = renderer_.current_target_size();
    const float centre_x = view.camera.centered ? static_cast<float>(target.width) / 2.0f : 0.0f;
    const float centre_y = view.camera.centered ? static_cast<float>(target.height) / 2.0f : 0.0f;
    TextureLookup sprite_texture(assets_);
    TextureLookup rect_texture(assets_);
    const TextureKey& rect_key = rect_texture_key(assets_, renderer_);
    for (const std::uint64_t key : draw_order(entries)) {
        const DrawEntry& entry = entries[static_cast<std::uint32_t>(key)];
        const Position screen{entry.position.x - view.position.x + centre_x + view.camera.offset.x,
                              entry.position.y - view.position.y + centre_y + view.camera.offset.y};
        if (const auto* sheet = std::get_if<const Aseprite*>(&entry.drawable)) {
            if (!(*sheet)->visible) continue;
            const TextureRecord& texture = sprite_texture((*sheet)->sprite.texture);
            renderer_.draw_quad(texture, sheet_quad(**sheet, texture, screen));
        } else if (const auto* sprite = std::get_if<const Sprite*>(&entry.drawable)) {
            if (!(*sprite)->visible) continue;
            const TextureRecord& texture = sprite_texture((*sprite)->texture);
            renderer_.draw_quad(texture, sprite_quad(**sprite, texture, screen));
        } else if (const auto* button = std::get_if<const UIButton*>(&entry.drawable)) {
            const TextureRecord& texture = sprite_texture((*button)->current_texture());
            renderer_.draw_quad(
                texture, sprite_quad(plain_sprite((*button)->current_texture()), texture, screen));
        } else if (const auto* rect = std::get_if<const ColorRect*>(&entry.drawable)) {
            const TextureRecord& patch = rect_texture(rect_key);
            renderer_.draw_quad(patch, color_rect_quad(**rect, patch, screen));
        } else if (const auto* label = std::get_if<const Label*>(&entry.drawable)) {
            if (Status drawn = draw_label(**label, screen); !drawn) return drawn;
            sprite_texture.forget();
            rect_texture.forget();
        }
    }
    return {};
}

void Graphics::draw_colliders(const World& world, std::uint32_t colour) {
    const CameraView view = find_camera(world);
    const ScreenSize target = renderer_.current_target_size();
    const float centre_x = view.camera.centered ? static_cast<float>(target.width) / 2.0f : 0.0f;
    const float centre_y = view.camera.centered ? static_cast<float>(target.height) / 2.0f : 0.0f;
    ColorRect rect;
    rect.color = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                  static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 24)};
    for (const ColliderBounds& bounds : world.collider_bounds()) {
        // Whole pixels of half size, doubled: the box drawn is never wider than the collider.
        rect.width = 2 * static_cast<std::uint32_t>(bounds.half_extents.x);
        rect.height = 2 * static_cast<std::uint32_t>(bounds.half_extents.y);
        draw_color_rect(rect, Position{bounds.centre.x - view.position.x + centre_x,
                                       bounds.centre.y - view.position.y + centre_y});
    }
}

TextureKey Graphics::render_texture() {
    renderer_.end_pass();
    return renderer_.current_target();
}

Status Graphics::render() {
    renderer_.end_pass();
    // A default target drawn on the window is already shown.
    if (renderer_.current_target_on_window()) return {};
    const Vec2 size = screen_size();
    renderer_.begin_window_pass(window_pixels(size));
    const TextureKey target = renderer_.current_target();
    draw_sprite(plain_sprite(target), Position{size.x / 2.0f, size.y / 2.0f});
    renderer_.end_pass();
    return {};
}

void Graphics::set_fullscreen(bool fullscreen) {
    window_.set_fullscreen(fullscreen);
}

void Graphics::set_window_size(std::uint32_t width, std::uint32_t height) {
    window_.set_size(width, height);
}

WindowSize Graphics::largest_window_size() const {
    return window_.largest_size();
}

WindowSize Graphics::windowed_size() const {
    return window_.windowed_size();
}

Vec2 Graphics::screen_size() const {
    return {window_.drawable_width(), window_.drawable_height()};
}

Result<Image> Graphics::read_pixels(const TextureKey& key) {
    if (auto bound = renderer_.bind_for_read(key, assets_); !bound) {
        return std::unexpected(bound.error());
    }
    const TextureRecord& texture = *assets_.find_texture(key);
    Image image{texture.width(), texture.height(), {}};
    const std::size_t row = std::size_t{image.width} * 4;
    std::vector<std::uint8_t> bottom_first(row * image.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height),
                 GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
    renderer_.end_read();
    image.rgba.resize(bottom_first.size());
    for (std::uint32_t y = 0; y < image.height; ++y) {
        std::copy_n(bottom_first.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * row));
    }
    return image;
}

}  // namespace lumora
