#pragma once

#include "game/adtoken/KivAdData.h"
#include "game/adtoken/KivClock.h"
#include "game/adtoken/KivTokenValues.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pelkin::KIV::Internal {

/// Loads and stores the token records in the key/value settings. Unreadable stored texts give empty values
/// and an error line in the SDK's error log; nothing here throws. Safe from any thread.
class KivTokenHelper {
public:
    /// Tag of the error lines.
    static constexpr std::string_view TAG = "KivTokenHelper";

    /// The ad list stored under `key`; empty when there is none or it cannot be read.
    static std::vector<KivAdData> GetAdsSession(const std::string& key);
    /// An ad list from its stored text, as GetAdsSession reads it; empty when the text is empty or cannot be read.
    static std::vector<KivAdData> ParseAdsSession(const std::string& text);
    /// The same list in token form (a JSON array).
    static nlohmann::ordered_json GetAdsSessionAsDictionary(const std::string& key);
    /// The revenue stored under `key`; zero amounts when there is none or it cannot be read.
    static KivAdsAmount GetAdsRevenue(const std::string& key);
    /// Revenue from its stored text, as GetAdsRevenue reads it; zero amounts when it is empty or cannot be read.
    static KivAdsAmount ParseAdsRevenue(const std::string& text);
    /// The count stored under `key`, 0 by default.
    static int GetAdsCount(const std::string& key);
    /// Token forms of `ads`, in order (a JSON array).
    static nlohmann::ordered_json ToDictionaryList(const std::vector<KivAdData>& ads);
    /// Token forms of `ads`, in order (a JSON array).
    static nlohmann::ordered_json ToDictionaryList(const std::deque<KivAdData>& ads);
    /// Stores `ads` (a JSON array of stored entries) under `key`.
    static void SaveAdsSession(const std::string& key, const std::vector<KivAdData>& ads);
    /// Stores `ads` under `key`, oldest first.
    static void SaveAdsSession(const std::string& key, const std::deque<KivAdData>& ads);
    /// Stores `revenue` under `key`.
    static void SaveAdsRevenue(const std::string& key, const KivAdsAmount& revenue);
    /// Stores `count` under `key`.
    static void SaveAdsCount(const std::string& key, int count);
    /// The first purchases (at most 20) as token maps with "id", "type", "price", "currency" where known.
    static nlohmann::ordered_json GetUserPurchases();
    /// The attribution stored under `key`; empty when there is none or it cannot be read.
    static KivAttributionData GetAttributionData(const std::string& key);
    /// Attribution from its stored text, as GetAttributionData reads it; empty when it is empty or cannot be read.
    static KivAttributionData ParseAttributionData(const std::string& text);
    /// The date text stored under `key` (empty on the first run), after which `date` is stored there.
    static std::optional<std::string> GetAndUpdateSessionDate(const std::string& key, const std::string& date);
    /// Stores `data` under `key`.
    static void SaveAttributionData(const std::string& key, const KivAttributionData& data);

    /// `time` as "yyyy-MM-ddTHH:mm:ss.fffZ" in UTC, e.g. "2024-05-01T13:45:12.345Z".
    static std::string FormatDate(KivClock::TimePoint time);
    /// Compact JSON; bytes that are not UTF-8 are replaced rather than failing the whole text.
    static std::string Serialize(const nlohmann::ordered_json& json);
};

}  // namespace Pelkin::KIV::Internal
