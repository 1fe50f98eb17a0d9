// The ship build's debug menu: nothing. Pages and overlays are accepted and never drawn, so code that
// registers them needs no build switch of its own, and ImGui is neither compiled nor linked.

#include "engine/platform/DebugMenu.h"

namespace engine {

void DebugMenu::init(void*, void*) {}
void DebugMenu::initHeadless(float, float) {}
bool DebugMenu::processEvent(const void*) { return false; }
void DebugMenu::newFrame() {}
void DebugMenu::render() {}
void DebugMenu::shutdown() {}
void DebugMenu::toggle() {}
bool DebugMenu::visible() { return false; }
void DebugMenu::showPage(const std::string&) {}
bool DebugMenu::initialized() { return false; }
void DebugMenu::addPage(std::string, Draw) {}
void DebugMenu::addOverlay(Draw) {}
bool DebugMenu::hasPage(const std::string&) { return false; }
void DebugMenu::clear() {}

}  // namespace engine
