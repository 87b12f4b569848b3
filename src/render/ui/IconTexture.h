#pragma once

#include "render/ui/IconSheet.h"

#include <cstdint>

namespace Render {

// The icon sheet on the GPU: one texture with mipmaps, uploaded once. Needs a current OpenGL
// context for its whole life.
class IconTexture {
public:
    explicit IconTexture(const IconSheet& sheet);
    ~IconTexture();
    IconTexture(const IconTexture&) = delete;
    IconTexture& operator=(const IconTexture&) = delete;

    // 0 when the sheet holds no icon.
    std::uint32_t Id() const { return _texture; }

private:
    std::uint32_t _texture = 0;
};

} // namespace Render
