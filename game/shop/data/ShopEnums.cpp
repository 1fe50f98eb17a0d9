/*
 * Converts the shop's enums to and from text through name tables whose order ties each name to a
 * value.
 */
#include "game/shop/data/ShopEnums.h"

namespace Pelkin::Shop {
namespace {

// Name i belongs to EnumValues<E>::values[i], so both arrays must keep the same order and length:
// "Rare" is at 3 and gives Label::Rare. The match is exact, so "rare" gives nothing.
template <typename E, std::size_t N>
std::optional<E> parse(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return EnumValues<E>::values[i];
    return std::nullopt;
}

constexpr std::array<std::string_view, 4> kLabelNames{"Ball", "Trail", "Common", "Rare"};
constexpr std::array<std::string_view, 2> kPaymentNames{"Coin", "RV"};
constexpr std::array<std::string_view, 3> kRewardNames{"Coin", "Item", "Boost"};

}  // namespace

// The enum's number is the index; at() throws for one outside the table.
std::string_view ToString(Label value) { return kLabelNames.at(static_cast<std::size_t>(value)); }
std::string_view ToString(PaymentType value) { return kPaymentNames.at(static_cast<std::size_t>(value)); }
std::string_view ToString(RewardType value) { return kRewardNames.at(static_cast<std::size_t>(value)); }

std::optional<Label> ParseLabel(std::string_view name) { return parse<Label>(name, kLabelNames); }
std::optional<PaymentType> ParsePaymentType(std::string_view name) { return parse<PaymentType>(name, kPaymentNames); }
std::optional<RewardType> ParseRewardType(std::string_view name) { return parse<RewardType>(name, kRewardNames); }

}  // namespace Pelkin::Shop
