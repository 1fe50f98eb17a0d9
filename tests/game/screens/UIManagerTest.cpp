/*
 * Checks how UIManager switches between the menu, in-game, win and fail screens. Each screen is a
 * real one wrapped in Noting, which writes the call into a shared journal and then passes it on,
 * so a test can compare the order of the calls as well as which objects end up active. The fixture
 * builds the manager and its screens by hand for every test, and a test that looks at calls
 * empties the journal just before the one it is about.
 */
#include "engine/core/GameObject.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/screens/UIManager.h"
#include "game/sdkfacade/SdkTestFixture.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Shared by all four wrapped screens, because the order between different screens is what matters;
// a list in each screen would lose it.
std::vector<std::string> journal;

/// A screen that notes each Show and Hide it gets.
template <typename Base>
class Noting : public Base {
public:
    explicit Noting(std::string name) : name(std::move(name)) {}
    void Show() override {
        // Noted before the base class runs, so a call that the base makes in turn would come after
        // this one in the journal.
        journal.push_back("show " + name);
        Base::Show();
    }
    void Hide() override {
        journal.push_back("hide " + name);
        Base::Hide();
    }

private:
    std::string name;
};

// The fail screen announces its offer to the SDK, so the screens run on a recording one.
class Screens : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        useRecording();
        RemoteConfigLoader::ResetRecordsForTests();
        journal.clear();
        ui = &GameObject::create("UI").addComponent<UIManager>();
        ui->_menuScreen = &GameObject::create("Menu", &ui->transform()).addComponent<Noting<MenuScreen>>("menu");
        ui->_gameScreen = &GameObject::create("Game", &ui->transform()).addComponent<Noting<GameScreen>>("game");
        ui->_winScreen = &GameObject::create("Win", &ui->transform()).addComponent<Noting<WinScreen>>("win");
        ui->_failScreen = &GameObject::create("Fail", &ui->transform()).addComponent<Noting<FailScreen>>("fail");
        // A frame of zero length lets the new components start without any time passing for them.
        step(1, 0.f);
    }
    void TearDown() override {
        RemoteConfigLoader::ResetRecordsForTests();
        SdkTest::TearDown();
    }
    std::vector<bool> Shown() const {
        // The order is menu, in-game, win, fail, and the expected lists in the tests rely on it.
        return {ui->_menuScreen->gameObject().activeSelf(), ui->_gameScreen->gameObject().activeSelf(),
                ui->_winScreen->gameObject().activeSelf(), ui->_failScreen->gameObject().activeSelf()};
    }
    UIManager* ui = nullptr;
};

TEST_F(Screens, EachOpenHidesTheOthersInOrderThenShowsItsOwn) {
    EXPECT_TRUE(journal.empty());  // nothing happens when the manager starts
    struct Case {
        void (*open)(UIManager&);
        std::vector<std::string> calls;
        std::vector<bool> shown;
    };
    // The other three are hidden in that same order even if they are closed already: the second
    // case still expects "hide win", though the first has hidden it. The screen's own Show comes
    // last.
    for (const Case& c : {Case{[](UIManager& u) { u.OpenMenuScreen(); },
                               {"hide game", "hide win", "hide fail", "show menu"},
                               {true, false, false, false}},
                          Case{[](UIManager& u) { u.OpenGameScreen(); },
                               {"hide menu", "hide win", "hide fail", "show game"},
                               {false, true, false, false}},
                          Case{[](UIManager& u) { u.OpenWinScreen(); },
                               {"hide menu", "hide game", "hide fail", "show win"},
                               {false, false, true, false}},
                          Case{[](UIManager& u) { u.OpenFailScreen(); },
                               {"hide menu", "hide game", "hide win", "show fail"},
                               {false, false, false, true}}}) {
        journal.clear();
        c.open(*ui);
        EXPECT_EQ(journal, c.calls);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Screens, OpeningTheShownScreenShowsItAgain) {
    ui->OpenGameScreen();
    journal.clear();
    ui->OpenGameScreen();
    // Asking for the open screen again is not skipped; its Show must run a second time.
    EXPECT_EQ(journal.back(), "show game");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(Screens, TheEndOfAWonLevelLeadsToTheWinScreen) {
    // The in-game screen gets no trail popup from this fixture, so the win screen has to open with
    // the shop enabled too.
    for (const bool shop : {false, true}) {
        RemoteConfigLoader::ShopConfig.IsEnabled = shop;
        ui->OpenGameScreen();
        ui->OpenEndScreen();
        EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false})) << "shop " << shop;
    }
}

TEST_F(Screens, TheFinalMultiplierReachesTheInGameScreen) {
    ui->OpenGameScreen();
    // Two different numbers, so that swapping the multiplier and the coins on the way would show.
    ui->AddAndShowFinalScoreMultiplier(3, 12);
    EXPECT_TRUE(ui->_gameScreen->FinalMultiplierShown);
    EXPECT_EQ(ui->_gameScreen->FinalMultiplier, 3);
    EXPECT_EQ(ui->_gameScreen->FinalCoinsToAdd, 12);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
}

}  // namespace
