#include "render/ui/ImGuiPainter.h"

#include <algorithm>

#include <imgui.h>

namespace Render {

namespace {
ImU32 Pack(const Platform::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}
} // namespace

ImGuiPainter::ImGuiPainter(ImDrawList& list, ImFont& font, glm::vec2 framebufferScale)
    : _list(list), _font(font), _scale(glm::max(framebufferScale, glm::vec2(1e-3f))) {}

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
    _list.AddText(&_font, pixelSize / _scale.y, ImVec2(topLeft.x / _scale.x, topLeft.y / _scale.y),
                  Pack(colour), text.data(), text.data() + text.size());
}

float ImGuiPainter::TextWidth(std::string_view text, float pixelSize) const {
    return _font.CalcTextSizeA(pixelSize / _scale.y, 1e9f, 0.0f, text.data(), text.data() + text.size()).x *
           _scale.x;
}

} // namespace Render
