#pragma once

#include "platform/scene/Component.h"

#include <vector>

namespace Game::UI {

// The tutorial overlay. One overlay is live at a time: a second one that comes up while one lives
// stays out of the way.
//
// So far it records the steps it is asked for; the dialogue steps and their once-only flags come
// with the overlay's behaviour.
class TutorialsHudView : public Platform::Component {
public:
    struct Request {
        int index = 0;
        bool isStop = false;
        bool operator==(const Request&) const = default;
    };

    // The live overlay of the running engine, or null.
    static TutorialsHudView* Instance();

    void ShowTutorialIndex(int index, bool isStop);

    // The steps asked for, oldest first.
    const std::vector<Request>& Requests() const { return _requests; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _currentIndex = 0;
    std::vector<Request> _requests;
};

} // namespace Game::UI
