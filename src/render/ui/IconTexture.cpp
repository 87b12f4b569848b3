/*
 * Uploads a finished icon sheet into a mipmapped OpenGL texture and deletes it again on
 * destruction; an empty sheet creates no texture and leaves the id at 0.
 */
#include "render/ui/IconTexture.h"

#include "render/gl/Gl.h"

namespace Render {

IconTexture::IconTexture(const IconSheet& sheet) {
    if (sheet.Width() <= 0 || sheet.Height() <= 0) {
        return;
    }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Unpack settings belong to the context and may have been changed by another upload. The
    // sheet's rows are tightly packed with four bytes per pixel, which these values describe.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sheet.Width(), sheet.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sheet.Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Icons are mostly drawn smaller than their cell: mipmaps keep them smooth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

IconTexture::~IconTexture() {
    if (_texture != 0) {
        glDeleteTextures(1, &_texture);
    }
}

} // namespace Render
