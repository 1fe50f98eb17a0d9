#pragma once

#include <memory>
#include <utility>

namespace Pelkin::KIV::Internal {

/// A value that one thread replaces while others read it, without a lock of the records: readers get the
/// whole old or the whole new value. Null means "not set".
template <typename T>
class KivShared {
public:
    KivShared() = default;
    /// Starts with `value`.
    explicit KivShared(T value) : value(std::make_shared<const T>(std::move(value))) {}

    /// The current value, or null when none was set. Safe from any thread.
    std::shared_ptr<const T> Load() const { return std::atomic_load(&value); }
    /// Replaces the value. Safe from any thread.
    void Store(T next) { std::atomic_store(&value, std::make_shared<const T>(std::move(next))); }
    /// Removes the value.
    void Reset() { std::atomic_store(&value, std::shared_ptr<const T>()); }

private:
    std::shared_ptr<const T> value;
};

}  // namespace Pelkin::KIV::Internal
