// What a settings write costs in the page's file system (in memory, written to IndexedDB by web/pre.js) with
// each journal mode SQLite offers: one upsert per transaction, as Settings::put commits, synchronous=NORMAL.
// Run under Node: node --no-experimental-fetch build/web/floor/wendrix_bench_journal.js
// Prints each mode's median microseconds per write over 7 rounds of 2,000 writes, and the mode SQLite took.

#include <emscripten/emscripten.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return text;
}

constexpr int kWrites = 2000;
constexpr int kRounds = 7;

// One mode's median microseconds per write, and the mode SQLite took.
void measure(const char* mode, bool exclusive) {
    const std::string path = std::string("/tmp/journal-") + mode + (exclusive ? "-x" : "") + ".db";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::printf("%s: cannot open %s\n", mode, path.c_str());
        return;
    }
    if (exclusive) exec(db, "PRAGMA locking_mode=EXCLUSIVE");
    const std::string took = queryText(db, (std::string("PRAGMA journal_mode=") + mode).c_str());
    exec(db, "PRAGMA synchronous=NORMAL");
    exec(db, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &put, nullptr);
    std::vector<double> perWrite;
    for (int round = 0; round < kRounds; ++round) {
        const double start = emscripten_get_now();
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = "key" + std::to_string(i % 40);
            sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(put, 2, i);
            sqlite3_step(put);
            sqlite3_reset(put);
        }
        perWrite.push_back((emscripten_get_now() - start) * 1000.0 / kWrites);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    std::sort(perWrite.begin(), perWrite.end());
    std::printf("%-8s %-9s (SQLite took %-8s) median %.1f us per write\n", mode, exclusive ? "exclusive" : "",
                took.c_str(), perWrite[kRounds / 2]);
}

}  // namespace

int main() {
    // WAL keeps its index in memory shared between connections (a mapped file); with the exclusive locking mode
    // it keeps the index in the connection's own memory instead.
    for (const bool exclusive : {false, true})
        for (const char* mode : {"WAL", "TRUNCATE", "DELETE", "PERSIST"}) measure(mode, exclusive);
    return 0;
}
