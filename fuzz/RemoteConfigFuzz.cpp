// The development SDK's two files in the data folder: the remote configuration (remote_config.json), read into
// the game's tuning records as the SDK's GetItemOrDefault does, and the SDK's steering (sdk_dev.json). Both are
// objects of records, so both readers see every input.

#include "fuzz/FuzzSupport.h"
#include "game/flow/TuningRecords.h"
#include "game/sdkfacade/DevBackendSettings.h"
#include "game/sdkfacade/DevelopmentBackend.h"

namespace {

// DevelopmentBackend::RemoteItem, then Gravlet::GetItemOrDefault.
template <typename Record>
void readRecord(const nlohmann::ordered_json& config) {
    const auto found = config.find(std::string(RemoteRecord<Record>::Name));
    const Record record = readRemoteRecord<Record>(found == config.end() ? nlohmann::ordered_json() : *found);
    (void)remoteRecordToJson(record).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const std::string input = fuzz::text(data, size);

    const nlohmann::ordered_json config = DevelopmentBackend::ParseRemoteConfig(input);
    readRecord<GameplayConfig>(config);
    readRecord<LevelConfig>(config);
    readRecord<ShopConfig>(config);
    readRecord<BonusLevelConfig>(config);
    readRecord<ChestRoomConfig>(config);

    const DevBackendSettings settings = DevBackendSettings::parse(input);
    (void)settings.forced();
    (void)settings.toJson().dump();
    return 0;
}
