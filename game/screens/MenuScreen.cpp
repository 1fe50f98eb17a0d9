#include "game/screens/MenuScreen.h"

#include "engine/core/GameObject.h"

void MenuScreen::Show() { gameObject().setActive(true); }

void MenuScreen::Hide() { gameObject().setActive(false); }
