#pragma once

#include "EngineTest.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

/// A component that writes "<object>.<Hook>" to a shared journal for each
/// hook, and can run a test's action inside any hook.
struct Journal {
    std::vector<std::string> lines;
    std::string text() const {
        std::string all;
        for (const auto& line : lines) all += (all.empty() ? "" : " ") + line;
        return all;
    }
};

class Recorder : public engine::Component {
public:
    explicit Recorder(Journal& journal) : journal(journal) {}
    std::function<void()> onUpdate;
    std::function<void()> onAwake;
    std::function<void()> onStart;
    std::function<void()> onDestroyed;

protected:
    void note(const char* hook) { journal.lines.push_back(gameObject().name() + "." + hook); }
    void Awake() override {
        note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { note("OnEnable"); }
    void Start() override {
        note("Start");
        if (onStart) onStart();
    }
    void Update() override {
        note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override {
        note("OnDestroy");
        if (onDestroyed) onDestroyed();
    }

private:
    Journal& journal;
};

/// Engine test with a journal that outlives the engine's shutdown, so the
/// OnDestroy lines of the teardown have somewhere to go.
class JournalTest : public EngineTest {
protected:
    Journal j;
};
