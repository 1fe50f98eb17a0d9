/*
 * Runs a separate writer process on the settings store, kills it at a random moment and checks
 * that every value it had acknowledged is still there. The writer reports finished numbers through
 * a pipe; runAndKill returns the last one, and the test reopens the store to compare. The rounds
 * share one store, so the numbers must grow from round to round. The parent has to close the store
 * before each run and reopen it only once the child is dead.
 */
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"

#include "EngineTest.h"
#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

using namespace engine;

namespace {

// A negative lastAcknowledged marks a failed run: -1 when no pipe could be made, -2 when the child
// did not die of SIGKILL.
struct KilledRun {
    int lastAcknowledged = -1;  // every set up to this number had returned in the child
    int delayMs = 0;
};

/// Starts the writer, waits for its first acknowledgement, lets it run `delayMs` more and kills it with SIGKILL.
KilledRun runAndKill(int delayMs) {
    KilledRun run;
    run.delayMs = delayMs;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The pipe's write end stays open across exec, so its number is all the writer needs to be
        // told.
        const std::string fd = std::to_string(fds[1]);
#if defined(WENDRIX_PROGRAM_EMULATOR)
        ::execlp(WENDRIX_PROGRAM_EMULATOR, WENDRIX_PROGRAM_EMULATOR, WENDRIX_SETTINGS_WRITER, fd.c_str(),
                 static_cast<char*>(nullptr));
#else
        ::execl(WENDRIX_SETTINGS_WRITER, WENDRIX_SETTINGS_WRITER, fd.c_str(), static_cast<char*>(nullptr));
#endif
        ::_exit(127);
    }
    ::close(fds[1]);
    // Reads one whole int, since a pipe may deliver it in pieces: after 1 of 4 bytes the next read
    // asks for 3. End of file or an error returns false and keeps the last complete number. End of
    // file can arrive only because the parent closed its own write end above.
    auto readAck = [&] {
        int value;
        std::size_t got = 0;
        while (got < sizeof value) {
            const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&value) + got, sizeof value - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        run.lastAcknowledged = value;
        return true;
    };
    // Waiting for the first number keeps the writer's start-up time out of the delay. If none
    // comes, for instance because exec failed, nothing is killed and the exit status below leads
    // to -2.
    if (readAck()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        while (readAck()) {  // what the child acknowledged before it died is still in the pipe
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) run.lastAcknowledged = -2;
    return run;
}

}  // namespace

TEST(SettingsDurability, EveryAcknowledgedSetSurvivesSigkill) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a program under Node starts no child process; the browser journeys kill the browser instead";
#endif
    TempDataFolder temp;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> delay(0, 250);
    LogCapture log;
    int previous = -1;
    for (int round = 0; round < 4; ++round) {
        Settings::close();  // the child owns the store while it runs
        const KilledRun run = runAndKill(delay(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(run.delayMs) +
                     " ms after the first acknowledgement");
        ASSERT_GE(run.lastAcknowledged, 0) << "the writer did not run or did not die of SIGKILL";
        ASSERT_GT(run.lastAcknowledged, previous) << "each run continues where the last stopped";

        Settings::reopen();
        ASSERT_TRUE(Settings::isPersistent());
        const int count = Settings::getInt("count", -1);
        // After a last acknowledgement of 41 the count may be 41, or 42 if that set was stored but
        // the kill came before its acknowledgement.
        EXPECT_GE(count, run.lastAcknowledged);
        EXPECT_LE(count, run.lastAcknowledged + 1) << "at most the set in flight when killed went through";
        int missing = 0;
        // Starts from 0 each round, so values from earlier rounds are checked again after later
        // kills.
        for (int i = 0; i <= run.lastAcknowledged; ++i) {
            const std::string n = std::to_string(i);
            // Number 7 must read back as 7, 7.25 and "value 7". The fallback of -1 can match no
            // expected number, so an absent key counts as missing.
            if (Settings::getInt("int." + n, -1) != i || Settings::getFloat("float." + n, -1.f) != i + 0.25f ||
                Settings::getString("text." + n) != "value " + n)
                ++missing;
        }
        EXPECT_EQ(missing, 0) << "of " << run.lastAcknowledged + 1 << " acknowledged numbers";
        previous = run.lastAcknowledged;
    }
    // Covers all rounds: recovering after a kill must neither log an error nor set the store aside
    // as damaged.
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
}
