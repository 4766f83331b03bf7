#pragma once
// Where the data folder's writes become lasting. On the desktop a commit or an atomic rename
// is on disk when it returns; in the browser the folder is a copy in memory that is written
// back to IndexedDB, so each committed change asks for that.
namespace pd {

// A commit or a file write under the data folder has finished (desktop: nothing to do).
void PersistentFilesChanged();
// The settings database's journal: WAL on the desktop; the browser's file system has no
// shared memory for it.
const char* StoreJournalMode();

}  // namespace pd
