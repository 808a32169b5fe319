#include "rendering/renderer.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "rendering/gl_texture.hpp"

namespace lumora {

namespace {

// Quads placed on the CPU arrive in clip space. Quads with a colour other than opaque white
// take the tinted pipeline; the rest, nearly all, the untinted one, which carries no colour
// through the rasteriser: the same pixels, for less work per vertex and per pixel.
//
// The untinted sampler is high precision where the fragment stage has it. A low-precision
// sampler makes Mesa sample into half floats and convert them back, and that conversion alone
// keeps the software rasteriser off its fast path for axis-aligned quads (BGRA texture into a
// BGRA target), which costs a few times less per pixel. A texel survives the half float
// unchanged, so the pixels are the same; a tint multiplied in at half precision is not, so
// the tinted sampler keeps its precision and its pixels.
constexpr const char* vertex_shader_source = R"(#version 100
attribute vec2 position;
attribute vec2 texcoord;
attribute vec4 tint;
varying lowp vec4 color;
varying lowp vec2 uv;
uniform float z_index;
void main() {
    gl_Position = vec4(position, z_index, 1.0);
    color = tint;
    uv = texcoord;
}
)";

constexpr const char* fragment_shader_source = R"(#version 100
varying lowp vec4 color;
varying lowp vec2 uv;
uniform sampler2D tex;
void main() {
    gl_FragColor = texture2D(tex, uv) * color;
}
)";

constexpr const char* untinted_vertex_shader_source = R"(#version 100
attribute vec2 position;
attribute vec2 texcoord;
varying lowp vec2 uv;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    uv = texcoord;
}
)";

constexpr const char* untinted_fragment_shader_source = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp sampler2D;
#endif
varying lowp vec2 uv;
uniform sampler2D tex;
void main() {
    gl_FragColor = texture2D(tex, uv);
}
)";

constexpr GLuint position_attribute = 0;
constexpr GLuint texcoord_attribute = 1;
constexpr GLuint tint_attribute = 2;

// Quads per draw call at most: four vertices each must stay within 16-bit indices.
constexpr std::size_t batch_quads = 4096;

Result<GLuint> compile_stage(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    std::array<char, 1024> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    return fail(std::string("Unable to compile the default shader: ") + log.data());
}

Result<GLuint> link_program(const char* vertex_source, const char* fragment_source) {
    auto vertex = compile_stage(GL_VERTEX_SHADER, vertex_source);
    if (!vertex) return std::unexpected(vertex.error());
    auto fragment = compile_stage(GL_FRAGMENT_SHADER, fragment_source);
    if (!fragment) {
        glDeleteShader(*vertex);
        return std::unexpected(fragment.error());
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glBindAttribLocation(program, position_attribute, "position");
    glBindAttribLocation(program, texcoord_attribute, "texcoord");
    glBindAttribLocation(program, tint_attribute, "tint");
    glLinkProgram(program);
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    std::array<char, 1024> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program);
    return fail(std::string("Unable to link the default shader: ") + log.data());
}

float channel(std::uint8_t byte) {
    return static_cast<float>(byte) / 255.0f;
}

// Two triangles per quad over its corners (0, 0), (1, 0), (1, 1), (0, 1).
std::vector<std::uint16_t> quad_indices() {
    constexpr std::array<std::uint16_t, 6> corners{0, 1, 2, 0, 2, 3};
    std::vector<std::uint16_t> indices;
    indices.reserve(batch_quads * corners.size());
    for (std::size_t quad = 0; quad < batch_quads; ++quad) {
        for (const std::uint16_t corner : corners) {
            indices.push_back(static_cast<std::uint16_t>(quad * 4 + corner));
        }
    }
    return indices;
}

}  // namespace

Result<std::unique_ptr<Renderer>> Renderer::create(RenderSettings settings, AssetStore& assets,
                                                   ScreenSize screen) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    const struct {
        std::string_view key;
        const char* vertex;
        const char* fragment;
    } programs[] = {
        {default_pipeline_key, vertex_shader_source, fragment_shader_source},
        {untinted_pipeline_key, untinted_vertex_shader_source, untinted_fragment_shader_source},
    };
    for (const auto& made : programs) {
        auto program = link_program(made.vertex, made.fragment);
        if (!program) return std::unexpected(program.error());
        Pipeline pipeline;
        pipeline.program = *program;
        pipeline.z_index = glGetUniformLocation(*program, "z_index");
        glUseProgram(*program);
        glUniform1i(glGetUniformLocation(*program, "tex"), 0);
        if (pipeline.z_index >= 0) glUniform1f(pipeline.z_index, 0.0f);
        renderer->pipelines_.emplace(std::string(made.key), pipeline);
    }
    renderer->tinted_ = &renderer->pipelines_.at(std::string(default_pipeline_key));
    renderer->untinted_ = &renderer->pipelines_.at(std::string(untinted_pipeline_key));
    renderer->settings_ = std::move(settings);
    renderer->set_up_pipeline();

    auto target =
        assets.create_render_target(renderer->default_target_, screen.width, screen.height);
    if (!target) return std::unexpected(target.error());
    if (auto pass = renderer->create_pass(*assets.find_texture(*target)); !pass) {
        return std::unexpected(pass.error());
    }
    renderer->last_screen_size_ = screen;
    renderer->current_target_size_ = screen;
    return renderer;
}

// The pipeline state, set once for the renderer's life: the streamed corners and tints (the
// tints in a buffer of their own, sent only for a run that has a tinted quad), straight alpha
// blending of the colour while the target's own alpha is kept; no depth test, draw order
// decides overlap. A scissor the size of each target would clip nothing, so the test stays off.
void Renderer::set_up_pipeline() {
    use_program(*untinted_);
    GLuint buffers[3] = {0, 0, 0};
    glGenBuffers(3, buffers);
    corner_buffer_ = buffers[0];
    tint_buffer_ = buffers[1];
    index_buffer_ = buffers[2];
    glBindBuffer(GL_ARRAY_BUFFER, tint_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_quads * 4 * sizeof(Color)), nullptr,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(tint_attribute);
    glVertexAttribPointer(tint_attribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, corner_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_quads * 4 * sizeof(Corner)),
                 nullptr, GL_STREAM_DRAW);
    const std::vector<std::uint16_t> indices = quad_indices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Corner));
    glEnableVertexAttribArray(position_attribute);
    glVertexAttribPointer(position_attribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Corner, x)));
    glEnableVertexAttribArray(texcoord_attribute);
    glVertexAttribPointer(texcoord_attribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Corner, u)));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    blending_ = true;
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    const Color background = settings_.background_color;
    glClearColor(channel(background.r), channel(background.g), channel(background.b),
                 channel(background.a));
}

Renderer::~Renderer() {
    drop_stretch_target();
    for (auto& [key, framebuffer] : passes_) {
        const GLuint name = framebuffer;
        glDeleteFramebuffers(1, &name);
    }
    for (auto& [key, pipeline] : pipelines_) glDeleteProgram(pipeline.program);
    const GLuint buffers[3] = {corner_buffer_, tint_buffer_, index_buffer_};
    glDeleteBuffers(3, buffers);
}

// A framebuffer drawing into the texture, or 0 if the driver cannot make one complete. The
// running pass stays bound.
std::uint32_t Renderer::framebuffer_for(std::uint32_t gl_texture) const {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl_texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, active_ ? pass_framebuffer_ : 0);
    if (complete) return framebuffer;
    glDeleteFramebuffers(1, &framebuffer);
    return 0;
}

Status Renderer::create_pass(const TextureRecord& texture) {
    const std::uint32_t framebuffer = framebuffer_for(texture.gl_texture());
    if (framebuffer == 0) {
        return fail("Unable to retrieve render pass for " + debug_string(texture.key()));
    }
    passes_.insert_or_assign(texture.key(), framebuffer);
    return {};
}

Status Renderer::begin_pass(const TextureKey& key, AssetStore& assets,
                            const std::string& missing_texture_message) {
    flush();
    current_target_ = key;
    const TextureRecord* texture = assets.find_texture(key);
    if (!texture) return fail(missing_texture_message);
    current_target_size_ = {texture->width(), texture->height()};
    if (!passes_.contains(key)) {
        if (auto created = create_pass(*texture); !created) return created;
    }
    auto pass = passes_.find(key);
    if (pass == passes_.end())
        return fail("Unable to retrieve render pass for " + debug_string(key));
    if (key == default_target_) default_on_window_ = false;
    // Blending keeps a target's alpha, so an opaque clear leaves every pixel opaque.
    if (settings_.background_color.a == 255) {
        opaque_targets_.insert_or_assign(key, texture->gl_texture());
    } else {
        opaque_targets_.erase(key);
    }
    start_pass(pass->second, current_target_size_);
    return {};
}

Status Renderer::begin_default_pass(AssetStore& assets, ScreenSize window) {
    const std::string missing = "Unable to retrieve default rendering texture";
    const TextureRecord* texture = assets.find_texture(default_target_);
    // Shown on the window, the target covers it exactly; only a translucent background would
    // show the window's own clear through it.
    const bool fits_window = texture && ScreenSize{texture->width(), texture->height()} == window;
    if (plain_ || !fits_window || settings_.background_color.a != 255) {
        return begin_pass(default_target_, assets, missing);
    }
    flush();
    current_target_ = default_target_;
    current_target_size_ = window;
    default_on_window_ = true;
    start_pass(0, window);
    return {};
}

void Renderer::begin_window_pass(ScreenSize window) {
    flush();
    current_target_size_ = window;
    default_on_window_ = false;
    start_pass(0, window);
}

void Renderer::start_pass(std::uint32_t framebuffer, ScreenSize size) {
    bind_target(framebuffer, size);
    glClear(GL_COLOR_BUFFER_BIT);
    // Opacity is known per target as of this pass.
    opacity_known_for_ = 0;
}

void Renderer::bind_target(std::uint32_t framebuffer, ScreenSize size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    pass_framebuffer_ = framebuffer;
    active_ = true;
    if (size != viewport_) {
        viewport_ = size;
        glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
        // The orthographic map of [0, W] x [0, H] onto [-1, 1]: x' = 2 / W * x - 1.
        clip_scale_x_ = 2.0f / static_cast<float>(size.width == 0 ? 1 : size.width);
        clip_scale_y_ = 2.0f / static_cast<float>(size.height == 0 ? 1 : size.height);
    }
}

void Renderer::draw_picture(const TextureRecord& picture, Vec2 centre, float scale) {
    const float width = static_cast<float>(picture.width());
    const float height = static_cast<float>(picture.height());
    const Quad quad{.x = centre.x - width * scale / 2.0f,
                    .y = centre.y - height * scale / 2.0f,
                    .width = width * scale,
                    .height = height * scale};
    const float whole = std::floor(scale);
    const TextureRecord* stretched = nullptr;
    if (settings_.sharp_scaling && whole >= 1.0f && whole != scale && active_) {
        stretched = stretch(picture, static_cast<std::uint32_t>(whole));
    }
    if (!stretched) {
        draw_quad(picture, quad);
        return;
    }
    // The whole multiple, sampled linearly up to the rest of the scale: within a picture
    // pixel every sample falls between copies of itself, so only where two pixels meet do
    // they blend, over scale / whole screen pixels.
    draw_alone(stretched->gl_texture(), quad, plain_ || !is_opaque(picture));
}

// One untinted quad drawn at once, outside the batches: what waits must have been flushed.
void Renderer::draw_alone(std::uint32_t texture, const Quad& quad, bool blended) {
    std::array<Corner, 4> corners;
    place_quad(quad, corners.data());
    use_program(*untinted_);
    bind_texture(texture);
    set_blending(blended);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof corners), corners.data());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    ++draw_calls_;
}

// Copies the picture, `times` as large and sampled nearest, into the stretch target (made or
// remade to that size), and returns to the running pass. Null if the target cannot be made.
const TextureRecord* Renderer::stretch(const TextureRecord& picture, std::uint32_t times) {
    const ScreenSize size{picture.width() * times, picture.height() * times};
    if (ScreenSize{stretched_.width(), stretched_.height()} != size) {
        if (!make_stretch_target(size)) return nullptr;
    }
    flush();
    const std::uint32_t pass_framebuffer = pass_framebuffer_;
    const ScreenSize pass_size = viewport_;
    bind_target(stretch_framebuffer_, size);
    Quad copy{.width = static_cast<float>(size.width), .height = static_cast<float>(size.height)};
    copy.source = picture.texture_coordinates(
        {0.0f, 0.0f, static_cast<float>(picture.width()), static_cast<float>(picture.height())});
    // Every pixel is written, alpha included: nothing of the last copy needs clearing.
    draw_alone(picture.gl_texture(), copy, false);
    bind_target(pass_framebuffer, pass_size);
    return &stretched_;
}

bool Renderer::make_stretch_target(ScreenSize size) {
    drop_stretch_target();
    auto texture = make_render_target(TextureKey(std::string(stretch_target_key)), size.width,
                                      size.height, TextureFilter::Linear);
    if (!texture) return false;
    const std::uint32_t framebuffer = framebuffer_for(texture->gl_texture());
    if (framebuffer == 0) return false;
    stretched_ = std::move(*texture);
    stretch_framebuffer_ = framebuffer;
    return true;
}

void Renderer::drop_stretch_target() {
    if (stretch_framebuffer_ != 0) {
        const GLuint name = stretch_framebuffer_;
        glDeleteFramebuffers(1, &name);
    }
    stretch_framebuffer_ = 0;
    stretched_ = TextureRecord();
}

void Renderer::end_pass() {
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pass_framebuffer_ = 0;
    active_ = false;
}

void Renderer::before_texture_change() {
    flush();
    bound_texture_ = 0;
    opacity_known_for_ = 0;
}

// Unblended, a quad writes its own alpha where blending would keep the target's: the same only
// on targets that are opaque, which all are when the background is.
bool Renderer::is_opaque(const TextureRecord& texture) {
    if (settings_.background_color.a != 255) return false;
    if (texture.gl_texture() != opacity_known_for_) {
        opacity_known_for_ = texture.gl_texture();
        if (texture.key() == white_texture_) {
            opacity_known_ = true;  // opaque white
        } else {
            const auto target = opaque_targets_.find(texture.key());
            opacity_known_ =
                target != opaque_targets_.end() && target->second == texture.gl_texture();
        }
    }
    return opacity_known_;
}

// The unit square's corners through the quad's model matrix (scale, rotation, snapped
// position) and the projection, with products and sums in the order the shader that once did
// this on the GPU evaluated them: every corner lands on the very same float.
void Renderer::place_quad(const Quad& quad, Corner* corner) const {
    const float c = quad.rotation == 0.0f ? 1.0f : std::cos(quad.rotation);
    const float s = quad.rotation == 0.0f ? 0.0f : std::sin(quad.rotation);
    const float ax = quad.width * c;
    const float ay = quad.width * s;
    const float bx = -quad.height * s;
    const float by = quad.height * c;
    const float x = std::floor(quad.x) + 0.375f;
    const float y = std::floor(quad.y) + 0.375f;
    const float x1 = ax + x;
    const float y1 = ay + y;
    const Rect& source = quad.source;
    const float u0 = source.x;
    const float u1 = source.width + source.x;
    const float v0 = source.y;
    const float v1 = source.height + source.y;
    const auto clip = [this](float target_x, float target_y, float u, float v) {
        const float scaled_x = clip_scale_x_ * target_x;
        const float scaled_y = clip_scale_y_ * target_y;
        return Corner{scaled_x - 1.0f, scaled_y - 1.0f, u, v};
    };
    corner[0] = clip(x, y, u0, v0);
    corner[1] = clip(x1, y1, u1, v0);
    corner[2] = clip(bx + x1, by + y1, u1, v1);
    corner[3] = clip(bx + x, by + y, u0, v1);
}

void Renderer::draw_quad(const TextureRecord& texture, const Quad& quad) {
    if (!active_) return;
    // Where nothing shows through, blending would only give back the quad's own colour.
    const bool blended = plain_ || quad.color.a != 255 || !is_opaque(texture);
    std::array<Corner, 4> corners;
    place_quad(quad, corners.data());
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Corner& corner : corners) {
        box.left = std::min(box.left, corner.x);
        box.bottom = std::min(box.bottom, corner.y);
        box.right = std::max(box.right, corner.x);
        box.top = std::max(box.top, corner.y);
    }
    // A pixel's width of room on every side: quads that only touch stay apart.
    box = {box.left - clip_scale_x_, box.bottom - clip_scale_y_, box.right + clip_scale_x_,
           box.top + clip_scale_y_};
    Batch& batch = batch_for(texture.gl_texture(), blended, box);
    // Tints are kept only once a batch has a quad that is not opaque white (the plain path
    // tints every quad): the quads before it were white.
    if (!batch.tinted && (quad.color != white || plain_)) {
        batch.tints.assign(batch.corners.size(), white);
        batch.tinted = true;
    }
    batch.corners.insert(batch.corners.end(), corners.begin(), corners.end());
    if (batch.tinted) batch.tints.insert(batch.tints.end(), 4, quad.color);
    batch.box = {std::min(batch.box.left, box.left), std::min(batch.box.bottom, box.bottom),
                 std::max(batch.box.right, box.right), std::max(batch.box.top, box.top)};
    if (batch.quad_boxes.size() < Batch::kept_boxes) batch.quad_boxes.push_back(box);
    if (plain_) flush();
}

// The batch a quad joins: the latest one of its texture and blending, if no batch after that
// one covers any of the quad's pixels, since then drawing the quad there changes no pixel of
// the result; otherwise a new batch at the end.
Renderer::Batch& Renderer::batch_for(std::uint32_t texture, bool blended, const Box& box) {
    constexpr std::size_t farthest_look = 16;
    for (std::size_t i = open_batches_, looked = 0; i-- > 0 && looked < farthest_look; ++looked) {
        Batch& batch = batches_[i];
        if (batch.texture == texture && batch.blended == blended) return batch;
        if (batch.covers_any_of(box)) break;
    }
    if (open_batches_ == batches_.size()) batches_.emplace_back();
    Batch& batch = batches_[open_batches_++];
    batch.texture = texture;
    batch.blended = blended;
    batch.tinted = false;
    batch.corners.clear();
    batch.tints.clear();
    batch.quad_boxes.clear();
    batch.box = box;
    return batch;
}

// Whether a quad in the box may share a pixel with the batch: with its first quads' boxes at
// hand, a batch whose quads lie apart (a few labels across the screen) lets a quad between them
// pass, where the box that holds them all would not.
bool Renderer::Batch::covers_any_of(const Box& quad) const {
    const auto overlap = [&quad](const Box& other) {
        return other.left < quad.right && quad.left < other.right && other.bottom < quad.top &&
               quad.bottom < other.top;
    };
    if (!overlap(box)) return false;
    if (corners.size() / 4 > quad_boxes.size()) return true;
    return std::ranges::any_of(quad_boxes, overlap);
}

void Renderer::flush() {
    for (std::size_t i = 0; i < open_batches_; ++i) draw_batch(batches_[i]);
    open_batches_ = 0;
}

void Renderer::draw_batch(const Batch& batch) {
    bind_texture(batch.texture);
    set_blending(batch.blended);
    // The plain path keeps to the tinted pipeline, the one every quad once took.
    const bool tinted = batch.tinted;
    use_program(tinted ? *tinted_ : *untinted_);
    for (std::size_t first = 0; first < batch.corners.size(); first += batch_quads * 4) {
        const std::size_t corners = std::min(batch.corners.size() - first, batch_quads * 4);
        if (tinted) {
            glBindBuffer(GL_ARRAY_BUFFER, tint_buffer_);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(corners * sizeof(Color)),
                            batch.tints.data() + first);
            glBindBuffer(GL_ARRAY_BUFFER, corner_buffer_);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(corners * sizeof(Corner)),
                        batch.corners.data() + first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(corners / 4 * 6), GL_UNSIGNED_SHORT,
                       nullptr);
        ++draw_calls_;
    }
}

void Renderer::use_program(const Pipeline& pipeline) {
    if (&pipeline == in_use_) return;
    glUseProgram(pipeline.program);
    in_use_ = &pipeline;
}

void Renderer::bind_texture(std::uint32_t texture) {
    if (texture == bound_texture_) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_texture_ = texture;
}

void Renderer::set_blending(bool blending) {
    if (blending == blending_) return;
    if (blending) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    blending_ = blending;
}

void Renderer::drop_pass(const TextureKey& key) {
    flush();
    opaque_targets_.erase(key);
    opacity_known_for_ = 0;
    if (auto pass = passes_.find(key); pass != passes_.end()) {
        const GLuint name = pass->second;
        glDeleteFramebuffers(1, &name);
        passes_.erase(pass);
    }
}

Status Renderer::bind_for_read(const TextureKey& key, AssetStore& assets) {
    flush();
    const TextureRecord* texture = assets.find_texture(key);
    if (!texture) return fail("Unable to retrieve texture for " + debug_string(key));
    if (default_on_window_ && key == default_target_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return {};
    }
    if (!passes_.contains(key)) {
        if (auto created = create_pass(*texture); !created) return created;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, passes_.at(key));
    return {};
}

void Renderer::end_read() {
    glBindFramebuffer(GL_FRAMEBUFFER, pass_framebuffer_);
}

}  // namespace lumora
