// The ship build has no debug menu: the SDK's pages and the development backend's ad overlays are not
// compiled in (development ads still run their course and end on their own).

#include "game/sdkfacade/SdkDebugMenu.h"

void SdkDebugMenu::Install() {}
void SdkDebugMenu::DrawDebuggerPage(CustomDebugger&) {}
void SdkDebugMenu::DrawOverlays() {}
bool SdkDebugMenu::AdCloseButtonCentre(float&, float&) { return false; }
