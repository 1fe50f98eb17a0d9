// The ad token's stored texts: the ad lists of the first and the previous session, the revenue and the install
// attribution, as the token records read them back from the settings. Each reader sees every input.

#include "fuzz/FuzzSupport.h"
#include "game/adtoken/KivTokenHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Pelkin::KIV::Internal::KivTokenHelper;
    fuzz::quietLogs();
    const std::string input = fuzz::text(data, size);

    const std::vector<Pelkin::KIV::Internal::KivAdData> ads = KivTokenHelper::ParseAdsSession(input);
    // What was read goes into the token and is stored again.
    (void)KivTokenHelper::Serialize(KivTokenHelper::ToDictionaryList(ads));
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    for (const auto& ad : ads) stored.push_back(ad.ToJson());
    (void)KivTokenHelper::Serialize(stored);

    const auto revenue = KivTokenHelper::ParseAdsRevenue(input);
    (void)KivTokenHelper::Serialize(revenue.ToDictionary());
    (void)KivTokenHelper::Serialize(revenue.ToJson());

    const auto attribution = KivTokenHelper::ParseAttributionData(input);
    (void)KivTokenHelper::Serialize(attribution.ToDictionary());
    (void)KivTokenHelper::Serialize(attribution.ToJson());
    return 0;
}
