#include "game/shop/data/Catalogue.h"

#include <fmt/format.h>
#include <muParser.h>

#include <cmath>

namespace Pelkin::Shop {

double Page::GetPaymentValue(double unlockedItems) const { return GetValue(payment->equation, unlockedItems); }

double Page::GetRewardValue(double unlockedItems) const { return GetValue(reward->equation, unlockedItems); }

double Page::GetValue(const std::string& equation, double unlockedItems) {
    // Whole counts print without a fractional part ("3", not "3.0").
    const std::string count = unlockedItems == std::floor(unlockedItems) && std::abs(unlockedItems) < 1e15
                                  ? fmt::format("{}", static_cast<long long>(unlockedItems))
                                  : fmt::format("{}", unlockedItems);
    std::string expression;
    expression.reserve(equation.size() + 8);
    for (char c : equation) {
        if (c == 'x') expression += count;
        else expression += c;
    }
    try {
        mu::Parser parser;
        parser.SetExpr(expression);
        const double value = parser.Eval();
        return std::isfinite(value) ? value : 0.0;
    } catch (const mu::Parser::exception_type&) {
        return 0.0;
    }
}

std::shared_ptr<Page> Page::Copy() const { return std::make_shared<Page>(*this); }

Category Category::Copy() const { return Category{name, icon, pages}; }

}  // namespace Pelkin::Shop
