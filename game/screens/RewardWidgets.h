#pragma once

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/BarItemInfo.h"

#include <string>
#include <vector>

class GamifiedRvMultiplier;
class OldGenericRewardAnimator;

/// Builders of the reward widgets with the game's default look, and the small shape helpers they
/// share with the other screens' builders.
namespace RewardWidgets {

/// A rectangle under `parent`, anchored and pivoted at `anchor` (0..1), at `position` with `size`.
engine::RectTransform& Place(engine::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size);
/// A rounded (or plain, with radius < 0) image filling `rect`.
engine::Image& Fill(engine::RectTransform& rect, glm::vec4 color, float cornerRadius);
/// A label stretched over `parent`, not hit by pointers.
engine::Label& Text(engine::Transform& parent, const std::string& text, float size, glm::vec4 color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool heavy = true);
/// A button with a solid face over a darker bottom edge; returns it, its face is child 0.
engine::Button& DepthButton(engine::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, glm::vec4 face, glm::vec4 edge);

/// The cells x2 x3 x5 in the game's colours.
std::vector<BarItemInfo> DefaultMultiplierCells();
/// The multiplier bar: a rounded track of cells, a cursor needle and the purple rewarded-video
/// button showing the bonus, 900 wide, centred at `position` of `parent` (top anchored). The button's
/// click is wired to OnRvButtonPressed.
GamifiedRvMultiplier& BuildMultiplierBar(engine::Transform& parent, glm::vec2 position,
                                         std::vector<BarItemInfo> cells = DefaultMultiplierCells());
/// The reward animator on its own top-most canvas, with gold coin icons and a "+ amount" text.
OldGenericRewardAnimator& BuildRewardAnimator(int sortOrder = 100);

}  // namespace RewardWidgets
