#pragma once

// The states of a cleaner: its start at load, hidden, for hire, and once hired idle at home,
// walking to a dirty spot, cleaning it and walking home again.

#include "level/cleaner/CleanerState.h"
#include "level/entity/PayIn.h"

#include <glm/vec3.hpp>

namespace Game::Level {

class ItemController;

// Chooses the cleaner's first state from the saved data: hired in a bought area, for hire, or
// hidden.
class CleanerInitializeState final : public CleanerState {
public:
    void Initialize() override;
    void Dispose() override { _isDisposed = true; }
};

// Nothing of the cleaner shows until its area is bought and the hotel progress reaches its target.
class CleanerHiddenState final : public CleanerState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnReady();

    PayIn::PurchaseWait _wait;
};

// The cleaner is for hire: its label shows the price left and the player standing on its zone
// pays into it. Once paid the cleaner shows itself at home, the camera looks at it and the player
// is held still.
class CleanerReadyToPurchaseState final : public CleanerState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void PlayerOnItem(ItemController* item);
};

// The entry and exit every state of a hired cleaner shares: its upgrade zone is open, wherever
// the cleaner is, while an upgrade is due at the hotel's progress. A paid upgrade raises its
// level (a faster walk from its next walk on).
class CleanerUpdateState : public CleanerState {
public:
    void Initialize() override;
    void Dispose() override;

protected:
    CleanerUpdateState() = default;

private:
    void PlayerOnItem(ItemController* item);
    void CheckIsUpdatable(int progress);
};

// The cleaner stands at home, facing the hall, until a spot of its area needs cleaning.
class CleanerIdleState final : public CleanerUpdateState {
public:
    void Initialize() override;
    void Dispose() override;
};

// The cleaner walks to a point at its level's speed; on coming within reach of it the kind of
// walk decides what follows.
class CleanerWalkState : public CleanerUpdateState {
public:
    void Initialize() override;
    void Dispose() override;

protected:
    CleanerWalkState() = default;
    explicit CleanerWalkState(const glm::vec3& endPosition) : _endPosition(endPosition) {}

    // Run on every tick while the cleaner is within reach of the end.
    virtual void OnReachDistance() = 0;

    glm::vec3 _endPosition{0.0f};

private:
    void OnTick();
};

// To a dirty spot: on arrival the cleaner takes the spot off the offer and cleans it.
class CleanerWalkToItemState final : public CleanerWalkState {
public:
    // The spot's position is taken now; the spot must outlive the state.
    explicit CleanerWalkToItemState(ItemController& item);

    ItemController& Item() const { return *_item; }

protected:
    void OnReachDistance() override;

private:
    ItemController* _item;
};

// Home again, turning to the next dirty spot of its area the moment one is on offer.
class CleanerWalkHomeState final : public CleanerWalkState {
public:
    void Initialize() override;
    void Dispose() override;

protected:
    void OnReachDistance() override;
};

// The cleaner works the spot down by the frame time, so it takes what is left of the spot's
// cleaning, whoever started it; when nothing is left it reports the spot clean and walks home.
class CleanerCleaningState final : public CleanerUpdateState {
public:
    // The spot must outlive the state.
    explicit CleanerCleaningState(ItemController& item) : _item(&item) {}

    ItemController& Item() const { return *_item; }

    void Initialize() override;
    void Dispose() override;

private:
    void OnTick();
    void SetParticleActive(bool active) const;

    ItemController* _item;
};

} // namespace Game::Level
