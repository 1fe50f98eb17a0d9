/*
 * Merges two reports of one ad and converts the record to two JSON shapes. ToDictionary leaves out
 * most unset or empty values and writes flags as 1 or 0, while ToJson keeps every field and
 * FromJson reads that shape back. The member names in those two are separate literals that must
 * stay equal, or a stored value comes back unset.
 */
#include "game/adtoken/KivAdData.h"

#include "game/adtoken/KivJsonFields.h"
#include "game/adtoken/KivTokenConstants.h"

#include <stdexcept>

namespace Pelkin::KIV::Internal {

using Keys = KivTokenConstants;
using Json = nlohmann::ordered_json;

namespace {

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

void KivAdData::Update(const KivAdData* data) {
    if (!data) return;
    // A field that is set wins even when it holds an empty text, zero or false: a Cpm of 0.0 stays
    // 0.0 when data brings 1.5.
    if (!AdNetwork) AdNetwork = data->AdNetwork;
    if (!CreativeId) CreativeId = data->CreativeId;
    if (!ReviewCreativeId) ReviewCreativeId = data->ReviewCreativeId;
    if (!Cpm) Cpm = data->Cpm;
    if (!IsClicked) IsClicked = data->IsClicked;
    if (!Duration) Duration = data->Duration;
    if (!IsSkipped) IsSkipped = data->IsSkipped;
    // Copied without a check, so an unset date or a false shown flag in data replaces the value
    // held here.
    Date = data->Date;
    IsShown = data->IsShown;
}

Json KivAdData::ToDictionary() const {
    Json map = Json::object();
    // Unlike the other texts, the placement keeps its key when unset, with null as the value.
    map[Keys::PLACEMENT] = orNull(Placement);
    if (hasText(CreativeId)) map[Keys::CREA_ID] = *CreativeId;
    if (hasText(ReviewCreativeId)) map[Keys::REVIEW_CREA_ID] = *ReviewCreativeId;
    if (hasText(AdNetwork)) map[Keys::AD_NETWORK] = *AdNetwork;
    if (Cpm) map[Keys::CPM] = *Cpm;
    if (hasText(Date)) map[Keys::DATE] = *Date;
    if (Duration) map[Keys::DURATION] = *Duration;
    map[Keys::IS_SHOWN] = IsShown ? 1 : 0;
    // Three states: unset leaves the key out, false writes 0, true writes 1.
    if (IsClicked) map[Keys::IS_CLICKED] = *IsClicked ? 1 : 0;
    if (IsSkipped) map[Keys::IS_SKIPPED] = *IsSkipped ? 1 : 0;
    return map;
}

Json KivAdData::ToJson() const {
    Json json = Json::object();
    json["Id"] = orNull(Id);
    json["Placement"] = orNull(Placement);
    json["AdNetwork"] = orNull(AdNetwork);
    json["Cpm"] = orNull(Cpm);
    json["CreativeId"] = orNull(CreativeId);
    json["ReviewCreativeId"] = orNull(ReviewCreativeId);
    json["IsShown"] = IsShown;
    json["IsClicked"] = orNull(IsClicked);
    json["Duration"] = orNull(Duration);
    json["IsSkipped"] = orNull(IsSkipped);
    json["Date"] = orNull(Date);
    return json;
}

KivAdData KivAdData::FromJson(const Json& json) {
    if (!json.is_object()) throw std::runtime_error("an ad entry is not an object");
    KivAdData data;
    data.Id = optionalMember<std::string>(json, "Id");
    data.Placement = optionalMember<std::string>(json, "Placement");
    data.AdNetwork = optionalMember<std::string>(json, "AdNetwork");
    data.Cpm = optionalMember<double>(json, "Cpm");
    data.CreativeId = optionalMember<std::string>(json, "CreativeId");
    data.ReviewCreativeId = optionalMember<std::string>(json, "ReviewCreativeId");
    // IsShown has no unset state, so missing and null both become false.
    data.IsShown = optionalMember<bool>(json, "IsShown").value_or(false);
    data.IsClicked = optionalMember<bool>(json, "IsClicked");
    data.Duration = optionalIntMember(json, "Duration");
    data.IsSkipped = optionalMember<bool>(json, "IsSkipped");
    data.Date = optionalMember<std::string>(json, "Date");
    return data;
}

}  // namespace Pelkin::KIV::Internal
