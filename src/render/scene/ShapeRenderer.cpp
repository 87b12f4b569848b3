/*
 * Draws a list of shapes with one shader program and three static unit meshes that are uploaded
 * once, at construction. Draw sets the state and uniforms shared by the whole list, then walks it
 * twice, first for opaque and then for translucent shapes, and hands each match to DrawOne.
 * DrawOne sets the uniforms of one shape and picks its mesh, so it relies on Draw having bound the
 * program. Sizing happens in the vertex shader, which applies the mesh scale and cap shift before
 * the model matrix. Draw finishes by setting fixed state values, not the ones its caller had.
 */
#include "render/scene/ShapeRenderer.h"

#include "render/gl/Gl.h"
#include "render/scene/ShapeMeshes.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace Render {

namespace {

// The attribute locations 0, 1 and 2 must match the glVertexAttribPointer calls in the
// constructor. Normals are divided by the scale while positions are multiplied by it, which keeps
// them perpendicular to a stretched surface.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uScale;
uniform float uCapShift;
out vec3 vNormal;
void main() {
    vec3 local = aPosition * uScale + vec3(0.0, aCap * uCapShift, 0.0);
    vec3 safeScale = sign(uScale) * max(abs(uScale), vec3(1e-6));
    vNormal = uNormalMatrix * (aNormal / safeScale);
    gl_Position = uViewProjection * uModel * vec4(local, 1.0);
}
)";

// Brightness runs from 0.55 for faces turned away from the light to 0.55 + 0.45 = 1.0 for faces
// turned straight to it; uUnlit = 1 replaces it with 1.0. The normal is normalised here because
// scaling and interpolation change its length.
constexpr const char* FragmentSource = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColour;
uniform vec3 uLightDirection;
uniform float uUnlit;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    float light = mix(0.55 + 0.45 * max(dot(n, -uLightDirection), 0.0), 1.0, uUnlit);
    fragColour = vec4(uColour.rgb * light, uColour.a);
}
)";

// Sunlight from above, slightly from the front left, so top faces are bright and sides differ.
const glm::vec3 LightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));

// The caller owns the returned shader. On failure the shader is deleted before the throw, since no
// one else holds its name by then; the log is cut to fit the buffer.
GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shape shader does not compile: ") + log);
    }
    return shader;
}

GLuint Link(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader already exists when the fragment shader fails, so it has to be
        // released before the exception goes on.
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; OpenGL frees it together with the program. That
    // is why the failure path below has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shape shaders do not link: ") + log);
    }
    return program;
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT: OpenGL takes buffer offsets as pointers
}

} // namespace

ShapeRenderer::ShapeRenderer() {
    _program = Link(VertexSource, FragmentSource);
    _uViewProjection = glGetUniformLocation(_program, "uViewProjection");
    _uModel = glGetUniformLocation(_program, "uModel");
    _uNormalMatrix = glGetUniformLocation(_program, "uNormalMatrix");
    _uScale = glGetUniformLocation(_program, "uScale");
    _uCapShift = glGetUniformLocation(_program, "uCapShift");
    _uColour = glGetUniformLocation(_program, "uColour");
    _uLightDirection = glGetUniformLocation(_program, "uLightDirection");
    _uUnlit = glGetUniformLocation(_program, "uUnlit");

    // DrawOne uses the numeric value of the shape's kind as the index, so this order has to follow
    // ShapeKind.
    const MeshData meshes[3] = {UnitBox(), UnitCylinder(), UnitCapsule()};
    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        Mesh& mesh = _meshes[i];
        const MeshData& data = meshes[i];
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ebo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // The vertex array object records the element buffer binding, so this must come after
        // glBindVertexArray. DrawOne then needs to bind just the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // This call captures the buffer currently bound to GL_ARRAY_BUFFER, so the mesh's own
        // vertex buffer must still be bound here.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, cap)));
        mesh.indexCount = static_cast<int>(data.indices.size());
    }
    // Unbinding keeps a later element buffer binding elsewhere from changing the last mesh's
    // vertex array.
    glBindVertexArray(0);
}

ShapeRenderer::~ShapeRenderer() {
    for (Mesh& mesh : _meshes) {
        glDeleteBuffers(1, &mesh.ebo);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteProgram(_program);
}

void ShapeRenderer::DrawOne(const ShapeDraw& shape, bool viewMirrors) {
    const MeshTransform mt = MeshTransformFor(shape.kind, shape.size);
    // A mirroring transform (a negative scale, or the view's own flip) turns the triangles'
    // winding around; tell OpenGL which side is the front so that only back faces are culled.
    const float handedness = glm::determinant(glm::mat3(shape.model)) * mt.scale.x * mt.scale.y * mt.scale.z;
    // Two flips cancel out. A model scaled by (-1, 1, 1) has handedness -1 and needs GL_CW under a
    // plain view, but GL_CCW under a view that mirrors as well.
    glFrontFace((handedness < 0.0f) != viewMirrors ? GL_CW : GL_CCW);
    // The inverse transpose keeps normals perpendicular under uneven model scales: a scale of (2,
    // 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0). The mesh scale is not included, as the
    // shader divides by it separately.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(shape.model)));
    glUniformMatrix4fv(_uModel, 1, GL_FALSE, glm::value_ptr(shape.model));
    glUniformMatrix3fv(_uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3f(_uScale, mt.scale.x, mt.scale.y, mt.scale.z);
    glUniform1f(_uCapShift, mt.capShift);
    glUniform4f(_uColour, shape.colour.r, shape.colour.g, shape.colour.b, shape.colour.a);
    glUniform1f(_uUnlit, shape.unlit ? 1.0f : 0.0f);
    // The remainder keeps the index inside the array; a kind of 3 would draw mesh 0.
    const Mesh& mesh = _meshes[static_cast<std::size_t>(shape.kind) % _meshes.size()];
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void ShapeRenderer::Draw(std::span<const ShapeDraw> shapes, const glm::mat4& view,
                         const glm::mat4& projection) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The default view from ViewFor flips x, so its determinant is negative and this is true for
    // it.
    const bool viewMirrors = glm::determinant(glm::mat3(view)) < 0.0f;
    glUseProgram(_program);
    const glm::mat4 viewProjection = projection * view;
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // This is the way the light travels, in world space like the normals; the shader negates it to
    // point toward the light.
    glUniform3f(_uLightDirection, LightDirection.x, LightDirection.y, LightDirection.z);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const ShapeDraw& shape : shapes) {
        if (shape.colour.a >= 1.0f) {
            DrawOne(shape, viewMirrors);
        }
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent shapes are still tested against the opaque depths but leave no depth of their
    // own, so one does not hide another drawn after it. They blend in the order of the list.
    glDepthMask(GL_FALSE);
    for (const ShapeDraw& shape : shapes) {
        if (shape.colour.a < 1.0f) {
            DrawOne(shape, viewMirrors);
        }
    }
    // Depth writes must be back on before the next frame, because glClear leaves the depth buffer
    // untouched while the mask is off.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // DrawOne leaves the winding of the last shape behind, so it is set back to OpenGL's default.
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
}

} // namespace Render
