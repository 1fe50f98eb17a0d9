#pragma once

#include <string>

namespace engine::detail {

/// The platform's per-user, per-app writable folder, created when missing; empty with `error` set on failure.
std::string platformPrefPath(const char* org, const char* app, std::string& error);

}  // namespace engine::detail
