#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <vector>

namespace Game::Level {

// A set of alternative meshes of which at most one is shown: the looks of a wall, a floor or a
// spot for each hotel level or visual variant.
class ConstructionItemView : public Platform::Component {
public:
    const std::vector<Platform::GameObject*>& Meshes() const { return _meshes; }

    // The index of the first mesh shown, or -1 when none is.
    int ShownIndex() const;
    // Hides every mesh.
    void HideAllMeshes() const;
    // Shows the look for hotel level lvl: mesh min(lvl, count) - 1, so the last mesh serves every
    // higher level; level 0 or below shows none.
    void MeshesVisibilityLvl(int lvl) const;
    // Shows only mesh visualIndex; an index outside the set shows none.
    void MeshesVisibilityIndex(int visualIndex) const;

    void Fields(Platform::FieldVisitor& f) override { f("_meshes", _meshes); }

private:
    std::vector<Platform::GameObject*> _meshes;
};

} // namespace Game::Level
