#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Pelkin::KIV::Internal {

/// One ad of the token's lists: made when it loads, completed when it closes.
struct KivAdData {
    std::optional<std::string> Id;         ///< impression id; entries with equal ids (or both none) are the same ad
    std::optional<std::string> Placement;  ///< "fs" or "rv"
    std::optional<std::string> AdNetwork;
    std::optional<double> Cpm;
    std::optional<std::string> CreativeId;
    std::optional<std::string> ReviewCreativeId;
    bool IsShown = false;
    std::optional<bool> IsClicked;
    std::optional<int> Duration;  ///< seconds
    std::optional<bool> IsSkipped;
    std::optional<std::string> Date;  ///< "yyyy-MM-ddTHH:mm:ss.fffZ", UTC

    /// Merges a later report of the same ad: texts and optional values fill only what is missing; the date and
    /// the shown flag always follow `data`; id and placement stay. Nothing happens when `data` is null.
    void Update(const KivAdData* data);
    /// Token form: "placement", then the present texts and values, "is_shown", and the present flags.
    nlohmann::ordered_json ToDictionary() const;
    /// Stored form: every field under its own name, in declaration order, nulls included.
    nlohmann::ordered_json ToJson() const;
    /// From the stored form; missing members stay unset. Throws nlohmann::json exceptions on wrong types.
    static KivAdData FromJson(const nlohmann::ordered_json& json);
};

}  // namespace Pelkin::KIV::Internal
