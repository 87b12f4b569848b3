/*
 * Reads the command line into HostOptions, looks up the content folder and runs the game host,
 * whose result becomes the exit status. A failed content lookup does not end the program here: its
 * problem text travels in the options to the host.
 */
#include "GameHost.h"

#include "platform/resources/ContentLookup.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    Hotel::HostOptions options;
    CLI::App app{"The hotel game in a desktop window."};
    // Options are bound to the fields, so one that is not given leaves the default from
    // HostOptions.
    app.add_option("--content", options.content,
                   "Folder of the game content (default: content/ in the working folder when it holds "
                   "build.json, else the content installed beside the program)");
    app.add_option("--data", options.data, "Folder of the saved game (default: the player's data folder)");
    app.add_option("--width", options.width, "Window width")
        ->check(CLI::Range(1, 16384))
        ->capture_default_str();
    app.add_option("--height", options.height, "Window height")
        ->check(CLI::Range(1, 16384))
        ->capture_default_str();
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
    auto* screenshot =
        app.add_option("--screenshot", options.screenshot, "Write a PNG of the screen and exit");
    // The range starts at 1, so 0 frames can only mean that the option was not given.
    app.add_option("--frames", options.frames, "Frames to run (before the screenshot)")
        ->check(CLI::Range(1, 1 << 30));
    app.add_option("--seed", options.seed, "Seed of the random numbers")->capture_default_str();
    app.add_flag("--autoplay", options.autoplay,
                 "Let the autoplay bot play (the A key switches it on and off)");
    app.add_option("--record", options.record,
                   "Record the session into a replay file (hotel-sim --replay FILE plays it back)");
    // The macro returns from main after --help or a bad argument, before any content is looked up.
    CLI11_PARSE(app, argc, argv);
    const Platform::ContentLookup::Found content = Platform::ContentLookup::Find(options.content);
    options.content = content.folder;
    options.contentProblem = content.problem;
    // A screenshot without --frames is taken after one frame; with --frames 30 the 30 stays.
    if (screenshot->count() > 0 && options.frames == 0) {
        options.frames = 1;
    }
    return Hotel::GameHost(options).Run();
}
