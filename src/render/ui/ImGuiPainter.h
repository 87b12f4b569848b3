#pragma once

#include "render/ui/Painter.h"

struct ImDrawList;
struct ImFont;

namespace Render {

// Paints into a Dear ImGui draw list. Painter coordinates are framebuffer pixels; ImGui works in
// window units, so every point is divided by the framebuffer scale. Icons come from the icon
// sheet's texture; without one (0) they are not drawn.
class ImGuiPainter final : public Painter {
public:
    ImGuiPainter(ImDrawList& list, ImFont& font, glm::vec2 framebufferScale, std::uint32_t iconTexture = 0);

    void Quad(const Corners& corners, const Platform::Color& colour) override;
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Platform::Color& colour) override;
    void RoundedBox(glm::vec2 min, glm::vec2 max, float rounding, const Platform::Color& colour) override;
    void Circle(glm::vec2 centre, float radius, const Platform::Color& colour) override;
    void Text(glm::vec2 topLeft, float pixelSize, const Platform::Color& colour,
              std::string_view text) override;
    float TextWidth(std::string_view text, float pixelSize) const override;
    void Icon(const Corners& corners, const Corners& uv, const Platform::Color& colour) override;
    void IconTriangle(const std::array<glm::vec2, 3>& points, const std::array<glm::vec2, 3>& uv,
                      const Platform::Color& colour) override;

private:
    ImDrawList& _list;
    ImFont& _font;
    glm::vec2 _scale;
    std::uint32_t _iconTexture;
};

} // namespace Render
