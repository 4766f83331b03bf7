/*
 * Refuses every request for a headless context, whatever size is asked.
 */
#include "engine/render/HeadlessContext.h"

namespace pd {

std::unique_ptr<GraphicsContext> CreateHeadlessContext(int, int, std::string* error) {
    // A null `error` just skips the message.
    if (error) *error = "headless: not in the browser (the page's canvas is the window)";
    return nullptr;
}

}  // namespace pd
