/*
 * Drives Application headless by handing it hand-built SDL events and checks what comes out in
 * components, Input, Settings and the sandbox scene. The fixture starts the application, adds a
 * component that writes pauses and resumes into the shared pauseLog, and registers listeners that
 * count presses and backs. Small builders make the events and feed passes them straight to the
 * handler; runFrame then carries out what needs a frame. Tests that need a fresh run shut the
 * application down and start it again, and clear pauseLog before the step they measure.
 */
#include "EngineTest.h"

#include "Sandbox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Queries.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDataFolder.h"
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// File-wide because probes and listener lambdas both append to it, so the text shows the order in
// which they were told as well as how often.
std::string pauseLog;

class PauseProbe : public Component {
protected:
    void OnApplicationPause(bool paused) override { pauseLog += paused ? "pause " : "resume "; }
};

// Saves on every pause, as the game's stores do.
class PauseSaver : public Component {
public:
    // Counts up from 1, so a stored "saved" of 1 means exactly one pause arrived; a second would
    // store 2.
    int saves = 0;

protected:
    void OnApplicationPause(bool paused) override {
        if (paused) Settings::setInt("saved", ++saves);
    }
};

// Asks to quit from inside a frame, as a game's quit button would.
class QuitButton : public Component {
protected:
    void Update() override { Application::requestQuit(); }
};

SDL_Event window(Uint8 what) {
    // Zeroing the whole union first leaves the fields not set here at 0 instead of indeterminate.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event app(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches. The finger id is always
// 0, so down, motion and up on the same touch device belong to one finger.
SDL_Event finger(Uint32 type, SDL_TouchID touch, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = 0;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `which` tells the mouse device: SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a
// touch.
SDL_Event mouse(Uint32 type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 100;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

void feed(const SDL_Event& e) { Application::handleEvent(&e); }

class ApplicationTest : public EngineTest {
protected:
    // A fatal failure here skips the test body. The log is cleared last so that a test starts from
    // an empty text, and the listeners capture this fixture, so they may be called only while it
    // lives.
    void SetUp() override {
        EngineTest::SetUp();
        AppConfig config;
        config.mode = RunMode::Headless;
        ASSERT_TRUE(Application::start(config));
        GameObject::create("Probe").addComponent<PauseProbe>();
        pauseLog.clear();
        Input::addPointerListener([this](const PointerEvent& e) {
            if (e.type == PointerEventType::Down) downs.push_back(e.position);
        });
        Input::addBackListener([this] { ++backs; });
    }
    void TearDown() override {
        // Some tests have already shut down by themselves, and a failed start also ends up here,
        // so shutdown has to accept being called when nothing runs.
        Application::shutdown();
        EngineTest::TearDown();
    }

    std::vector<glm::vec2> downs;
    int backs = 0;
};

}  // namespace

// Minimising, losing focus and going to the background overlap on real systems. The log must show
// one pause when the first cause arrives and one resume when the last is gone.
TEST_F(ApplicationTest, PauseAndResumeReachComponentsExactlyOnceEachWay) {
    const struct {
        std::string story;
        std::vector<SDL_Event> events;
        std::string expected;
    } cases[] = {
        {"desktop minimise",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
          window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "pause resume "},
        {"phone to the background",
         {app(SDL_APP_WILLENTERBACKGROUND), window(SDL_WINDOWEVENT_FOCUS_LOST), app(SDL_APP_DIDENTERBACKGROUND),
          app(SDL_APP_WILLENTERFOREGROUND), app(SDL_APP_DIDENTERFOREGROUND), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "pause resume "},
        {"focus lost twice", {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_LOST)}, "pause "},
        {"focus back while still minimised",
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "pause "},
        {"resize is no pause", {window(SDL_WINDOWEVENT_SIZE_CHANGED)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        pauseLog.clear();
        for (const SDL_Event& e : c.events) feed(e);
        EXPECT_EQ(pauseLog, c.expected);
        // The expected text also gives the end state: "pause " alone ends paused, while "pause
        // resume " and an empty text both end in the foreground.
        EXPECT_EQ(Application::paused(), c.expected == "pause ");
        // Back to the foreground for the next story.
        feed(window(SDL_WINDOWEVENT_RESTORED));
        // A story may leave the application minimised, unfocused or in the background, and getting
        // focus back does not end a minimise, so all three causes are undone. Any resume this logs
        // is wiped at the start of the next story.
        feed(window(SDL_WINDOWEVENT_FOCUS_GAINED));
        feed(app(SDL_APP_DIDENTERFOREGROUND));
        EXPECT_FALSE(Application::paused());
    }
}

// A finger lifted while the application is away may never be reported, so a touch kept across the
// pause would stay held.
TEST_F(ApplicationTest, PausingDropsHeldFingers) {
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    EXPECT_EQ(Input::touchCount(), 1);
    feed(app(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ApplicationTest, GoingToTheBackgroundOnRequestPausesOnceAndTellsTheListenerFirst) {
    // Automation and replays take the phone's path: fingers dropped, the listener, then the components.
    Application::setPauseListener([](bool paused) { pauseLog += paused ? "heard-pause " : "heard-resume "; });
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    Application::simulateBackground(true);
    // The repeat must change nothing: the expected log holds a single pause pair, listener before
    // component.
    Application::simulateBackground(true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Application::paused());
    Application::simulateBackground(false);
    EXPECT_EQ(pauseLog, "heard-pause pause heard-resume resume ");
    EXPECT_FALSE(Application::paused());
    // The listener is replaced with none so that it cannot write into pauseLog during later tests.
    Application::setPauseListener(nullptr);
}

TEST_F(ApplicationTest, FingersAreTheOnlyPointerPath) {
    // The mouse as a finger (SDL's mouse touch device) lands in drawable pixels.
    feed(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.5f, 0.25f));
    feed(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0.5f, 0.25f));
    ASSERT_EQ(downs.size(), 1u);
    // The fractions are scaled by the headless drawable of 540 by 960: 0.5 * 540 = 270 and 0.25 *
    // 960 = 240.
    EXPECT_EQ(downs[0], glm::vec2(270.f, 240.f));
    // Mouse events, whether SDL made them from a touch or they echo the mouse
    // that already came as a finger, make no second press.
    for (const Uint32 which : {static_cast<Uint32>(SDL_TOUCH_MOUSEID), Uint32{0}}) {
        feed(mouse(SDL_MOUSEBUTTONDOWN, which));
        feed(mouse(SDL_MOUSEBUTTONUP, which));
    }
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ApplicationTest, EscapeAndTheAndroidBackKeyAreBack) {
    feed(key(SDLK_ESCAPE));
    feed(key(SDLK_ESCAPE, true));  // a held key repeats; that is not another back
    feed(key(SDLK_AC_BACK));
    feed(key(SDLK_SPACE));
    // Escape and the Android back key give one each; the repeat and the space bar give none.
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(Input::backPressed());
}

TEST_F(ApplicationTest, QuitEndsTheLoopAndHeadlessFramesRun) {
    EXPECT_TRUE(Application::runFrame(0.1f));
    EXPECT_EQ(Application::drawableSize(), glm::ivec2(540, 960));
    EXPECT_FALSE(Application::saveScreenshot("/nonexistent/never.png"));  // nothing is drawn headless
    feed(app(SDL_QUIT));
    EXPECT_TRUE(Application::quitRequested());
    // False is the loop's signal to stop, where the frame before the quit returned true.
    EXPECT_FALSE(Application::runFrame(0.1f));
}

TEST_F(ApplicationTest, QuittingSendsOnePauseAndNothingResumesAfterIt) {
    // Closing the window is no trip to the background, yet what a pause saves
    // (the shop's progress) must be on disk before the process ends.
    const struct {
        std::string story;
        std::function<void()> quit;
        std::string expected;
    } cases[] = {
        {"the system's quit", [] { feed(app(SDL_QUIT)); }, "pause "},
        {"the window closed", [] { feed(window(SDL_WINDOWEVENT_CLOSE)); }, "pause "},
        {"quit asked for between frames", [] { Application::requestQuit(); }, "pause "},
        {"quit asked for during a frame", [] { GameObject::create("Quit").addComponent<QuitButton>(); }, "pause "},
        {"a loop that stops without a quit", [] { Application::shutdown(); }, "pause "},
        {"quit while in the background",
         [] {
             feed(app(SDL_APP_WILLENTERBACKGROUND));
             feed(app(SDL_QUIT));
         },
         "pause "},
        {"quit while unfocused",
         [] {
             feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
             feed(window(SDL_WINDOWEVENT_CLOSE));
         },
         "pause "},
    };
    AppConfig config;
    config.mode = RunMode::Headless;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        // A quit is not taken back within a run, so each story gets a run of its own in place of
        // the one SetUp or the last story started.
        Application::shutdown();
        ASSERT_TRUE(Application::start(config));
        // One live probe per run: two would each write, and the log would read "pause pause ".
        GameObject::create("Probe").addComponent<PauseProbe>();
        ASSERT_TRUE(Application::runFrame(0.1f));
        // The shutdown above sends a pause of its own to the earlier probe, so the log is cleared
        // after it and just before the quit.
        pauseLog.clear();
        c.quit();
        // False for the story that shuts down directly, which has no frames left to run.
        if (Application::running()) {
            // For the quit asked for during a frame, this is the frame in which the button's
            // Update runs, and it must already return false.
            EXPECT_FALSE(Application::runFrame(0.1f));
            EXPECT_TRUE(Application::paused());
            // Events still queued behind the quit resume nothing.
            feed(window(SDL_WINDOWEVENT_FOCUS_GAINED));
            feed(app(SDL_APP_DIDENTERFOREGROUND));
            EXPECT_FALSE(Application::runFrame(0.1f));
            // Shutting down after a quit must not send a second pause, which is why the log is
            // compared afterwards.
            Application::shutdown();
        }
        EXPECT_EQ(pauseLog, c.expected);
    }
}

TEST_F(ApplicationTest, GoingAwayPutsWhatThePauseSavedOntoTheDevice) {
    // Read back from the database file without its log: what a power cut right after would leave.
    const struct {
        std::string story;
        std::function<void()> goAway;
        int saved;  // the value of "saved" the file alone must hold (0: none)
    } cases[] = {
        {"to the background", [] { feed(app(SDL_APP_WILLENTERBACKGROUND)); }, 1},
        {"to the background after losing focus",
         [] {
             // Losing focus already delivers the pause and saves 1. The background event then
             // brings no second pause, so the value stays 1, yet it must still flush the store.
             feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
             feed(app(SDL_APP_WILLENTERBACKGROUND));
         },
         1},
        {"to the background on request", [] { Application::simulateBackground(true); }, 1},
        {"the system's quit",
         [] {
             feed(app(SDL_QUIT));
             // The file is read before the loop's final shutdown, so this frame has to deliver the
             // pause and flush what it saved.
             Application::runFrame(0.1f);
         },
         1},
        {"a loop that stops without a quit", [] { Application::shutdown(); }, 1},
        {"focus lost only: no trip away", [] { feed(window(SDL_WINDOWEVENT_FOCUS_LOST)); }, 0},
    };
    AppConfig config;
    config.mode = RunMode::Headless;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        Application::shutdown();
        // Gives each story an empty store, or a "saved" left by an earlier one would be found. It
        // is made after the old run has shut down and outlives the new one, whose shutdown comes
        // at the end of the loop body.
        TempDataFolder temp;
        ASSERT_TRUE(Application::start(config));
        GameObject::create("Saver").addComponent<PauseSaver>();
        ASSERT_TRUE(Application::runFrame(0.1f));
        c.goAway();
        // Read before the shutdown below, which flushes too and would hide a story that had not.
        const SettingValues alone = valuesInDatabaseFileAlone();
        if (c.saved == 0) {
            // Only a write-ahead log holds a write back from the file until the flush.
            if (kStoreKeepsAWriteAheadLog) {
                EXPECT_EQ(alone.count("saved"), 0u);
            }
        } else {
            ASSERT_EQ(alone.count("saved"), 1u);
            EXPECT_EQ(std::get<int>(alone.at("saved")), c.saved);
        }
        Application::shutdown();
    }
}

TEST_F(ApplicationTest, TypingReachesOnlyTheFieldBeingEdited) {
    InputField& field = GameObject::create("field").addComponent<InputField>();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Copies into the event's fixed-size array, cutting the text if needed and always ending it
    // with a zero.
    SDL_strlcpy(text.text.text, "ab", sizeof text.text.text);
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;

    feed(text);
    EXPECT_EQ(field.text(), "") << "nothing is edited yet";
    field.activate();
    feed(text);
    feed(text);
    feed(backspace);
    // Two inputs of "ab" make "abab", and the backspace takes the last letter. The text fed before
    // activate and after deactivate adds nothing.
    EXPECT_EQ(field.text(), "aba");
    field.deactivate();
    feed(text);
    EXPECT_EQ(field.text(), "aba");
    Clipboard::setText("code 42");
    EXPECT_EQ(Clipboard::text(), "code 42");
}

TEST_F(ApplicationTest, HapticsSaySoOnceWhetherOrNotADeviceExists) {
    // Closing first makes the plays below start from an unopened device, so the one message falls
    // inside the capture.
    Haptics::close();
    LogCapture log;
    for (const HapticPattern p :
         {HapticPattern::LightImpact, HapticPattern::HeavyImpact, HapticPattern::Success, HapticPattern::Failure})
        Haptics::play(p);
    // Four plays, one line: the message comes with the first and is not repeated, and a machine
    // without a device is no cause for a warning.
    EXPECT_EQ(log.count(LogLevel::Info, "Haptics:"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    // The patterns are told apart by strength and length.
    EXPECT_LT(Haptics::pulseOf(HapticPattern::LightImpact).strength,
              Haptics::pulseOf(HapticPattern::HeavyImpact).strength);
    EXPECT_LT(Haptics::pulseOf(HapticPattern::Success).milliseconds,
              Haptics::pulseOf(HapticPattern::Failure).milliseconds);
}

TEST_F(ApplicationTest, DraggingTheMouseTurnsTheSandboxTube) {
    sandbox::registerScene();
    SceneManager::loadSceneNow(sandbox::kSceneName);
    ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    // Relies on the tube being the first active MeshRenderer the search meets in the scene.
    MeshRenderer* tube = findFirstActive<MeshRenderer>();
    ASSERT_NE(tube, nullptr);
    const glm::vec3 before = tube->transform().up();
    // The mouse arrives as fingers of SDL's mouse touch device; 54 px is a tenth of the width.
    feed(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.5f, 0.8f));
    feed(finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0.6f, 0.8f));
    ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    feed(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0.6f, 0.8f));
    // The angle between the old and new up directions. Rounding can push the dot product of two
    // unit vectors just past 1, where acos gives NaN, hence the clamp.
    const float turned = glm::degrees(std::acos(glm::clamp(glm::dot(before, tube->transform().up()), -1.f, 1.f)));
    // 0.1 of the 540 px width is 54 px, and at 0.3 degrees a pixel that is 16.2 degrees.
    EXPECT_NEAR(turned, 54.f * 0.3f, 0.05f);
    ASSERT_TRUE(Application::runFrame(1.f / 60.f));  // no movement, no turn
    // Measured from the same starting direction, so a turn that carried on after the finger was
    // lifted would show as a larger angle.
    const float after = glm::degrees(std::acos(glm::clamp(glm::dot(before, tube->transform().up()), -1.f, 1.f)));
    EXPECT_NEAR(after, turned, 1e-3f);
}

namespace {

TEST_F(ApplicationTest, TheSandboxBallPicksUpCoinsByTriggerContact) {
    sandbox::registerScene();
    SceneManager::loadSceneNow(sandbox::kSceneName);
    ASSERT_TRUE(Application::runFrame(1.f / 20.f));
    MeshRenderer* tube = findFirstActive<MeshRenderer>();
    ASSERT_NE(tube, nullptr);
    ASSERT_NE(tube->transform().parent(), nullptr);
    // The coins are siblings of the tube, so they are counted among its parent's children.
    Transform& world = *tube->transform().parent();
    // Counts by name and active state, so a coin counts as picked up once it is switched off or
    // gone from the parent.
    const auto coinsLeft = [&world] {
        int active = 0;
        for (Transform* c : world.children())
            if (c->gameObject().name() == "Coin" && c->gameObject().activeInHierarchy()) ++active;
        return active;
    };
    const int before = coinsLeft();
    // Without a coin at the start the comparison at the end could never hold, so the test stops
    // here.
    ASSERT_GT(before, 0);
    // At 20 frames a second the ball covers 0.45 units a step: only swept contacts catch every coin on its lane.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(Application::runFrame(1.f / 20.f));
    EXPECT_LT(coinsLeft(), before);
}

}  // namespace
