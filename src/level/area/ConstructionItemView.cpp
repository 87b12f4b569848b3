/*
 * Shows at most one mesh of a set; the level and hide calls both reduce to MeshesVisibilityIndex.
 */
#include "level/area/ConstructionItemView.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cstddef>

namespace Game::Level {

int ConstructionItemView::ShownIndex() const {
    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        if (_meshes[i] != nullptr && _meshes[i]->ActiveSelf()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ConstructionItemView::HideAllMeshes() const {
    MeshesVisibilityIndex(-1);
}

void ConstructionItemView::MeshesVisibilityLvl(int lvl) const {
    const int count = static_cast<int>(_meshes.size());
    // With three meshes, level 5 gives min(5, 3) - 1 = 2, the last one, and level 0 gives -1,
    // which matches none.
    MeshesVisibilityIndex(std::min(lvl, count) - 1);
}

void ConstructionItemView::MeshesVisibilityIndex(int visualIndex) const {
    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        // An empty slot is skipped but keeps its index.
        if (_meshes[i] != nullptr) {
            _meshes[i]->SetActive(static_cast<int>(i) == visualIndex);
        }
    }
}

} // namespace Game::Level
