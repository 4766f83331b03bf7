#pragma once
// Ways a driver is worked around, each by name and only on the drivers that need it. The GL
// device asks for them once, from the driver's own name.
#include <string_view>

namespace pd {

struct DriverQuirks {
    // A software rasteriser reuses a finished batch of draws only when it is first in its
    // list; one that finished behind a busy one keeps its memory and every texture it drew
    // from, deleted or not, until a burst of batches reaches it again (runs differed by 15 MB
    // that way). A frame that only draws the screen makes one batch, and with the one frame
    // in flight the context allows, two batches take turns. A frame that also draws into
    // another target (a capture) would make a third: it waits for the last target's draws
    // before it starts the next, keeping to the two.
    bool finishBetweenTargets = false;
    // WebGL 2 has no texture swizzle: a one-byte glyph page would draw as red blocks. Such
    // pages are kept as white RGBA with the byte as alpha instead (four times the bytes).
    bool noTextureSwizzle = false;

    // From GL_RENDERER and GL_VERSION.
    static DriverQuirks For(std::string_view renderer, std::string_view version = {}) {
        DriverQuirks q;
        const bool software = renderer.find("llvmpipe") != std::string_view::npos ||
                              renderer.find("softpipe") != std::string_view::npos ||
                              renderer.find("SwiftShader") != std::string_view::npos;
        q.finishBetweenTargets = software;
        q.noTextureSwizzle = version.find("WebGL") != std::string_view::npos;
        return q;
    }
};

}  // namespace pd
