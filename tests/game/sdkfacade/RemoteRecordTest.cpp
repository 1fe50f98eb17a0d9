/*
 * Checks how a remote configuration record is read from JSON into a plain struct and how it is
 * reported afterwards. The RemoteRecord specialization ties JSON names to struct members, and
 * GetItemOrDefault uses it to build a value field by field, falling back to the struct's own
 * initializers. The table test writes a config file, installs a development backend over it and
 * compares both the resulting record and the log. The last test feeds JSON straight to a recording
 * backend and looks at what the facade lists as in force.
 */
#include "SdkTestFixture.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/sdkfacade/DevelopmentBackend.h"

#include <optional>

using engine::LogCapture;
using engine::LogLevel;

namespace {

struct TuningProbe {
    // The defaults are all different from zero, false and empty, so a field that was merely zeroed
    // cannot pass for one that kept its default.
    float Speed = 45.f;
    int EveryXLevel = 5;
    bool IsEnabled = true;
    std::string Skin = "ring";
    // EXPECT_EQ compares whole records through this, so a wrong value in one field fails the case.
    bool operator==(const TuningProbe&) const = default;
};

TuningProbe probe(float speed, int everyXLevel, bool isEnabled, const char* skin) {
    TuningProbe record;
    record.Speed = speed;
    record.EveryXLevel = everyXLevel;
    record.IsEnabled = isEnabled;
    record.Skin = skin;
    return record;
}

}  // namespace

// This has to be visible before the first GetItemOrDefault<TuningProbe>, which looks the names and
// members up here. The order of Fields is also the order in which the record is printed by
// ItemsInForce.
template <>
struct RemoteRecord<TuningProbe> {
    static constexpr std::string_view Name = "TuningProbe";
    static constexpr auto Fields =
        std::make_tuple(remoteField("Speed", &TuningProbe::Speed),
                        remoteField("EveryXLevel", &TuningProbe::EveryXLevel, FieldRule::Divisor),
                        remoteField("IsEnabled", &TuningProbe::IsEnabled), remoteField("Skin", &TuningProbe::Skin));
};

class RemoteConfiguration : public SdkTest {};

TEST_F(RemoteConfiguration, EachFieldIsTakenOrDefaultedOnItsOwn) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // remote_config.json; nullopt: no file
        TuningProbe expected;
        // The fragments must account for the whole warning output, because the total number of
        // warnings is compared with the size of this list.
        std::vector<std::string> warnings;  // fragments, one warning each
        int errors = 0;
    };
    const TuningProbe defaults;
    // A bad field costs only itself: {"EveryXLevel": 0, "Speed": 50} gives speed 50 with the
    // default 5. A file that cannot be parsed gives one error and no warnings. The numeric limits
    // are chosen to overflow the member types: 4294967296 is 2^32 and would wrap to 0 in a 32-bit
    // int, and 1e39 is above the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, defaults, {}},
        {"no record", R"({"OtherConfig": {"Speed": 1}})", defaults, {}},
        {"partial record", R"({"TuningProbe": {"Speed": 60, "Unknown": 3}})", probe(60.f, 5, true, "ring"), {}},
        {"whole record",
         R"({"TuningProbe": {"Speed": 12.5, "EveryXLevel": 3, "IsEnabled": false, "Skin": "neon"}})",
         probe(12.5f, 3, false, "neon"),
         {}},
        {"malformed file", R"({"TuningProbe": {"Speed": 60)", defaults, {}, 1},
        {"file not an object", R"([1, 2])", defaults, {}, 1},
        {"record not an object", R"({"TuningProbe": 3})", defaults, {"TuningProbe is the number 3, not an object"}},
        {"wrong types",
         R"({"TuningProbe": {"Speed": "fast", "EveryXLevel": 2.5, "IsEnabled": 1, "Skin": null}})",
         defaults,
         {"TuningProbe.Speed is a text \"fast\", not a number; the default 45.0 is used",
          "TuningProbe.EveryXLevel is the real number 2.5, not a whole number; the default 5 is used",
          "TuningProbe.IsEnabled is the number 1, not true or false", "TuningProbe.Skin is null, not a text"}},
        {"divisor of zero kept out, good fields kept",
         R"({"TuningProbe": {"EveryXLevel": 0, "Speed": 50}})",
         probe(50.f, 5, true, "ring"),
         {"TuningProbe.EveryXLevel is 0, but must be above 0"}},
        {"negative divisor", R"({"TuningProbe": {"EveryXLevel": -4}})", defaults, {"EveryXLevel is -4"}},
        {"whole number too large",
         R"({"TuningProbe": {"EveryXLevel": 4294967296}})",
         defaults,
         {"EveryXLevel is 4294967296, outside the whole-number range"}},
        {"real number beyond a float",
         R"({"TuningProbe": {"Speed": 1e39}})",
         defaults,
         {"TuningProbe.Speed is 1e+39, not a finite number"}},
        // A damaged download of 8,000 nested lists (17 KB) overflowed the stack on every start.
        {"nested 8,000 lists deep",
         R"({"TuningProbe": )" + std::string(8000, '[') + std::string(8000, ']') + "}",
         defaults,
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gravlet::Reset();
        const std::string path = engine::DataFolder() + DevelopmentBackend::RemoteConfigFileName;
        // The file of the previous case would otherwise be read by "no file". The result is
        // ignored because there may be nothing to remove.
        std::remove(path.c_str());
        if (c.file) {
            ASSERT_TRUE(engine::WriteTextFileAtomic(path, *c.file));
        }
        // Capturing starts before the backend is installed, so a message counts whether it is
        // logged while the file is loaded or while the record is read.
        LogCapture log;
        Gravlet::UseBackend(std::make_unique<DevelopmentBackend>());
        EXPECT_EQ(Gravlet::GetItemOrDefault<TuningProbe>(), c.expected);
        // For "wrong types" each of the four fragments must match one warning and the total must
        // be four, so neither a repeated nor an extra warning gets through.
        for (const auto& fragment : c.warnings) EXPECT_EQ(log.count(LogLevel::Warning, fragment), 1) << fragment;
        EXPECT_EQ(log.count(LogLevel::Warning), int(c.warnings.size()));
        EXPECT_EQ(log.count(LogLevel::Error), c.errors);
        if (c.errors) {
            EXPECT_EQ(log.count(LogLevel::Error, "remote_config.json"), 1) << "the line names the file";
        }
    }
}

// A record is listed with the values the game really received, so the defaults of absent fields
// appear beside the remote ones. Speed prints as 30.0 because it went through a float member,
// although the JSON said 30.
TEST_F(RemoteConfiguration, RecordsHandedOutAreShownAsInForce) {
    RecordingBackend& backend = useRecording();
    backend.SetRemoteConfig(nlohmann::ordered_json::parse(R"({"TuningProbe": {"Speed": 30}})"));
    Gravlet::GetItemOrDefault<TuningProbe>();
    EXPECT_EQ(Gravlet::ItemsInForce().dump(),
              R"({"TuningProbe":{"Speed":30.0,"EveryXLevel":5,"IsEnabled":true,"Skin":"ring"}})");
    // The type argument is journalled under "T" with the record's Name.
    EXPECT_EQ(backend.CallsOf("GetItemOrDefault")[0].arguments.dump(), R"({"T":"TuningProbe"})");
}
