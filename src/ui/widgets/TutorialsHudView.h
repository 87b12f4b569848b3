#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/UIEvent.h"

#include <string>
#include <vector>

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace Game::UI {

// One step of the tutorial: the text the overlay shows for it.
struct TutorialDialogue {
    std::string Text;

    void Fields(Platform::FieldVisitor& f) { f("Text", Text); }
};

// The tutorial overlay, one per game: a panel that shows the text of a tutorial step until its OK
// button is pressed. Each step is shown at most once per installation; the store remembers the
// steps shown under "Tutorial" + step. The first overlay that wakes up is the live one (Instance);
// a second one switches itself off. Its own object stays active; the panel is a child.
class TutorialsHudView : public Platform::Component, public Platform::SceneCallable {
public:
    struct Request {
        int index = 0;
        bool isStop = false;
        bool operator==(const Request&) const = default;
    };

    // The live overlay of the running engine, or null.
    static TutorialsHudView* Instance();

    // Shows step `index` unless it was shown before. isStop is only recorded.
    void ShowTutorialIndex(int index, bool isStop);
    // Closes the step on show and lets time run at normal speed again.
    void OkButtonHideTutorial();

    int CurrentIndex() const { return _currentIndex; }
    // Every step asked for, shown or not, oldest first.
    const std::vector<Request>& Requests() const { return _requests; }
    // Whether a step's panel is up.
    bool IsShowing() const;
    // The key under which the store remembers that a step was shown.
    static std::string StepKey(int index);

    bool CallFromScene(std::string_view method, const Platform::SceneArgument& argument) override;
    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The step texts, indexed by tutorial step.
    std::vector<TutorialDialogue> _dialogueManager;
    // Raised when a step starts; its calls are wired in the scene.
    Platform::UIEvent<> _dialogueTrigger;
    int _currentIndex = 0;
    Platform::GameObject* _panel = nullptr;
    Platform::Text* _dialogueText = nullptr;
    Platform::Button* _okButton = nullptr;
    bool _isLive = false;
    std::vector<Request> _requests;
};

} // namespace Game::UI
