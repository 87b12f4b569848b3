/*
 * Checks the loading of a folder of SVG files into one shared picture with a square cell per icon.
 * The tests write small files into a temporary folder, load the sheet, look cells up by name and
 * read single pixels back through a helper that turns a position within a cell into a pixel of the
 * sheet. They also fix what happens to unreadable files and to a missing folder, and run the
 * loader over the game's real icons.
 */
#include "render/ui/IconSheet.h"
#include "render/IconFolder.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using RenderTest::IconFolder;

// The pixel at a point of an icon's cell (0..1 from its top-left corner).
glm::u8vec4 At(const Render::IconSheet& sheet, const Render::IconRect& icon, glm::vec2 where) {
    const glm::vec2 uv = icon.min + (icon.max - icon.min) * where;
    // The cast rounds down to the pixel that holds the point, so 0.25 across a 32 pixel cell is 8
    // pixels in. Keep the position below 1: exactly 1 lands just past the cell.
    return sheet.Pixel(static_cast<int>(uv.x * static_cast<float>(sheet.Width())),
                       static_cast<int>(uv.y * static_cast<float>(sheet.Height())));
}

TEST(IconSheetTest, EachVectorFileBecomesACellOfTheSheetNamedByItsFile) {
    IconFolder folder;
    // A red left half over nothing, and a half-transparent blue square: colours stay straight.
    folder.Write("Half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
        <rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)");
    folder.Write("Faint.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
        <rect width="10" height="10" fill="#3366cc" fill-opacity="0.5"/></svg>)");
    // A wide picture is fitted into the square cell with its aspect kept, centred.
    folder.Write("Wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">
        <rect width="20" height="10" fill="#00ff00"/></svg>)");
    // A file with another extension is skipped silently: it yields neither a name nor a problem.
    folder.Write("notes.txt", "not an icon");
    const Render::IconSheet sheet = Render::IconSheet::Load(folder.path, "icons", 32);

    EXPECT_TRUE(sheet.Problems().empty());
    // The names come out in alphabetical order, not in the order the files were written.
    ASSERT_EQ(sheet.Names(), (std::vector<std::string>{"Faint", "Half", "Wide"}));
    EXPECT_EQ(sheet.Find("notes"), nullptr);
    // A prefix of a real name must not match.
    EXPECT_EQ(sheet.Find("Hal"), nullptr);
    EXPECT_EQ(sheet.Find(""), nullptr);

    const Render::IconRect* half = sheet.Find("Half");
    ASSERT_NE(half, nullptr);
    // Cell corners are fractions of the sheet, so multiplying by its width gives back the
    // requested 32 pixels.
    EXPECT_FLOAT_EQ((half->max.x - half->min.x) * static_cast<float>(sheet.Width()), 32.0f);
    EXPECT_EQ(At(sheet, *half, {0.25f, 0.5f}), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(At(sheet, *half, {0.75f, 0.5f}).a, 0);

    const glm::u8vec4 faint = At(sheet, *sheet.Find("Faint"), {0.5f, 0.5f});
    // With colour multiplied by alpha, green would read about 51 rather than 102. The tolerance of
    // 2 absorbs rounding, as half of 255 is not a whole number.
    EXPECT_NEAR(faint.r, 0x33, 2);
    EXPECT_NEAR(faint.g, 0x66, 2);
    EXPECT_NEAR(faint.b, 0xcc, 2);
    EXPECT_NEAR(faint.a, 128, 2);

    const Render::IconRect& wide = *sheet.Find("Wide");
    EXPECT_EQ(At(sheet, wide, {0.5f, 0.5f}), glm::u8vec4(0, 255, 0, 255));
    // Fitting 20 x 10 into 32 x 32 gives a 32 x 16 band on rows 8 to 23. The probes at 0.1 and 0.9
    // hit rows 3 and 28, which stay transparent.
    EXPECT_EQ(At(sheet, wide, {0.5f, 0.1f}).a, 0);
    EXPECT_EQ(At(sheet, wide, {0.5f, 0.9f}).a, 0);

    // Cells do not touch: the pixel just outside a cell is empty.
    EXPECT_EQ(sheet
                  .Pixel(static_cast<int>(half->min.x * static_cast<float>(sheet.Width())) - 1,
                         static_cast<int>(half->min.y * static_cast<float>(sheet.Height())) + 16)
                  .a,
              0);
}

TEST(IconSheetTest, AFileThatIsNoVectorPictureIsNamedAndLeftOut) {
    IconFolder folder;
    folder.Write(
        "Good.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><rect width="1" height="1"/></svg>)");
    // The markup stops inside a tag, while the next file has no content at all; both must be
    // reported without stopping the good one from loading.
    folder.Write("Broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    folder.Write("Empty.svg", "");
    const Render::IconSheet sheet = Render::IconSheet::Load(folder.path, "icons", 16);
    EXPECT_EQ(sheet.Names(), (std::vector<std::string>{"Good"}));
    // Stops here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(sheet.Problems().size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check. The parser's own wording after the prefix is left open. The path begins with the
    // label given to Load, not with the temporary folder.
    EXPECT_EQ(sheet.Problems()[0].rfind("icons/Broken.svg: cannot be read as an icon: ", 0), 0u)
        << sheet.Problems()[0];
    EXPECT_EQ(sheet.Problems()[1].rfind("icons/Empty.svg: cannot be read as an icon: ", 0), 0u)
        << sheet.Problems()[1];
}

// A folder that does not exist is not reported as a problem; the sheet simply has no icons and no
// width.
TEST(IconSheetTest, AMissingFolderIsAnEmptySheet) {
    const Render::IconSheet sheet =
        Render::IconSheet::Load(fs::temp_directory_path() / "hotel-no-such-icons-folder", "icons");
    EXPECT_EQ(sheet.Count(), 0u);
    EXPECT_TRUE(sheet.Problems().empty());
    EXPECT_EQ(sheet.Width(), 0);
}

// The game's own icons all draw: each has something opaque in its cell.
TEST(IconSheetTest, TheDefaultContentsIconsAllDraw) {
    const Render::IconSheet sheet =
        Render::IconSheet::Load(fs::path(HOTEL_SOURCE_DIR) / "content/icons", "icons");
    EXPECT_TRUE(sheet.Problems().empty()) << sheet.Problems().front();
    // Without this, an empty folder would let the loop below pass without checking anything.
    ASSERT_GT(sheet.Count(), 10u);
    for (const std::string& name : sheet.Names()) {
        const Render::IconRect& icon = *sheet.Find(name);
        // Counts samples on a 16 x 16 grid, taken at the middle of each grid square so that none
        // falls on the cell's border.
        int opaque = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                opaque += At(sheet, icon, {(x + 0.5f) / 16.0f, (y + 0.5f) / 16.0f}).a > 200 ? 1 : 0;
            }
        }
        // More than 16 of the 256 samples, about a sixteenth of the cell, must be nearly solid.
        EXPECT_GT(opaque, 16) << name;
    }
}

} // namespace
