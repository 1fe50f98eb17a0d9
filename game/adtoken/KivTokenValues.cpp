/*
 * Turns the ad token value structs into JSON and reads two of them back. Each ToDictionary builds
 * a token map under KivTokenConstants keys, while revenue and attribution also have a stored form
 * with literal member names, which their FromJson reads. The two forms are independent: a token
 * key can change without touching saved settings, but a renamed stored member no longer matches
 * the texts already saved.
 */
#include "game/adtoken/KivTokenValues.h"

#include "game/adtoken/KivJsonFields.h"
#include "game/adtoken/KivTokenConstants.h"

#include <stdexcept>

namespace Pelkin::KIV::Internal {

using Keys = KivTokenConstants;
using Json = nlohmann::ordered_json;

Json KivAdsAmount::ToDictionary() const {
    Json map = Json::object();
    map[Keys::FS] = FsAmount;
    map[Keys::RV] = RvAmount;
    return map;
}

Json KivAdsAmount::ToJson() const {
    Json json = Json::object();
    json["FsAmount"] = FsAmount;
    json["RvAmount"] = RvAmount;
    return json;
}

// Anything but an object throws. A member that optionalMember finds no value for counts as 0, so
// {"FsAmount": 1.5} gives 1.5 and 0.
KivAdsAmount KivAdsAmount::FromJson(const Json& json) {
    if (!json.is_object()) throw std::runtime_error("revenue is not an object");
    KivAdsAmount amount;
    amount.FsAmount = optionalMember<double>(json, "FsAmount").value_or(0);
    amount.RvAmount = optionalMember<double>(json, "RvAmount").value_or(0);
    return amount;
}

Json KivAdsClick::ToDictionary() const {
    Json map = Json::object();
    map[Keys::FS] = IsFsClicked ? 1 : 0;
    map[Keys::RV] = IsRvClicked ? 1 : 0;
    return map;
}

Json KivPerfMetrics::ToDictionary() const {
    Json map = Json::object();
    map[Keys::BAD_FRAMES] = BadFrames;
    map[Keys::TERRIBLE_FRAMES] = TerribleFrames;
    return map;
}

// An absent value leaves its key out altogether, unlike in ToJson, so a reader of the map must not
// count on all five keys.
Json KivAttributionData::ToDictionary() const {
    Json map = Json::object();
    if (Network) map[Keys::NETWORK] = *Network;
    if (Campaign) map[Keys::CAMPAIGN] = *Campaign;
    if (CostType) map[Keys::COST_TYPE] = *CostType;
    if (CostAmount) map[Keys::COST_AMOUNT] = *CostAmount;
    if (CostCurrency) map[Keys::COST_CURRENCY] = *CostCurrency;
    return map;
}

Json KivAttributionData::ToJson() const {
    Json json = Json::object();
    json["Network"] = orNull(Network);
    json["Campaign"] = orNull(Campaign);
    json["CostType"] = orNull(CostType);
    json["CostAmount"] = orNull(CostAmount);
    json["CostCurrency"] = orNull(CostCurrency);
    return json;
}

// The names must match those written by ToJson letter for letter.
KivAttributionData KivAttributionData::FromJson(const Json& json) {
    if (!json.is_object()) throw std::runtime_error("attribution data is not an object");
    KivAttributionData data;
    data.Network = optionalMember<std::string>(json, "Network");
    data.Campaign = optionalMember<std::string>(json, "Campaign");
    data.CostType = optionalMember<std::string>(json, "CostType");
    data.CostAmount = optionalMember<double>(json, "CostAmount");
    data.CostCurrency = optionalMember<std::string>(json, "CostCurrency");
    return data;
}

}  // namespace Pelkin::KIV::Internal
