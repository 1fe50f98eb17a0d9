#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

/// Pixels kept clear at each edge of the window.
struct EdgeInsets {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

/// The part of the window the interface may use: the window less the cut-outs and bars the platform reports,
/// less the strip reserved for what is drawn over the game (an ad banner at the bottom), narrowed to a centred
/// portrait column on windows wider than a phone. Root canvases scale to fit it, and screens keep their
/// controls inside it with a SafeAreaFitter.
namespace SafeArea {

/// The widest shape (width over height) the interface spreads over; wider windows get a centred column.
inline constexpr float MaxAspect = 0.75f;

/// Insets the platform reports (display cut-outs, system bars), in pixels.
void setPlatformInsets(EdgeInsets pixels);
EdgeInsets platformInsets();
/// Height kept free at the bottom for a banner (0 when none shows), in pixels.
void setBottomReserve(float pixels);
float bottomReserve();
/// Pixels per density-independent pixel: the platform's figure when it reports one (0 = none), else a phone's
/// (the window's short side is taken as 360 dp), so desktop windows and tests at phone sizes get phone metrics.
void setPlatformPixelsPerDp(float pixels);
float pixelsPerDp(glm::vec2 screen);

/// The usable rectangle of a `screen`-pixel window: origin bottom left, y up, never empty.
UiRect rectFor(glm::vec2 screen);
/// Counts changes of the insets and the reserve, so layouts that depend on them know when to run again.
std::uint32_t revision();
/// Back to no insets, no reserve, no platform density (tests).
void reset();

}  // namespace SafeArea

/// Keeps a rectangle on the safe area (`Inset`: a screen's controls) or on the whole window (`FullScreen`: a
/// background or dimmer under an inset screen), whatever its parent, at every layout pass.
class SafeAreaFitter : public UiComponent {
public:
    enum class Mode { Inset, FullScreen };
    SafeAreaFitter() : UiComponent(FitterRole) {}
    Mode mode = Mode::Inset;
    void fitRect() override;

private:
    std::uint64_t seenAt = ~std::uint64_t{0};  // never a structure version yet
    RectTransform* selfRect = nullptr;
    RectTransform* parentRect = nullptr;
};

}  // namespace engine
