#pragma once

/// Which operating system the app runs on, as the SDK sees it.
class PelkinPlatform {
public:
    /// True on iOS builds; this game is built for Android and desktop only.
    static constexpr bool IsIOS() { return false; }
};
