/*
 * Translates painter calls into commands of a borrowed Dear ImGui draw list. Positions and sizes
 * arrive in framebuffer pixels and are divided by the scale, colours are packed into 32 bits, and
 * measured text widths are multiplied back into pixels. Most shapes use ImGui's own helpers, while
 * IconTriangle writes its vertices and indices directly.
 */
#include "render/ui/ImGuiPainter.h"

#include <algorithm>
#include <cstdint>

#include <imgui.h>

namespace Render {

namespace {
// Channels are clipped to 0..1 first, so a red of 1.5 packs as 255.
ImU32 Pack(const Platform::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}
// The texture id is a number, not an address; it is widened to pointer size before the cast.
ImTextureID TextureOf(std::uint32_t texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}
} // namespace

// The list and font are held by reference and must outlive the painter. The lower bound on the
// scale keeps the divisions below away from zero, for example when the window reports a
// framebuffer of no size.
ImGuiPainter::ImGuiPainter(ImDrawList& list, ImFont& font, glm::vec2 framebufferScale,
                           std::uint32_t iconTexture)
    : _list(list), _font(font), _scale(glm::max(framebufferScale, glm::vec2(1e-3f))),
      _iconTexture(iconTexture) {}

void ImGuiPainter::Quad(const Corners& c, const Platform::Color& colour) {
    auto p = [&](glm::vec2 v) { return ImVec2(v.x / _scale.x, v.y / _scale.y); };
    _list.AddQuadFilled(p(c[0]), p(c[1]), p(c[2]), p(c[3]), Pack(colour));
}

void ImGuiPainter::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Platform::Color& colour) {
    auto p = [&](glm::vec2 v) { return ImVec2(v.x / _scale.x, v.y / _scale.y); };
    // Fans of triangles would show their shared edges with anti-aliased fringes.
    const ImDrawListFlags flags = _list.Flags;
    _list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    _list.AddTriangleFilled(p(a), p(b), p(c), Pack(colour));
    // The list is shared with other drawing, so its flags are put back.
    _list.Flags = flags;
}

void ImGuiPainter::RoundedBox(glm::vec2 min, glm::vec2 max, float rounding, const Platform::Color& colour) {
    _list.AddRectFilled(ImVec2(min.x / _scale.x, min.y / _scale.y),
                        ImVec2(max.x / _scale.x, max.y / _scale.y), Pack(colour), rounding / _scale.y);
}

void ImGuiPainter::Circle(glm::vec2 centre, float radius, const Platform::Color& colour) {
    _list.AddCircleFilled(ImVec2(centre.x / _scale.x, centre.y / _scale.y), radius / _scale.y, Pack(colour));
}

void ImGuiPainter::Text(glm::vec2 topLeft, float pixelSize, const Platform::Color& colour,
                        std::string_view text) {
    // The end pointer is passed explicitly, so the text need not be null-terminated.
    _list.AddText(&_font, pixelSize / _scale.y, ImVec2(topLeft.x / _scale.x, topLeft.y / _scale.y),
                  Pack(colour), text.data(), text.data() + text.size());
}

float ImGuiPainter::TextWidth(std::string_view text, float pixelSize) const {
    // With a scale of 2, a pixelSize of 32 is measured at 16 units, and a result of 50 units is
    // returned as 100 pixels. The wrap width of 0 keeps the text on one line.
    return _font.CalcTextSizeA(pixelSize / _scale.y, 1e9f, 0.0f, text.data(), text.data() + text.size()).x *
           _scale.x;
}

void ImGuiPainter::Icon(const Corners& c, const Corners& uv, const Platform::Color& colour) {
    if (_iconTexture == 0) {
        return;
    }
    auto p = [&](glm::vec2 v) { return ImVec2(v.x / _scale.x, v.y / _scale.y); };
    auto t = [](glm::vec2 v) { return ImVec2(v.x, v.y); };
    _list.AddImageQuad(TextureOf(_iconTexture), p(c[0]), p(c[1]), p(c[2]), p(c[3]), t(uv[0]), t(uv[1]),
                       t(uv[2]), t(uv[3]), Pack(colour));
}

void ImGuiPainter::IconTriangle(const std::array<glm::vec2, 3>& points, const std::array<glm::vec2, 3>& uv,
                                const Platform::Color& colour) {
    if (_iconTexture == 0) {
        return;
    }
    const ImU32 packed = Pack(colour);
    // The texture goes first because changing it can begin a new draw command, and the reserved
    // primitives must belong to that command.
    _list.PushTextureID(TextureOf(_iconTexture));
    _list.PrimReserve(3, 3);
    // Read after PrimReserve, which can restart the vertex numbering when 16-bit indices run out,
    // and before PrimWriteVtx, which advances it.
    const auto first = static_cast<ImDrawIdx>(_list._VtxCurrentIdx);
    for (std::size_t i = 0; i < 3; ++i) {
        _list.PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        _list.PrimWriteVtx(ImVec2(points[i].x / _scale.x, points[i].y / _scale.y), ImVec2(uv[i].x, uv[i].y),
                           packed);
    }
    _list.PopTextureID();
}

} // namespace Render
