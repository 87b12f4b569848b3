#pragma once

#include "render/scene/ShapeCollector.h"

#include <array>
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace Render {

// Draws shapes as lit, flat-coloured solids with OpenGL 3.3. The three unit meshes live in GPU
// buffers made once; each shape is one draw call with its own uniforms, so drawing allocates
// nothing. Needs a current OpenGL 3.3 core context for its whole life; the constructor throws
// std::runtime_error when the shaders do not build.
class ShapeRenderer {
public:
    ShapeRenderer();
    ~ShapeRenderer();
    ShapeRenderer(const ShapeRenderer&) = delete;
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // Opaque shapes first, then the translucent ones blended over them.
    void Draw(std::span<const ShapeDraw> shapes, const glm::mat4& view, const glm::mat4& projection);

private:
    struct Mesh {
        std::uint32_t vao = 0;
        std::uint32_t vbo = 0;
        std::uint32_t ebo = 0;
        int indexCount = 0;
    };

    void DrawOne(const ShapeDraw& shape, bool viewMirrors);

    std::uint32_t _program = 0;
    std::array<Mesh, 3> _meshes{}; // by ShapeKind
    int _uViewProjection = -1;
    int _uModel = -1;
    int _uNormalMatrix = -1;
    int _uScale = -1;
    int _uCapShift = -1;
    int _uColour = -1;
    int _uLightDirection = -1;
    int _uUnlit = -1;
};

} // namespace Render
