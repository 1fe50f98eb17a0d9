#pragma once

#include <sqlite3.h>

#include <atomic>
#include <climits>
#include <cstdlib>

/// While it lives, SQLite's default file system is the real one except that one kind of call fails with a
/// chosen code, so tests reach what a full disk, missing rights, a lock or a failing disk give SQLite even when
/// they run as root (where chmod denies nothing). The fault holds for the first `failingOpens` opens of a
/// database file, then clears: a passing failure. One instance at a time.
class FaultyVfs {
public:
    /// The file system call that fails.
    enum class Call { OpenDatabase, OpenLog, Read, Write, Lock, MapSharedIndex };
    /// What fails, with which SQLite code, for how many opens of the database.
    struct Fault {
        Call call;
        int code;
        int failingOpens = INT_MAX;
    };

    explicit FaultyVfs(Fault chosen) {
        real = sqlite3_vfs_find(nullptr);
        if (!real || active) std::abort();
        fault = chosen;
        active = this;
        vfs = *real;
        vfs.zName = "wendrix-faulty";
        vfs.pNext = nullptr;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = &open;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs);
        active = nullptr;
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    /// How many times a database file was opened (one per open attempt).
    int databaseOpens() const { return opens.load(); }
    /// How many calls the fault made fail.
    int failures() const { return failed.load(); }

private:
    // Our header (one pointer, so the real file's state after it keeps SQLite's 8-byte alignment), then that state.
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static_assert(sizeof(File) == sizeof(sqlite3_file));

    static File* self(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static const sqlite3_io_methods* methodsOf(sqlite3_file* file) { return self(file)->real()->pMethods; }

    // True (and counted) when `call` must fail now. Opens fail for the chosen kind of file; every other call
    // fails on any file (the database and its log alike).
    static bool fails(Call call) {
        FaultyVfs* vfs = active;
        if (!vfs || vfs->fault.call != call || vfs->opens.load() > vfs->fault.failingOpens) return false;
        vfs->failed.fetch_add(1);
        return true;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* wrapper = self(file);
        wrapper->base.pMethods = nullptr;
        const bool database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        if (database) active->opens.fetch_add(1);
        if ((database && fails(Call::OpenDatabase)) || ((flags & SQLITE_OPEN_WAL) && fails(Call::OpenLog)))
            return active->fault.code;
        const int code = active->real->xOpen(active->real, name, wrapper->real(), flags, outFlags);
        if (code != SQLITE_OK) {
            if (wrapper->real()->pMethods) wrapper->real()->pMethods->xClose(wrapper->real());
            return code;
        }
        wrapper->base.pMethods = &methods;
        return SQLITE_OK;
    }

    static int close(sqlite3_file* f) { return methodsOf(f)->xClose(self(f)->real()); }
    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        if (fails(Call::Read)) return active->fault.code;
        return methodsOf(f)->xRead(self(f)->real(), data, amount, offset);
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (fails(Call::Write)) return active->fault.code;
        return methodsOf(f)->xWrite(self(f)->real(), data, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) { return methodsOf(f)->xTruncate(self(f)->real(), size); }
    static int sync(sqlite3_file* f, int flags) { return methodsOf(f)->xSync(self(f)->real(), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return methodsOf(f)->xFileSize(self(f)->real(), size); }
    static int lock(sqlite3_file* f, int level) {
        if (fails(Call::Lock)) return active->fault.code;
        return methodsOf(f)->xLock(self(f)->real(), level);
    }
    static int unlock(sqlite3_file* f, int level) { return methodsOf(f)->xUnlock(self(f)->real(), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return methodsOf(f)->xCheckReservedLock(self(f)->real(), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return methodsOf(f)->xFileControl(self(f)->real(), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return methodsOf(f)->xSectorSize(self(f)->real()); }
    static int deviceCharacteristics(sqlite3_file* f) { return methodsOf(f)->xDeviceCharacteristics(self(f)->real()); }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (fails(Call::MapSharedIndex)) return active->fault.code;
        return methodsOf(f)->xShmMap(self(f)->real(), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return methodsOf(f)->xShmLock(self(f)->real(), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { methodsOf(f)->xShmBarrier(self(f)->real()); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return methodsOf(f)->xShmUnmap(self(f)->real(), deleteFlag);
    }
    // Memory-mapped pages would bypass read(): none are handed out, so every page goes through read().
    static int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    }
    static int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static inline const sqlite3_io_methods methods = {
        3,
        &close,
        &read,
        &write,
        &truncate,
        &sync,
        &fileSize,
        &lock,
        &unlock,
        &checkReservedLock,
        &fileControl,
        &sectorSize,
        &deviceCharacteristics,
        &shmMap,
        &shmLock,
        &shmBarrier,
        &shmUnmap,
        &fetch,
        &unfetch,
    };
    static inline FaultyVfs* active = nullptr;

    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    Fault fault{};
    std::atomic<int> opens{0};
    std::atomic<int> failed{0};
};
