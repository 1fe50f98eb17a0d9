#include "SdkTestFixture.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/sdkfacade/SdkJournal.h"

#include <filesystem>
#include <fstream>

namespace {

// The "n" of every line of a journal file, in order.
std::vector<int> numbersIn(const std::string& path) {
    std::vector<int> numbers;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) numbers.push_back(nlohmann::json::parse(line)["n"].get<int>());
    return numbers;
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

nlohmann::ordered_json entry(int n, std::size_t padding = 30) { return {{"n", n}, {"pad", std::string(padding, 'x')}}; }

}  // namespace

class SdkJournalFile : public SdkTest {
protected:
    std::string current() const { return engine::DataFolder() + SdkJournal::FileName; }
    std::string previous() const { return engine::DataFolder() + SdkJournal::RotatedFileName; }
};

// A long session keeps at most two files of the limit's size: the current one under its usual name and the
// lines before it; older lines go. No line is split or lost at a rotation.
TEST_F(SdkJournalFile, RotatesAtItsLimitKeepingThePreviousFile) {
    SdkJournal journal(200);  // about four lines of 47 bytes
    for (int n = 0; n < 30; ++n) journal.append(entry(n));

    EXPECT_LE(sizeOf(current()), 200u);
    EXPECT_GT(sizeOf(current()), 0u);
    EXPECT_LE(sizeOf(previous()), 200u);
    EXPECT_GT(sizeOf(previous()) + 47, 200u) << "a file is rotated only when the next line would not fit";
    std::vector<int> kept = numbersIn(previous());
    const std::vector<int> latest = numbersIn(current());
    kept.insert(kept.end(), latest.begin(), latest.end());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), 29);
    EXPECT_GT(kept.front(), 0) << "older lines are gone";
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1) << "no line is lost";
    EXPECT_EQ(journal.lastLines(30).size(), 30u) << "the debug menu's lines are not affected";
}

TEST_F(SdkJournalFile, AnOversizedFileFromBeforeRotatesAtTheFirstLineAndALongLineStaysWhole) {
    std::string old;
    for (int n = 0; n < 10; ++n) old += entry(n).dump() + "\n";
    ASSERT_TRUE(engine::WriteTextFileAtomic(current(), old));
    ASSERT_TRUE(engine::WriteTextFileAtomic(previous(), entry(-1).dump() + "\n"));

    SdkJournal journal(200);
    journal.append(entry(100));
    EXPECT_EQ(numbersIn(previous()).size(), 10u) << "the older rotated file is replaced";
    EXPECT_EQ(numbersIn(current()), std::vector<int>{100});

    journal.append(entry(101, 500));  // longer than the limit on its own
    EXPECT_EQ(numbersIn(previous()), std::vector<int>{100});
    EXPECT_EQ(numbersIn(current()), std::vector<int>{101});
    journal.append(entry(102));
    EXPECT_EQ(numbersIn(previous()), std::vector<int>{101});
    EXPECT_EQ(numbersIn(current()), std::vector<int>{102});
}
