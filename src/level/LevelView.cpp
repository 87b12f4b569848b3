/*
 * Keeps the table of progress that each area's places can grant, and answers how much is needed up
 * to a level. AddLvl must open an area's entry before AddReward can add to it, because a reward
 * for an unopened number throws. MaxProgress and the log only read what these two have built up.
 */
#include "level/LevelView.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <stdexcept>
#include <string>

namespace Game::Level {

void LevelView::Fields(Platform::FieldVisitor& f) {
    f("_unitSpawnPoint", _unitSpawnPoint);
    f("_unitRemovePoint", _unitRemovePoint);
    f("_musicSource", _musicSource);
    f("_audioClip", _audioClip);
}

void LevelView::AddLvl(int lvl) {
    // A second area with the same number throws here instead of being merged, which would mix the
    // rewards of two areas.
    if (!_progressMaxMap.TryAdd(lvl, 0)) {
        throw std::invalid_argument("LevelView " + gameObject().Path() + ": area number " +
                                    std::to_string(lvl) + " is registered twice");
    }
}

void LevelView::AddReward(int lvl, int reward) {
    int* total = _progressMaxMap.TryGetValue(lvl);
    if (total == nullptr) {
        throw std::out_of_range("LevelView " + gameObject().Path() + ": a reward for area " +
                                std::to_string(lvl) + ", which no area of the level has");
    }
    *total += reward;
}

int LevelView::MaxProgress(int currentLvl) const {
    int sum = 0;
    for (const auto& [lvl, progress] : _progressMaxMap) {
        // Levels count cumulatively: with entries 1: 10, 2: 20 and 3: 40, a current level of 2
        // gives 10 + 20 = 30, and a level below each entry gives 0.
        if (lvl <= currentLvl) {
            sum += progress;
        }
    }
    return sum;
}

void LevelView::DebugLvlProgreses() const {
    for (const auto& [lvl, progress] : _progressMaxMap) {
        Platform::Log::Info("Lvl: " + std::to_string(lvl) + " Progress: " + std::to_string(progress));
    }
}

} // namespace Game::Level
