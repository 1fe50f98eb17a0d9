#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Pelkin::KIV::Internal {

/// Ad revenue per placement.
struct KivAdsAmount {
    double FsAmount = 0;
    double RvAmount = 0;
    /// {"fs": FsAmount, "rv": RvAmount}, as real numbers.
    nlohmann::ordered_json ToDictionary() const;
    /// {"FsAmount": ..., "RvAmount": ...}: the stored form.
    nlohmann::ordered_json ToJson() const;
    /// From the stored form; throws nlohmann::json exceptions on a wrong shape.
    static KivAdsAmount FromJson(const nlohmann::ordered_json& json);
};

/// Whether the ad now shown has been clicked, per placement.
struct KivAdsClick {
    bool IsRvClicked = false;
    bool IsFsClicked = false;
    /// {"fs": 1 or 0, "rv": 1 or 0}.
    nlohmann::ordered_json ToDictionary() const;
};

/// A count per placement.
struct KivAdsCount {
    int FsCount = 0;
    int RvCount = 0;
};

/// Per placement, 1 plus the ads loaded in this run.
struct KivAdsIndex {
    int FsIndex = 1;
    int RvIndex = 1;
};

/// Games since install and in this run.
struct KivGameCount {
    int TotalSinceInstall = 0;
    int SessionCount = 0;
};

/// Impression ids of the last load requests (nullopt before the first).
struct KivImpressionIds {
    std::optional<std::string> FsId;
    std::optional<std::string> RvId;
    std::optional<std::string> CurrentAdId;
};

/// Last frame-quality figures.
struct KivPerfMetrics {
    int BadFrames = 0;
    int TerribleFrames = 0;
    /// {"bad_frames": ..., "terrible_frames": ...}.
    nlohmann::ordered_json ToDictionary() const;
};

/// Last known install attribution; absent values are nullopt.
struct KivAttributionData {
    std::optional<std::string> Network;
    std::optional<std::string> Campaign;
    std::optional<std::string> CostType;
    std::optional<double> CostAmount;
    std::optional<std::string> CostCurrency;
    /// The present values under "network", "campaign", "cost_type", "cost_amount", "cost_currency".
    nlohmann::ordered_json ToDictionary() const;
    /// {"Network", "Campaign", "CostType", "CostAmount", "CostCurrency"} with nulls: the stored form.
    nlohmann::ordered_json ToJson() const;
    /// From the stored form; throws nlohmann::json exceptions on a wrong shape.
    static KivAttributionData FromJson(const nlohmann::ordered_json& json);
};

/// The SDK's texts are empty when it has none; the token records keep "none" as nullopt.
inline std::optional<std::string> TextOrNull(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace Pelkin::KIV::Internal
