#pragma once

#include "core/collections/Dictionary.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace Platform {
class AudioSource;
class Transform;
} // namespace Platform

namespace Game::Level {

// The root view of a hotel scene: where customers appear and leave, the level music, and the
// progress table that says how much progress each area's places can grant.
class LevelView : public Platform::Component {
public:
    Platform::Transform* UnitSpawnPoint() const { return _unitSpawnPoint; }
    Platform::Transform* UnitRemovePoint() const { return _unitRemovePoint; }
    Platform::AudioSource* MusicSource() const { return _musicSource; }
    // One music track per hotel level; level L plays element L - 1.
    const std::vector<std::string>& AudioClip() const { return _audioClip; }

    // Opens the progress entry of an area number at 0. A number registered twice throws
    // std::invalid_argument.
    void AddLvl(int lvl);
    // Adds an entity's reward to its area's entry. An area number never registered throws
    // std::out_of_range.
    void AddReward(int lvl, int reward);
    // The progress needed to complete the level: the rewards of every area numbered up to it.
    int MaxProgress(int currentLvl) const;
    // One level per area, plus the last one.
    int MaxLevels() const { return _progressMaxMap.Count() + 1; }
    // Writes the progress table to the info log.
    void DebugLvlProgreses() const;

    const Core::Dictionary<int, int>& ProgressMaxMap() const { return _progressMaxMap; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    Platform::Transform* _unitSpawnPoint = nullptr;
    Platform::Transform* _unitRemovePoint = nullptr;
    Platform::AudioSource* _musicSource = nullptr;
    std::vector<std::string> _audioClip;
    Core::Dictionary<int, int> _progressMaxMap;
};

} // namespace Game::Level
