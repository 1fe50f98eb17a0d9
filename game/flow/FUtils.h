#pragma once

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "game/flow/EnumValues.h"

#include <climits>
#include <cstddef>

/// Random choices of the level generator: a uniform enumeration value and a
/// weighted element of a list.
class FUtils {
public:
    /// An element that can be drawn by weight.
    class IWeightedList {
    public:
        virtual ~IWeightedList() = default;
        /// The element's relative chance; 0 never draws it while any weight is positive.
        virtual int GetWeight() const = 0;
    };

    /// One of the declared values of T, each equally likely.
    template <typename T>
    static T GetRandomEnumValue() {
        static_assert(enumValuesAscending<T>(), "EnumValues must list the values in ascending order");
        const auto& values = EnumValues<T>::values;
        return values[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(values.size())))];
    }

    /// An element chosen with probability weight / total; the first when every
    /// weight is 0. The list must not be empty.
    template <typename List>
    static const auto& GetRandomWeightedElement(const List& list) {
        return list[WeightedIndex(list, engine::Random::range(0, TotalWeight(list)))];
    }

    /// Sum of the weights in list order, saturated at INT_MAX.
    template <typename List>
    static int TotalWeight(const List& list) {
        long long total = 0;
        for (const auto& element : list) total += weightOf(element);
        return total > INT_MAX ? INT_MAX : static_cast<int>(total);
    }

    /// The index the weighted walk picks for the draw `r` in [0, total): the
    /// first element whose running weight sum exceeds r, else 0.
    template <typename List>
    static std::size_t WeightedIndex(const List& list, int r) {
        ENGINE_ASSERT(!list.empty(), "GetRandomWeightedElement needs a list with at least one element");
        long long sum = 0;
        std::size_t index = 0;
        for (const auto& element : list) {
            sum += weightOf(element);
            if (r < sum) return index;
            ++index;
        }
        return 0;
    }

private:
    static int weightOf(const IWeightedList& element) { return element.GetWeight(); }
    static int weightOf(const IWeightedList* element) { return element->GetWeight(); }
};
