/*
 * Walks the object trees of the checked scenes, then the hotels of the config, then the cash tag
 * of the prices, and gathers one problem line per sprite name that the given predicate does not
 * know. A scan object carries the state between these steps: a naming either adds a line or is
 * counted against the line already there. The counts are written into the lines in a last step,
 * which has to follow all the others. The predicate is the caller's choice; the content check
 * itself passes the one that looks for the icon file on disk.
 */
#include "sim/SpriteCheck.h"

#include "config/GameConstants.h"
#include "level/area/ConstructionInsideView.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentPaths.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <system_error>

namespace Sim {

namespace {

// Holds references to the predicate and the problem list, so both must outlive the scan.
class SpriteScan {
public:
    SpriteScan(const HasIcon& hasIcon, std::vector<std::string>& problems)
        : _hasIcon(hasIcon), _problems(problems) {}

    void Use(std::string_view where, std::string_view field, std::string_view sprite) {
        // An empty name means that no sprite is chosen, which is no problem.
        if (sprite.empty() || _hasIcon(sprite)) {
            return;
        }
        // A sprite of a prefab is named once per instance: its first place stands for the rest.
        for (Missing& missing : _missing) {
            if (missing.sprite == sprite) {
                ++missing.more;
                return;
            }
        }
        // The size is taken before the line is pushed below, so it is the index that line will
        // get. With 3 problems in the list, the new line is number 3.
        _missing.push_back({std::string(sprite), _problems.size(), 0});
        std::string line = std::string(where) + ": " + std::string(field) + ": no icon for sprite '" +
                           std::string(sprite) + "'";
        // Only a plain file name can be turned into an icon path, so other names get the rule
        // instead of a path that could not exist.
        if (Platform::ContentPaths::IsSafeName(sprite) && sprite.find('/') == std::string_view::npos) {
            line += " (no file " + IconFileLabel(sprite) + ")";
        } else {
            line += " (a sprite name is the name of a file in icons/, without folders)";
        }
        _problems.push_back(std::move(line));
    }

    // Visits an object before its children, depth first, which decides which place counts as the
    // first to name a sprite.
    void Tree(std::string_view file, const Platform::GameObject& object) {
        const std::string where = std::string(file) + ": " + object.Path();
        for (const auto& component : object.Components()) {
            if (const auto* image = dynamic_cast<const Platform::Image*>(component.get())) {
                Use(where, "Image.Sprite", image->Sprite());
            } else if (const auto* text = dynamic_cast<const Platform::Text*>(component.get())) {
                // Without rich text a sprite tag is just characters on the screen and names
                // nothing.
                if (text->RichText()) {
                    Platform::ParseRichText(text->GetText(), _runs);
                    for (const Platform::TextRun& run : _runs) {
                        if (run.kind == Platform::TextRun::Kind::Sprite) {
                            // The asset wins over the name when a tag gives both.
                            Use(where, "Text.Text",
                                !run.spriteAsset.empty() ? run.spriteAsset : run.spriteName);
                        }
                    }
                }
            } else if (const auto* inside =
                           dynamic_cast<const Game::Level::ConstructionInsideView*>(component.get())) {
                for (std::size_t i = 0; i < inside->Icons().size(); ++i) {
                    Use(where, "ConstructionInsideView._icons[" + std::to_string(i) + "]",
                        inside->Icons()[i]);
                }
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Tree(file, object.Child(i));
        }
    }

    // Tells, on each sprite's line, how many more places name it.
    void Finish() {
        for (const Missing& missing : _missing) {
            if (missing.more > 0) {
                // With a count of 1 this adds "; named at 1 more place", with 2 "; named at 2 more
                // places". A second call of Finish would add it again.
                _problems[missing.line] += "; named at " + std::to_string(missing.more) + " more place" +
                                           (missing.more > 1 ? "s" : "");
            }
        }
    }

private:
    struct Missing {
        std::string sprite;
        // An index and not a pointer, since the list of problems may move its strings as it grows.
        std::size_t line;
        int more;
    };

    const HasIcon& _hasIcon;
    std::vector<Missing> _missing;
    std::vector<std::string>& _problems;
    std::vector<Platform::TextRun> _runs;
};

// Returns the name as a part of `tag` itself, not of the local runs, which end with this call. The
// subtraction needs the run's name to point into `tag`. A tag without a sprite gives an empty
// view, which Use ignores.
std::string_view SpriteOfTag(std::string_view tag) {
    std::vector<Platform::TextRun> runs;
    Platform::ParseRichText(tag, runs);
    for (const Platform::TextRun& run : runs) {
        if (run.kind == Platform::TextRun::Kind::Sprite) {
            // The tag is a literal of the program, so the view stays valid.
            const std::string_view name = !run.spriteAsset.empty() ? run.spriteAsset : run.spriteName;
            return tag.substr(static_cast<std::size_t>(name.data() - tag.data()), name.size());
        }
    }
    return {};
}

} // namespace

std::string IconFileLabel(std::string_view sprite) {
    return "icons/" + std::string(sprite) + ".svg";
}

bool IconFileExists(std::string_view sprite) {
    // The name is checked before a path is built from it, so a name with a folder in it cannot
    // reach a file outside icons/.
    if (sprite.empty() || !Platform::ContentPaths::IsSafeName(sprite) ||
        sprite.find('/') != std::string_view::npos) {
        return false;
    }
    const std::filesystem::path file =
        Platform::ContentPaths::Root() / "icons" / (std::string(sprite) + ".svg");
    std::error_code error;
    // The overload with an error code returns false for a missing or unreadable path instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::string text;
    // Looks for the opening of an svg element and does not parse the picture.
    return Platform::ContentPaths::ReadText(file, text) && text.find("<svg") != std::string::npos;
}

std::vector<std::string> SpriteProblems(const CheckContext& context, const HasIcon& hasIcon) {
    std::vector<std::string> problems;
    SpriteScan scan(hasIcon, problems);
    for (const CheckedScene& scene : context.scenes) {
        for (const auto& root : scene.roots) {
            scan.Tree(scene.label, *root);
        }
    }
    // A context without a config still has its scenes and the price texts checked.
    if (context.config != nullptr) {
        const std::filesystem::path file = Platform::Resources::Find("GameConfig");
        const std::string label =
            file.empty() ? std::string("GameConfig") : Platform::ContentPaths::Label(file);
        for (std::size_t i = 0; i < context.config->Hotels.size(); ++i) {
            scan.Use(label, "GameConfig.Hotels[" + std::to_string(i) + "].Icon",
                     context.config->Hotels[i].Icon);
        }
    }
    // The cash icon of every price label and reward text comes from the game itself.
    scan.Use("the game's price texts", "GameConstants.CashIconString",
             SpriteOfTag(Game::GameConstants::CashIconString()));
    scan.Finish();
    return problems;
}

std::vector<std::string> ContentSpriteProblems(const HasIcon& hasIcon) {
    CheckContext context;
    ProblemList reading;
    // The two reading checks fill the context that SpriteProblems then scans, so they have to run
    // first.
    SceneFilesCheck().Run(context, reading);
    GameConfigCheck().Run(context, reading);
    if (!reading.Empty()) {
        return {}; // content that cannot be read is reported by whoever reads it
    }
    return SpriteProblems(context, hasIcon);
}

void SpritesCheck::Run(CheckContext& context, ProblemList& problems) {
    problems.AddAll(SpriteProblems(context, [](std::string_view sprite) { return IconFileExists(sprite); }));
}

} // namespace Sim
