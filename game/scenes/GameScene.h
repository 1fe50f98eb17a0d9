#pragma once

#include <string>

class ShopManager;
struct LevelTables;
class UIManager;

/// Builds the game scene ("WendrixGame") from the authored world: light and fog, the sound service (once
/// per run), the ball and its camera, the tube, the level generator with its tables, the effect pools, the
/// four screens and the game flow controller.
class GameScene {
public:
    /// Asset of the generator's tables (a name in the asset folder or an absolute path); empty means the
    /// authored data/level_tables.json. One that cannot be used (logged, naming it) gives the built-in tables.
    static inline std::string LevelTablesPath;
    /// The tables levels are generated from: LevelTablesPath's, read once per path.
    static const LevelTables& AuthoredTables();

    /// Registers the builder under the game scene's name.
    static void Register();
    /// Starts making the run's sounds and skin pictures on worker threads, so the first build only takes them;
    /// the app calls it first thing, while its window and GL start. Build works without it.
    static void PrepareContent();
    /// Builds the scene into the active scene (the registered builder calls this).
    static void Build();
    /// Connects the screens to the chest room, the reward animator's coin flight and the rewarded-video
    /// loading look (Build does it first); links already set, as tests set them, are kept.
    static void LinkScreens();

private:
    /// The game's shop manager with the authored catalogue; null when the catalogue cannot be read.
    static ShopManager* AddShop();
    /// The shop screen on its own canvas, its coin label and its way back to the menu.
    static void BuildShopScreen(ShopManager& shop, UIManager& screens);
};
