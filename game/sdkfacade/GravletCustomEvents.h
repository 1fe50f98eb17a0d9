#pragma once

#include "game/sdkfacade/EventProperties.h"

#include <string>

/// The game's custom analytics events, each with its properties in the order the analytics expect, sent
/// through Gravlet::TrackCustomEvent with the type "custom" and the default providers. Level and counts come
/// from the SDK's analytics storage at the moment of sending.
class GravletCustomEvents {
public:
    /// "shop_payment", before a coin payment: level_number, game_count, payment_cost, page.
    static void ShopPayment(double paymentCost, const std::string& page);
    /// "shop_give_reward", before a shop reward is given: level_number, game_count, rv_shown, reward_type,
    /// reward_quantity.
    static void ShopGiveReward(const std::string& rewardType, double rewardQuantity);
    /// "show_leaderboard", when a leaderboard showing starts: level_number, game_count, previous_rank, new_rank.
    static void ShowLeaderboard(int previousRank, int newRank);
    /// "hide_leaderboard", when the board is stopped: the same properties as ShowLeaderboard.
    static void HideLeaderboard(int previousRank, int newRank);

    /// The two properties every custom event starts with: "level_number" (the storage's current level, as it
    /// comes) and "game_count" (the game count as decimal text).
    static EventProperties CommonProperties();
};
