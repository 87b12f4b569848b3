/*
 * Puts a state handed over as an object into the machine and deals with a state whose start
 * throws. Both SwitchToState overloads note the current state, run the base switch and give a
 * thrown exception to Failed. Failed turns it into problem lines, reports them and disposes the
 * new state if it had become current. The failure ends there, so the caller sees a normal return;
 * a null state is the exception and throws.
 */
#include "game/states/GameStateManager.h"

#include "core/TypeName.h"
#include "game/validation/HotelRules.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"

#include <stdexcept>
#include <vector>

namespace Game::States {

namespace {

// "Game::States::GamePlayState" -> "GamePlayState"
std::string ClassName(const std::type_info& type) {
    std::string name = ::Core::TypeName(type);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace

void GameStateManager::SwitchToState(std::unique_ptr<GameState> state) {
    if (!state) {
        throw std::invalid_argument("GameStateManager::SwitchToState: null state");
    }
    // Read before the move, after which `state` is empty. A type_info lives until the program
    // ends, so the reference still holds in the handler.
    const std::type_info& type = typeid(*state);
    GameState* before = Current();
    try {
        Base::SwitchToState(std::move(state));
    } catch (...) {
        Failed(type, before, std::current_exception());
    }
}

void GameStateManager::Failed(const std::type_info& state, const GameState* before,
                              const std::exception_ptr& error) {
    const std::string where = (_source.empty() ? std::string() : _source + ": ") + ClassName(state);
    std::vector<std::string> problems;
    try {
        std::rethrow_exception(error);
    } catch (const Platform::ContentError& e) {
        // These lines already name their file and object, so `where` is not put in front.
        problems = e.Problems();
    } catch (const std::exception& e) {
        problems.push_back(where + ": cannot start: " + e.what());
    } catch (...) {
        problems.push_back(where + ": cannot start");
    }
    Validation::ReportProblems(problems);
    Platform::Log::Error(where + " did not start; the game stops here");
    // A state that became current and failed in its Initialize takes down what it had built. A
    // failed injection left the state before it current and untouched.
    GameState* current = Current();
    // Comparing with `before` keeps the old state from being disposed when the new one never
    // became current.
    if (current != nullptr && current != before) {
        try {
            current->Dispose();
        } catch (const std::exception& e) {
            Platform::Log::Exception(e);
        }
    }
}

} // namespace Game::States
