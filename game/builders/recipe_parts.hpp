#pragma once
// The pieces the builders share: loading a sheet by key or by path, and giving an entity a
// body. Failures stop the program naming what failed, as content errors do.

#include <string>
#include <string_view>

#include "builders/builders.hpp"
#include "content_loading.hpp"
#include "draw_layers.hpp"
#include "enemy_kinds.hpp"

namespace game {

inline lumora::Aseprite sheet_by_key(BuildContext& b, std::string_view key) {
    return load_aseprite_or_die(b.engine, b.manifest, key);
}

// A sheet named by its path under the assets without extension: path.png with path.json.
inline lumora::Aseprite sheet_by_path(BuildContext& b, std::string_view path) {
    const std::string base(path);
    return load_aseprite_files_or_die(b.engine, base + ".png", base + ".json");
}

inline lumora::Aseprite sheet_named(BuildContext& b, SheetName sheet) {
    return sheet.by_path ? sheet_by_path(b, sheet.name) : sheet_by_key(b, sheet.name);
}

// The sheet with its drawing options set: the tag started (looped or once), offset, z.
struct SheetStart {
    std::string_view tag;
    bool loop = false;
    lumora::Vec2 offset;
    float z = draw_layer::actors;
};
inline lumora::Aseprite started(lumora::Aseprite sheet, const SheetStart& start) {
    if (!start.tag.empty()) {
        if (start.loop) {
            sheet.play_and_loop(start.tag);
        } else {
            sheet.play(start.tag);
        }
    }
    sheet.offset = start.offset;
    sheet.z_index = start.z;
    return sheet;
}

inline lumora::BodyHandle body_or_die(BuildContext& b, lumora::Entity entity,
                                      const lumora::BodyDescription& description = {}) {
    auto body = b.world.build_body(entity, description);
    if (!body) lumora::fatal("Unable to build a body", body.error());
    return *body;
}

inline void collider_or_die(BuildContext& b, lumora::BodyHandle body,
                            const lumora::ColliderDescription& description) {
    if (auto built = b.world.build_collider(body, description); !built) {
        lumora::fatal("Unable to build a collider", built.error());
    }
}

inline void collision_boxes_or_die(BuildContext& b, lumora::Entity entity, std::string_view key) {
    if (auto built = build_collision_boxes(b, entity, key); !built) {
        lumora::fatal("Unable to build an entity", built.error());
    }
}

}  // namespace game
