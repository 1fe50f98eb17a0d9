/*
 * Builds the game's analytics events: each starts from the common properties read from the
 * analytics storage, adds its own in a fixed order, and goes to the facade. Announcing a rewarded
 * offer is a separate path that logs the text and tells the facade.
 */
#include "game/sdkfacade/GravletCustomEvents.h"

#include "engine/core/Log.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletPlacements.h"

EventProperties GravletCustomEvents::CommonProperties() {
    IAnalyticStorage& storage = AnalyticsStorageHelper::Instance();
    EventProperties properties = EventProperties::object();
    properties["level_number"] = storage.GetCurrentLevel();
    // Sent as text, so a count of 12 becomes "12"; level_number keeps the type the storage
    // returns.
    properties["game_count"] = std::to_string(storage.GetGameCount());
    return properties;
}

void GravletCustomEvents::ShopPayment(double paymentCost, const std::string& page) {
    EventProperties properties = CommonProperties();
    properties["payment_cost"] = paymentCost;
    properties["page"] = page;
    Gravlet::TrackCustomEvent("shop_payment", properties, "custom", nullptr, nullptr);
}

void GravletCustomEvents::ShopGiveReward(const std::string& rewardType, double rewardQuantity) {
    EventProperties properties = CommonProperties();
    // Read apart from the common properties because only this event carries it.
    properties["rv_shown"] = AnalyticsStorageHelper::Instance().GetRewardedVideoWatchedCount();
    properties["reward_type"] = rewardType;
    properties["reward_quantity"] = rewardQuantity;
    Gravlet::TrackCustomEvent("shop_give_reward", properties, "custom", nullptr, nullptr);
}

namespace {
// Shared by the show and hide events, so the two cannot drift apart in properties or their order;
// only the name differs.
void leaderboardEvent(const char* name, int previousRank, int newRank) {
    EventProperties properties = GravletCustomEvents::CommonProperties();
    properties["previous_rank"] = previousRank;
    properties["new_rank"] = newRank;
    Gravlet::TrackCustomEvent(name, properties, "custom", nullptr, nullptr);
}
}  // namespace

void GravletCustomEvents::ShowLeaderboard(int previousRank, int newRank) {
    leaderboardEvent("show_leaderboard", previousRank, newRank);
}

void GravletCustomEvents::HideLeaderboard(int previousRank, int newRank) {
    leaderboardEvent("hide_leaderboard", previousRank, newRank);
}

void GravletPlacements::AnnounceRewardedOffer(const std::string& announcedAs) {
    engine::Log::info("Reward Video------------------{0}", announcedAs);
    // Gets the bare text, without the prefix the log line has.
    Gravlet::OnRewardedVideoButtonShown(announcedAs);
}
