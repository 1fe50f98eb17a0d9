#pragma once

#include "game/flow/EnumValues.h"

#include <array>
#include <optional>
#include <string_view>

namespace Pelkin::Shop {

/// Tags on an item: what it dresses (Ball, Trail) and its rarity (Common, Rare).
/// The values are stored in authored data and must not change.
enum class Label : int { Ball = 0, Trail = 1, Common = 2, Rare = 3 };
/// What a page's buy button costs.
enum class PaymentType : int { Coin = 0, RV = 1 };
/// What a page's reward button gives.
enum class RewardType : int { Coin = 0, Item = 1, Boost = 2 };

/// The member name ("Ball", "RV", "Item", ...), as authored data and analytics spell it.
std::string_view ToString(Label value);
std::string_view ToString(PaymentType value);
std::string_view ToString(RewardType value);

/// The member with that name, or nothing for an unknown name.
std::optional<Label> ParseLabel(std::string_view name);
std::optional<PaymentType> ParsePaymentType(std::string_view name);
std::optional<RewardType> ParseRewardType(std::string_view name);

}  // namespace Pelkin::Shop

template <>
struct EnumValues<Pelkin::Shop::Label> {
    static constexpr std::array values{Pelkin::Shop::Label::Ball, Pelkin::Shop::Label::Trail,
                                       Pelkin::Shop::Label::Common, Pelkin::Shop::Label::Rare};
};
template <>
struct EnumValues<Pelkin::Shop::PaymentType> {
    static constexpr std::array values{Pelkin::Shop::PaymentType::Coin, Pelkin::Shop::PaymentType::RV};
};
template <>
struct EnumValues<Pelkin::Shop::RewardType> {
    static constexpr std::array values{Pelkin::Shop::RewardType::Coin, Pelkin::Shop::RewardType::Item,
                                       Pelkin::Shop::RewardType::Boost};
};
