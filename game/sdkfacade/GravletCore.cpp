/*
 * Holds one process-wide privacy snapshot behind a mutex. Readers copy it out and writers replace
 * it whole, so no reader sees half an update.
 */
#include "game/sdkfacade/GravletCore.h"

#include <mutex>

namespace {
std::mutex privacyMutex;
Privacy privacyState;
}  // namespace

std::string_view toString(AuthorizationStatus status) {
    switch (status) {
        case AuthorizationStatus::NotDetermined:
            return "NotDetermined";
        case AuthorizationStatus::Restricted:
            return "Restricted";
        case AuthorizationStatus::Denied:
            return "Denied";
        case AuthorizationStatus::Authorized:
            return "Authorized";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "NotDetermined";
}

Privacy GravletCore::GetPrivacy() {
    std::lock_guard lock(privacyMutex);
    return privacyState;
}

void GravletCore::SetPrivacy(const Privacy& privacy) {
    std::lock_guard lock(privacyMutex);
    privacyState = privacy;
}
