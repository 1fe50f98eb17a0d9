#include "game/screens/FailScreen.h"

#include "engine/core/GameObject.h"

void FailScreen::Show() { gameObject().setActive(true); }

void FailScreen::Hide() { gameObject().setActive(false); }
