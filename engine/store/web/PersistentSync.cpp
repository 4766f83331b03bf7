#include "engine/store/PersistentSync.h"

#include <emscripten.h>

namespace pd {

void PersistentFilesChanged() {
    // One write-back at a time; changes made while one runs are taken by one more after it.
    EM_ASM({
        var s = Module.pdSync || (Module.pdSync = {busy : false, again : false, done : 0});
        if (s.busy) {
            s.again = true;
            return;
        }
        var run = function() {
            s.busy = true;
            s.again = false;
            FS.syncfs(
                false, function(err) {
                    s.busy = false;
                    if (err) console.error('paperdoll: progress could not be written to IndexedDB: ' + err);
                    else s.done++;
                    if (s.again) run();
                });
        };
        run();
    });
}

const char* StoreJournalMode() {
    return "DELETE";
}

}  // namespace pd
