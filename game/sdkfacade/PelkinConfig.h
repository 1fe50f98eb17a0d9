#pragma once

#include <string_view>

/// Build facts of the publisher SDK.
struct PelkinConfig {
    /// The SDK's version.
    static constexpr std::string_view Version = "3.4.1";
};
