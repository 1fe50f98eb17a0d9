#pragma once

#include <string>

/// The fixed texts the game hands to the facade: rewarded offers as announced and as shown, and the
/// interstitial types. The shop's reward button announces its own text and shows the type set in the scene.
namespace GravletPlacements {

// Announced with OnRewardedVideoButtonShown when the offer becomes visible.
inline constexpr const char* ReviveOrSkipOffer = "Revive or Skip";
inline constexpr const char* MultiplierOffer = "multiplierRV";
inline constexpr const char* NewTrailOffer = "New Trail";
inline constexpr const char* ChestRoomKeysOffer = "Chest Room keys";

// Shown with ShowRewardedVideo.
inline constexpr const char* RV_Revive = "RV_Revive";
inline constexpr const char* RV_SkipLevel = "RV_SkipLevel";
inline constexpr const char* RV_CoinMultiplier = "RV_CoinMultiplier";
inline constexpr const char* UnlockTrail = "UnlockTrail";
inline constexpr const char* ChestRoom = "ChestRoom";

// Shown with ShowInterstitial (always with ignoreConditions false).
inline constexpr const char* FS_EndGame = "FS_EndGame";
inline constexpr const char* FS_FailLevel = "FS_FailLevel";

/// Announces a rewarded offer that has just become visible: the engine log line "Reward Video------------------"
/// followed by the text, then OnRewardedVideoButtonShown with it.
void AnnounceRewardedOffer(const std::string& announcedAs);

}  // namespace GravletPlacements
