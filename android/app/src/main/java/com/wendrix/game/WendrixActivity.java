package com.wendrix.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, with the game's libraries. SDL's glue comes from the SDL source it is built with. */
public class WendrixActivity extends SDLActivity {
    /** Loaded in this order; the last one holds the game and its JNI_OnLoad. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_ttf", "SDL2_mixer", "main"};
    }

    /** The game's entry point is its plain main (apps/wendrix/main.cpp), which SDL calls on its own thread. */
    @Override
    protected String getMainFunction() {
        return "main";
    }
}
