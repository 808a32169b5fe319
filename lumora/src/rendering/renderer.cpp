#include "rendering/renderer.hpp"

#include <GLES2/gl2.h>

#include <array>
#include <cmath>

#include "rendering/gl_texture.hpp"

namespace lumora {

namespace {

constexpr const char* vertex_shader_source = R"(#version 100
attribute vec2 position;
varying lowp vec4 color;
varying lowp vec2 uv;
uniform mat4 Projection;
uniform vec4 Source;
uniform vec4 Color;
uniform mat4 Model;
uniform float z_index;
void main() {
    gl_Position = Projection * Model * vec4(position, 0.0, 1.0);
    gl_Position.z = z_index;
    color = Color;
    uv = position * Source.zw + Source.xy;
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

Result<GLuint> link_program() {
    auto vertex = compile_stage(GL_VERTEX_SHADER, vertex_shader_source);
    if (!vertex) return std::unexpected(vertex.error());
    auto fragment = compile_stage(GL_FRAGMENT_SHADER, fragment_shader_source);
    if (!fragment) {
        glDeleteShader(*vertex);
        return std::unexpected(fragment.error());
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glBindAttribLocation(program, 0, "position");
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

}  // namespace

Result<std::unique_ptr<Renderer>> Renderer::create(RenderSettings settings, AssetStore& assets,
                                                   ScreenSize screen) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    auto program = link_program();
    if (!program) return std::unexpected(program.error());
    Pipeline pipeline;
    pipeline.program = *program;
    pipeline.position_attribute = glGetAttribLocation(*program, "position");
    pipeline.projection = glGetUniformLocation(*program, "Projection");
    pipeline.model = glGetUniformLocation(*program, "Model");
    pipeline.source = glGetUniformLocation(*program, "Source");
    pipeline.color = glGetUniformLocation(*program, "Color");
    pipeline.z_index = glGetUniformLocation(*program, "z_index");
    pipeline.tex = glGetUniformLocation(*program, "tex");
    renderer->pipelines_.emplace(std::string(default_pipeline_key), pipeline);
    renderer->settings_ = std::move(settings);

    constexpr std::array<float, 8> corners{0, 0, 1, 0, 1, 1, 0, 1};
    constexpr std::array<std::uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices.data(), GL_STATIC_DRAW);
    renderer->quad_vertices_ = buffers[0];
    renderer->quad_indices_ = buffers[1];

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

Renderer::~Renderer() {
    for (auto& [key, framebuffer] : passes_) {
        const GLuint name = framebuffer;
        glDeleteFramebuffers(1, &name);
    }
    for (auto& [key, pipeline] : pipelines_) glDeleteProgram(pipeline.program);
    const GLuint buffers[2] = {quad_vertices_, quad_indices_};
    glDeleteBuffers(2, buffers);
}

Status Renderer::create_pass(const TextureRecord& texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           texture.gl_texture(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return fail("Unable to retrieve render pass for " + debug_string(texture.key()));
    }
    passes_.insert_or_assign(texture.key(), framebuffer);
    return {};
}

Status Renderer::begin_pass(const TextureKey& key, AssetStore& assets,
                            const std::string& missing_texture_message) {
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
    start_pass(pass->second, current_target_size_);
    return {};
}

void Renderer::begin_screen_pass(ScreenSize screen) {
    current_target_size_ = screen;
    start_pass(0, screen);
}

void Renderer::start_pass(std::uint32_t framebuffer, ScreenSize size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const auto width = static_cast<GLsizei>(size.width);
    const auto height = static_cast<GLsizei>(size.height);
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    const Color background = settings_.background_color;
    glClearColor(channel(background.r), channel(background.g), channel(background.b),
                 channel(background.a));
    glClear(GL_COLOR_BUFFER_BIT);

    // The pipeline: one program, the unit quad, straight alpha blending of the colour
    // while the target's own alpha is kept; no depth test, draw order decides overlap.
    active_ = &pipelines_.at(std::string(default_pipeline_key));
    glUseProgram(active_->program);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindBuffer(GL_ARRAY_BUFFER, quad_vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_indices_);
    const auto attribute = static_cast<GLuint>(active_->position_attribute);
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(active_->tex, 0);
    glUniform1f(active_->z_index, 0.0f);

    // Orthographic map of [0, W] x [0, H] onto clip space, column by column.
    const float w = static_cast<float>(size.width == 0 ? 1 : size.width);
    const float h = static_cast<float>(size.height == 0 ? 1 : size.height);
    const std::array<float, 16> projection{2.0f / w, 0, 0,  0, 0,  2.0f / h, 0, 0,
                                           0,        0, -1, 0, -1, -1,       0, 1};
    glUniformMatrix4fv(active_->projection, 1, GL_FALSE, projection.data());
    bound_texture_ = 0;
}

void Renderer::end_pass() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    active_ = nullptr;
}

void Renderer::draw_quad(const TextureRecord& texture, const Quad& quad) {
    if (!active_) return;
    if (bound_texture_ != texture.gl_texture()) {
        glBindTexture(GL_TEXTURE_2D, texture.gl_texture());
        const GLint filter = texture.filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        bound_texture_ = texture.gl_texture();
    }
    const float c = std::cos(quad.rotation);
    const float s = std::sin(quad.rotation);
    const std::array<float, 16> model{quad.width * c,
                                      quad.width * s,
                                      0,
                                      0,
                                      -quad.height * s,
                                      quad.height * c,
                                      0,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      std::floor(quad.x) + 0.375f,
                                      std::floor(quad.y) + 0.375f,
                                      0,
                                      1};
    glUniformMatrix4fv(active_->model, 1, GL_FALSE, model.data());
    glUniform4f(active_->source, quad.source.x, quad.source.y, quad.source.width,
                quad.source.height);
    glUniform4f(active_->color, channel(quad.color.r), channel(quad.color.g), channel(quad.color.b),
                channel(quad.color.a));
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    ++draw_calls_;
}

void Renderer::drop_pass(const TextureKey& key) {
    if (auto pass = passes_.find(key); pass != passes_.end()) {
        const GLuint name = pass->second;
        glDeleteFramebuffers(1, &name);
        passes_.erase(pass);
    }
}

Status Renderer::bind_for_read(const TextureKey& key, AssetStore& assets) {
    const TextureRecord* texture = assets.find_texture(key);
    if (!texture) return fail("Unable to retrieve texture for " + debug_string(key));
    if (!passes_.contains(key)) {
        if (auto created = create_pass(*texture); !created) return created;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, passes_.at(key));
    return {};
}

}  // namespace lumora
