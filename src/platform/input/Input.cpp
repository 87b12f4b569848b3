/*
 * Keeps the list of touches for the current frame and answers the static queries from the current
 * engine's Input system, or with no touches when there is none. BeginFrame has to come first in a
 * frame: it drops the ended touches and resets the rest, and then Press, Move and Release edit the
 * list. FindLive skips ended entries, so one finger id can be listed twice in a frame, once ended
 * and once begun.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {
const Input* FindInput() {
    const Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSystem<Input>() : nullptr;
}
} // namespace

int Input::TouchCount() {
    const Input* input = FindInput();
    return input != nullptr ? static_cast<int>(input->_touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    const Input* input = FindInput();
    if (input == nullptr || index < 0 || index >= static_cast<int>(input->_touches.size())) {
        throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index) + " (there are " +
                                std::to_string(TouchCount()) + ")");
    }
    return input->_touches[static_cast<std::size_t>(index)];
}

void Input::BeginFrame() {
    std::erase_if(_touches, [](const Touch& t) { return t.Phase == TouchPhase::Ended; });
    for (Touch& t : _touches) {
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = glm::vec2(0.0f);
    }
}

Touch* Input::FindLive(int id) {
    for (Touch& t : _touches) {
        if (t.FingerId == id && t.Phase != TouchPhase::Ended) {
            return &t;
        }
    }
    return nullptr;
}

void Input::Press(int id, glm::vec2 position) {
    // A press for an id that is still down ends the old touch first, which keeps one live entry
    // per id.
    if (Touch* live = FindLive(id)) {
        live->Phase = TouchPhase::Ended;
    }
    _touches.push_back(Touch{id, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::Move(int id, glm::vec2 position) {
    if (Touch* t = FindLive(id)) {
        // Summed, as several moves may come in one frame: x from 10 to 13 to 18 gives 8.
        t->DeltaPosition += position - t->Position;
        t->Position = position;
        if (t->Phase == TouchPhase::Stationary) {
            t->Phase = TouchPhase::Moved;
        }
    }
}

void Input::Release(int id, glm::vec2 position) {
    if (Touch* t = FindLive(id)) {
        t->DeltaPosition += position - t->Position;
        t->Position = position;
        t->Phase = TouchPhase::Ended;
    }
}

} // namespace Platform
