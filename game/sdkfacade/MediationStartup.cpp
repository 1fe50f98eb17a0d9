/*
 * Queues network steps until the mediation starts; from then on the stored start info makes
 * AddNetworkStep run a step instead of queueing it.
 */
#include "game/sdkfacade/MediationStartup.h"

#include <optional>
#include <vector>

namespace {
std::vector<MediationStartup::Step>& steps() {
    static std::vector<MediationStartup::Step> list;
    return list;
}
std::optional<MediationStartupInfo> startedWith;
}  // namespace

void MediationStartup::AddNetworkStep(Step step) {
    if (!step) return;
    if (startedWith) {
        step(*startedWith);
        return;
    }
    steps().push_back(std::move(step));
}

void MediationStartup::RunSteps(const MediationStartupInfo& info) {
    // Set before the loop: a step that registers another has it run at once, rather than growing
    // the vector being iterated.
    startedWith = info;
    for (auto& step : steps()) step(info);
}

bool MediationStartup::HasStarted() { return startedWith.has_value(); }

void MediationStartup::Reset() {
    steps().clear();
    startedWith.reset();
}
