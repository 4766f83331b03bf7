/*
 * Wraps each file SQLite opens in a record whose method table forwards to the default layer, so
 * databases behave normally until the countdown runs out. Writes, truncations and syncs pass
 * through one counter, and the process ends before the counted operation reaches the real file.
 * The counter and the method table live in one static state shared by all connections. Install has
 * to run before the connections to be watched are opened; ArmAt can then start the count at any
 * later moment.
 */
#pragma once
// A SQLite file layer over the default one that ends the process, as a kill -9 would, at
// the Nth write or sync once armed. Tests fork a child, arm it there and look at the files
// the child left behind.
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace pd::test {

class CrashVfs {
public:
    // Makes the layer SQLite's default for every connection opened afterwards.
    static void Install() {
        State& s = state();
        if (s.installed) return;
        s.real = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the default layer's remaining entries, such as delete and
        // access, working unchanged.
        s.vfs = *s.real;
        s.vfs.zName = "crash-at-write";
        // SQLite allocates this many bytes per file, so there is room for our record with the real
        // layer's own record behind it.
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        s.vfs.xOpen = &Open;
        s.vfs.pNext = nullptr;
        sqlite3_vfs_register(&s.vfs, 1);
        s.installed = true;
    }
    // The process exits with `status` just before its nth write or sync from now on;
    // 0 disarms.
    static void ArmAt(int n, int status = 9) {
        // With n = 1 the very next counted operation ends the process; with n = 3 two go through
        // first.
        state().countdown = n;
        state().status = status;
    }

private:
    struct File {
        // Must stay first: SQLite passes a pointer to this base, and Real casts it back to the
        // whole File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    struct State {
        bool installed = false;
        sqlite3_vfs* real = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods methods{};
        int countdown = 0;
        int status = 9;
    };
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static void Tick() {
        State& s = state();
        // _exit skips destructors, exit handlers and stdio flushing, so nothing gets a chance to
        // tidy up. A countdown of 0 is never decremented, which is how disarming works.
        if (s.countdown > 0 && --s.countdown == 0) _exit(s.status);
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        State& s = state();
        auto* file = reinterpret_cast<File*>(f);
        // The real record begins right after ours, inside the same allocation.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Zeroed so that the null check on pMethods below is meaningful even if the real open
        // gives up early.
        std::memset(file->real, 0, static_cast<size_t>(s.real->szOsFile));
        const int rc = s.real->xOpen(s.real, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            // A null method table tells SQLite that there is nothing to close on this file.
            f->pMethods = nullptr;
            return rc;
        }
        // The copy keeps the real table's version number, which tells SQLite which of the later
        // methods it may call.
        s.methods = *file->real->pMethods;
        s.methods.xClose = [](sqlite3_file* x) { return Real(x)->pMethods->xClose(Real(x)); };
        s.methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
            return Real(x)->pMethods->xRead(Real(x), b, n, o);
        };
        s.methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
            Tick();
            return Real(x)->pMethods->xWrite(Real(x), b, n, o);
        };
        // Truncation changes the file as well, so it takes one step of the countdown like a write.
        s.methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
            Tick();
            return Real(x)->pMethods->xTruncate(Real(x), size);
        };
        s.methods.xSync = [](sqlite3_file* x, int syncFlags) {
            Tick();
            return Real(x)->pMethods->xSync(Real(x), syncFlags);
        };
        s.methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
            return Real(x)->pMethods->xFileSize(Real(x), size);
        };
        s.methods.xLock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xLock(Real(x), l); };
        s.methods.xUnlock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xUnlock(Real(x), l); };
        s.methods.xCheckReservedLock = [](sqlite3_file* x, int* out) {
            return Real(x)->pMethods->xCheckReservedLock(Real(x), out);
        };
        s.methods.xFileControl = [](sqlite3_file* x, int op, void* arg) {
            return Real(x)->pMethods->xFileControl(Real(x), op, arg);
        };
        s.methods.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
        s.methods.xDeviceCharacteristics = [](sqlite3_file* x) {
            return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
        };
        // Shared-memory calls are forwarded without a Tick, so work on the write-ahead log's index
        // does not shift the count.
        s.methods.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** p) {
            return Real(x)->pMethods->xShmMap(Real(x), page, size, extend, p);
        };
        s.methods.xShmLock = [](sqlite3_file* x, int offset, int n, int lockFlags) {
            return Real(x)->pMethods->xShmLock(Real(x), offset, n, lockFlags);
        };
        s.methods.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
        s.methods.xShmUnmap = [](sqlite3_file* x, int del) { return Real(x)->pMethods->xShmUnmap(Real(x), del); };
        s.methods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
            return Real(x)->pMethods->xFetch(Real(x), o, n, p);
        };
        s.methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
            return Real(x)->pMethods->xUnfetch(Real(x), o, p);
        };
        f->pMethods = &s.methods;
        return SQLITE_OK;
    }
};

}  // namespace pd::test
