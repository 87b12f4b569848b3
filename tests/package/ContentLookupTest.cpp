/*
 * Checks how the content folder is chosen: the given one first, then content/ in the working
 * folder if it holds a build list, then the installed tree beside the program. The first tests
 * call the lookup directly and read back a folder and a problem text; in the table's cases exactly
 * one of the two is filled. The last two run hotel-sim itself from a scratch working folder, so
 * they also cover its exit status and output.
 */
#include "platform/resources/ContentLookup.h"

#include "sim/SimTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::ContentLookup::Find;
using Platform::ContentLookup::Found;
using SimTest::TempDir;

// A scratch folder with a working folder <tmp>/work and an installed tree whose program is
// <tmp>/root/bin/hotel-sim.
struct Tree {
    // Must stay the first member: the paths below are initialised from it, in order of
    // declaration.
    TempDir dir;
    std::filesystem::path work = dir / "work";
    // Only a path, the file is never made: the lookup has to derive the installed folder from the
    // name alone.
    std::filesystem::path program = dir.Path() / "root/bin/hotel-sim";
    std::filesystem::path installed = dir.Path() / "root/share/hotel/content";

    Tree() { std::filesystem::create_directories(work); }
};

// The callers pass folders that do not exist yet, so WriteText has to make them. An empty scene
// list is enough for the lookup to accept the folder.
void MakeContent(const std::filesystem::path& folder) {
    SimTest::WriteText(folder / "build.json", "{\"scenes\": []}");
}

enum class Where { Given, Working, Installed, Nowhere };

TEST(ContentLookup, TakesTheGivenFolderThenTheWorkingFoldersThenTheInstalledContent) {
    struct Case {
        const char* name;
        bool given;
        bool working;      // content/ with a build list in the working folder
        bool workingEmpty; // content/ without one
        bool installed;
        Where expected;
    };
    const Case cases[] = {
        {"given wins over both", true, true, false, true, Where::Given},
        {"given is taken as it is, even when missing", true, false, false, false, Where::Given},
        {"the working folder's content wins over the installed", false, true, false, true, Where::Working},
        {"a content/ without a build list is passed over", false, false, true, true, Where::Installed},
        {"the installed content alone", false, false, false, true, Where::Installed},
        {"nothing anywhere", false, false, true, false, Where::Nowhere},
    };
    // A new tree for each case, so content made for one cannot be found by the next.
    for (const Case& c : cases) {
        const Tree tree;
        if (c.working) {
            MakeContent(tree.work / "content");
        }
        if (c.workingEmpty) {
            // The folder exists but has no build.json, which must not hide the installed content.
            std::filesystem::create_directories(tree.work / "content/scenes");
        }
        if (c.installed) {
            MakeContent(tree.installed);
        }
        // The given folder is never created, so getting it back shows that it is not checked. An
        // empty string means none was given.
        const Found found = Find(c.given ? "/elsewhere/content" : "", tree.work, tree.program);
        switch (c.expected) {
        case Where::Given:
            EXPECT_EQ(found.folder, "/elsewhere/content") << c.name;
            break;
        case Where::Working:
            EXPECT_EQ(found.folder, tree.work / "content") << c.name;
            break;
        case Where::Installed:
            EXPECT_EQ(found.folder, tree.installed) << c.name;
            break;
        case Where::Nowhere:
            EXPECT_EQ(found.folder, "") << c.name;
            EXPECT_THAT(found.problem, testing::HasSubstr((tree.work / "content").string())) << c.name;
            EXPECT_THAT(found.problem, testing::HasSubstr(tree.installed.string())) << c.name;
            EXPECT_THAT(found.problem, testing::HasSubstr("--content")) << c.name;
            // Goes on to the next case, since a break would reach the check below that there is no
            // problem text.
            continue;
        }
        EXPECT_EQ(found.problem, "") << c.name;
    }
}

// The program's name and its folder are replaced by share/hotel/content. In the last case the path
// is first reduced to /opt/hotel/bin/hotel, which gives /opt/hotel/share/hotel/content.
TEST(ContentLookup, TheInstalledContentIsBesideTheProgramsFolder) {
    EXPECT_EQ(Platform::ContentLookup::InstalledFor("/usr/bin/hotel"), "/usr/share/hotel/content");
    EXPECT_EQ(Platform::ContentLookup::InstalledFor("/tmp/root/usr/bin/hotel-sim"),
              "/tmp/root/usr/share/hotel/content");
    EXPECT_EQ(Platform::ContentLookup::InstalledFor("/opt/hotel/bin/../bin/hotel"),
              "/opt/hotel/share/hotel/content");
}

TEST(ContentLookup, TheRunningProgramIsThisTest) {
    const std::filesystem::path program = Platform::ContentLookup::RunningExecutable();
    EXPECT_TRUE(program.is_absolute()) << program;
    // Tied to the name of the test executable: renaming that target means changing this too.
    EXPECT_EQ(program.filename(), "test_package");
}

TEST(ContentLookup, WithoutAProgramTheProblemSaysItsPlaceIsUnknown) {
    const Tree tree;
    const Found found = Find("", tree.work, "");
    EXPECT_EQ(found.folder, "");
    EXPECT_THAT(found.problem, testing::HasSubstr("/proc/self/exe"));
}

// hotel-sim without --content, run from a working folder.
class ProgramContent : public testing::Test {
protected:
    SimTest::ProgramResult Run(const std::vector<std::string>& args) {
        return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path(), work);
    }

    // Declared before the working folder, whose path is built from it.
    TempDir dir;
    std::filesystem::path work = dir / "work";
    void SetUp() override { std::filesystem::create_directories(work); }
};

TEST_F(ProgramContent, UsesTheWorkingFoldersContent) {
    std::filesystem::copy(SimTest::FixtureContent(), work / "content",
                          std::filesystem::copy_options::recursive);
    const SimTest::ProgramResult check = Run({"--check"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "content OK\n");
    // Two frames and a dump show that the content found can be run, not only checked.
    const SimTest::ProgramResult run =
        Run({"--frames", "2", "--quiet", "--dump", (work / "d.json").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(work / "d.json"));
}

TEST_F(ProgramContent, NoContentAnywhereExitsWithStatusTwoNamingWhereItLooked) {
    // The program in the build tree has no installed content beside it.
    const std::filesystem::path installed =
        Platform::ContentLookup::InstalledFor(std::filesystem::canonical(HOTEL_SIM_PROGRAM));
    // A precondition: with content installed beside the build, the program would find it and the
    // runs below would not fail.
    ASSERT_FALSE(std::filesystem::exists(installed)) << installed;
    // A check and an ordinary run must both stop in the same way.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--check"}, {"--frames", "1"}}) {
        const SimTest::ProgramResult result = Run(args);
        EXPECT_EQ(result.status, 2) << args.front();
        // The path is made canonical because the program reports its working folder with symbolic
        // links resolved, and the temporary folder may lie behind one.
        EXPECT_THAT(result.err,
                    testing::HasSubstr("hotel-sim: no game content found: looked for build.json in " +
                                       std::filesystem::canonical(work).string() + "/content"))
            << args.front();
        EXPECT_THAT(result.err, testing::HasSubstr(installed.string())) << args.front();
        EXPECT_EQ(result.out, "") << args.front();
    }
}

} // namespace
