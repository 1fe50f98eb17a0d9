#pragma once

#include "game/adtoken/IKivSdk.h"

#include <memory>
#include <string_view>

namespace Pelkin::KIV::Internal {

class KivTokenGenerator;

/// The part of the bridge that is the same on every platform: starting it.
class KivSdkBase : public IKivSdk {
public:
    /// Prefix of the bridge's error lines.
    static constexpr std::string_view TAG = "[KivSdk]";

    /// Marks the bridge initialised (first, so a failing start is not retried), starts the token generator and
    /// applies the stored debug switches. Later calls do nothing. Main thread.
    void Initialize() final;

protected:
    bool _isInitialized = false;

private:
    void ApplyPreferences();
    std::shared_ptr<KivTokenGenerator> generator;  // kept for the life of the bridge
};

}  // namespace Pelkin::KIV::Internal
