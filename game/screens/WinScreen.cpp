#include "game/screens/WinScreen.h"

#include "engine/core/GameObject.h"

void WinScreen::Show() { gameObject().setActive(true); }

void WinScreen::Hide() { gameObject().setActive(false); }
