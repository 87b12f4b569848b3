/*
 * Checks what the painter appends to an ImGui draw list, without a window or a graphics device.
 * The fixture opens a real ImGui frame and hands its background list to the tests, which draw
 * through a painter and then read the raw vertices and the texture of the last command. Icons must
 * use the sheet's texture, text the font's, and positions must be scaled from framebuffer pixels
 * to window units.
 */
#include "render/ui/ImGuiPainter.h"

#include <imgui.h>

#include <gtest/gtest.h>

namespace {

// A draw list of a live ImGui context with its default font; nothing is rendered.
class ImGuiPainterTest : public ::testing::Test {
protected:
    ImGuiPainterTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(540, 960);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Called for its side effect: it builds the font atlas, which must exist before NewFrame.
        // The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // Any non-zero id would do, as nothing is uploaded, but it must differ from the icon
        // sheet's id or the texture checks could not tell the two apart.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(1)));
        ImGui::NewFrame();
        // The list belongs to the context, so it must not be used after DestroyContext.
        list = ImGui::GetBackgroundDrawList();
    }
    ~ImGuiPainterTest() override {
        // Closes the frame opened in the constructor without producing render data.
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    ImGuiPainterTest(const ImGuiPainterTest&) = delete;
    ImGuiPainterTest& operator=(const ImGuiPainterTest&) = delete;

    // The texture of the last draw command that draws something.
    ImTextureID LastTexture() const {
        // Walks backwards past commands with no elements, because ImGui can leave an empty one at
        // the end after a texture change.
        for (int i = list->CmdBuffer.Size - 1; i >= 0; --i) {
            if (list->CmdBuffer[i].ElemCount > 0) {
                return list->CmdBuffer[i].TextureId;
            }
        }
        return nullptr;
    }

    ImDrawList* list = nullptr;
};

TEST_F(ImGuiPainterTest, IconsAreTexturedFromTheIconSheetInWindowUnits) {
    constexpr std::uint32_t Sheet = 7;
    // A framebuffer twice the window's size: painter pixels halve into window units.
    Render::ImGuiPainter painter(*list, *ImGui::GetFont(), {2.0f, 2.0f}, Sheet);
    // Indices are taken relative to this count, so the test does not depend on what the list
    // already held.
    const int before = list->VtxBuffer.Size;
    // The order is lower left, upper left, upper right, lower right, with y growing downwards; the
    // texture corners follow the same order.
    const Render::Corners corners{glm::vec2(0, 100), glm::vec2(0, 0), glm::vec2(200, 0), glm::vec2(200, 100)};
    const Render::Corners uv{glm::vec2(0.1f, 0.4f), glm::vec2(0.1f, 0.2f), glm::vec2(0.3f, 0.2f),
                             glm::vec2(0.3f, 0.4f)};
    painter.Icon(corners, uv, Platform::Color{1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_EQ(list->VtxBuffer.Size, before + 4);
    for (int i = 0; i < 4; ++i) {
        const ImDrawVert& v = list->VtxBuffer[before + i];
        // Positions are halved, so x = 200 becomes 100, while the texture coordinates below must
        // pass through unscaled.
        EXPECT_FLOAT_EQ(v.pos.x, corners[static_cast<std::size_t>(i)].x * 0.5f);
        EXPECT_FLOAT_EQ(v.pos.y, corners[static_cast<std::size_t>(i)].y * 0.5f);
        EXPECT_FLOAT_EQ(v.uv.x, uv[static_cast<std::size_t>(i)].x);
        EXPECT_FLOAT_EQ(v.uv.y, uv[static_cast<std::size_t>(i)].y);
        EXPECT_EQ(v.col, IM_COL32(255, 0, 0, 255));
    }
    EXPECT_EQ(LastTexture(), reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(Sheet)));

    painter.IconTriangle({glm::vec2(0, 0), glm::vec2(10, 0), glm::vec2(0, 10)},
                         {glm::vec2(0.5f, 0.5f), glm::vec2(0.6f, 0.5f), glm::vec2(0.5f, 0.6f)},
                         Platform::Color{1.0f, 1.0f, 1.0f, 0.5f});
    // The triangle adds three vertices after the quad's four, so before + 5 is its second corner:
    // x = 10 becomes 5.
    ASSERT_EQ(list->VtxBuffer.Size, before + 7);
    EXPECT_FLOAT_EQ(list->VtxBuffer[before + 5].pos.x, 5.0f);
    EXPECT_FLOAT_EQ(list->VtxBuffer[before + 5].uv.x, 0.6f);
    EXPECT_EQ(LastTexture(), reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(Sheet)));

    // Text after an icon goes back to the font's texture.
    painter.Text({0, 0}, 20.0f, Platform::Color{1, 1, 1, 1}, "A");
    EXPECT_EQ(LastTexture(), ImGui::GetIO().Fonts->TexID);
}

// The painter is built without a sheet id here. Both icon calls must then leave the list untouched
// rather than draw with whatever texture is current.
TEST_F(ImGuiPainterTest, WithoutAnIconSheetIconsDrawNothing) {
    Render::ImGuiPainter painter(*list, *ImGui::GetFont(), {1.0f, 1.0f});
    const int before = list->VtxBuffer.Size;
    painter.Icon({glm::vec2(0, 10), glm::vec2(0, 0), glm::vec2(10, 0), glm::vec2(10, 10)}, {},
                 Platform::Color{1, 1, 1, 1});
    painter.IconTriangle({}, {}, Platform::Color{1, 1, 1, 1});
    EXPECT_EQ(list->VtxBuffer.Size, before);
}

} // namespace
