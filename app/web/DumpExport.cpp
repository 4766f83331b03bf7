// The page's scripts (the browser test) ask for the live scene tree to find what to tap, as
// --dump gives it on the desktop.
#include <emscripten.h>

#include "app/Dump.h"

extern "C" EMSCRIPTEN_KEEPALIVE void pd_dump_scene() {
    pd::app::RequestDump("/tmp/scene.json");
}
