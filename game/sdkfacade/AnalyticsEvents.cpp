/*
 * Maps each ad format to the text of its enumerator name.
 */
#include "game/sdkfacade/AnalyticsEvents.h"

std::string_view toString(AdFormat format) {
    switch (format) {
        case AdFormat::RewardedVideo:
            return "RewardedVideo";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Mrec:
            return "Mrec";
        case AdFormat::NativeAds:
            return "NativeAds";
        case AdFormat::AppOpen:
            return "AppOpen";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}
