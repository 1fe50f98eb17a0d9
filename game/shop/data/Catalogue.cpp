/*
 * Works out page prices and reward amounts from text equations that muParser evaluates. Every path
 * ends in TryGetValue; GetPaymentPrice passes a missing number on to its caller, while the other
 * getters turn it into 0.
 */
#include "game/shop/data/Catalogue.h"

#include <fmt/format.h>
#include <muParser.h>

#include <cmath>

namespace Pelkin::Shop {

double Page::GetPaymentValue(double unlockedItems) const { return GetValue(payment->equation, unlockedItems); }

std::optional<double> Page::GetPaymentPrice(double unlockedItems) const {
    const std::optional<double> value = TryGetValue(payment->equation, unlockedItems);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

double Page::GetRewardValue(double unlockedItems) const { return GetValue(reward->equation, unlockedItems); }

double Page::GetValue(const std::string& equation, double unlockedItems) {
    return TryGetValue(equation, unlockedItems).value_or(0.0);
}

// With "150*x + 150" and a count of 2, the parser is given "150*2 + 150" and the result is 450.
// The 1e15 limit keeps the cast to long long in range.
std::optional<double> Page::TryGetValue(const std::string& equation, double unlockedItems) {
    // Whole counts print without a fractional part ("3", not "3.0").
    const std::string count = unlockedItems == std::floor(unlockedItems) && std::abs(unlockedItems) < 1e15
                                  ? fmt::format("{}", static_cast<long long>(unlockedItems))
                                  : fmt::format("{}", unlockedItems);
    std::string expression;
    expression.reserve(equation.size() + 8);
    for (char c : equation) {
        if (c == 'x')
            expression += count;
        else
            expression += c;
    }
    // A malformed equation throws and falls through to the empty result, where infinite and NaN
    // values end up too.
    try {
        mu::Parser parser;
        parser.SetExpr(expression);
        const double value = parser.Eval();
        if (std::isfinite(value)) return value;
    } catch (const mu::Parser::exception_type&) {
    }
    return std::nullopt;
}

std::shared_ptr<Page> Page::Copy() const { return std::make_shared<Page>(*this); }

Category Category::Copy() const { return Category{name, icon, pages}; }

}  // namespace Pelkin::Shop
