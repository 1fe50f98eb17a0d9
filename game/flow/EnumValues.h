#pragma once

#include <algorithm>
#include <array>

/// Lists the declared values of an enumeration in ascending order, which C++
/// cannot do by itself. Each game enumeration that is drawn at random
/// specialises it next to its declaration:
///   template <> struct EnumValues<Shape> { static constexpr std::array values{Shape::A, Shape::B}; };
template <typename E>
struct EnumValues;

/// Whether EnumValues<E> lists its values in ascending order without repeats.
template <typename E>
constexpr bool enumValuesAscending() {
    const auto& v = EnumValues<E>::values;
    return std::adjacent_find(v.begin(), v.end(), [](E a, E b) { return !(a < b); }) == v.end();
}
