// The floor for the memory figures: the same headless GL context the game draws in, one
// screen-sized colour buffer cleared once, nothing else. What the game needs above this
// is its own.
#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "engine/render/GraphicsContext.h"

int main(int argc, char** argv) {
    pd::ContextOptions options;
    options.mode = pd::RenderMode::Headless;
    if (argc > 1 && !pd::ParseSize(argv[1], &options.width, &options.height)) {
        std::fprintf(stderr, "usage: %s [WxH]\n", argv[0]);
        return 2;
    }
    std::string error;
    auto context = pd::GraphicsContext::Create(options, &error);
    if (!context) {
        std::fprintf(stderr, "memory floor: %s\n", error.c_str());
        return 1;
    }
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, context->Width(), context->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, context->Width(), context->Height());
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return pixel[0] == 255 ? 0 : 1;
}
