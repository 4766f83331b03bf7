/*
 * Supplies the desktop answers: no write-back step, and write-ahead journaling.
 */
#include "engine/store/PersistentSync.h"

namespace pd {

void PersistentFilesChanged() {}
const char* StoreJournalMode() {
    return "WAL";
}

}  // namespace pd
