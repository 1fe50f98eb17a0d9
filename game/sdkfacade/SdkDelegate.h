#pragma once

#include <functional>
#include <memory>
#include <utility>

/// A callable with an identity, so that the very handler given to a Subscribe call can be given to the
/// matching UnSubscribe call, even from inside itself. Copies share the identity; an empty delegate stands
/// for "no handler".
template <typename... Args>
class SdkDelegate {
public:
    /// The empty delegate.
    SdkDelegate() = default;
    /// The empty delegate (callers pass null where they want no callback).
    SdkDelegate(std::nullptr_t) {}
    /// Wraps any callable taking `Args...`; each wrapping is a new identity.
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, SdkDelegate> && std::is_invocable_v<F&, Args...>)
        SdkDelegate(F&& callable)
        : target(std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable))) {}

    /// Calls the wrapped callable; an empty delegate does nothing.
    void operator()(Args... args) const {
        if (target) (*target)(args...);
    }
    /// True when a callable is wrapped.
    explicit operator bool() const { return target != nullptr; }
    /// Same identity: one is a copy of the other.
    bool operator==(const SdkDelegate& other) const { return target == other.target; }

private:
    std::shared_ptr<std::function<void(Args...)>> target;
};
