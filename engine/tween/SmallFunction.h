#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity = 32>
class SmallFunction;

/// A callable stored in place when it fits `Capacity` bytes (a lambda holding a
/// few pointers or numbers, or a std::function), on the heap otherwise. Pooled
/// tweens keep their callbacks in these, so a steady frame does not allocate.
/// Neither copyable nor movable: it lives inside a pooled slot.
template <typename R, typename... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    /// Replaces the stored callable with `f`.
    template <typename F>
    void emplace(F&& f) {
        using D = std::decay_t<F>;
        reset();
        if constexpr (sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(storage)) D(std::forward<F>(f));
            invoker = [](void* p, Args... args) -> R { return (*static_cast<D*>(p))(std::forward<Args>(args)...); };
            destroyer = [](void* p) { static_cast<D*>(p)->~D(); };
        } else {
            ::new (static_cast<void*>(storage)) D*(new D(std::forward<F>(f)));
            invoker = [](void* p, Args... args) -> R { return (**static_cast<D**>(p))(std::forward<Args>(args)...); };
            destroyer = [](void* p) { delete *static_cast<D**>(p); };
        }
    }
    /// Drops the stored callable (its captures are destroyed).
    void reset() {
        if (destroyer) destroyer(storage);
        invoker = nullptr;
        destroyer = nullptr;
    }
    explicit operator bool() const { return invoker != nullptr; }
    /// Calls the stored callable; it must be set.
    R operator()(Args... args) { return invoker(storage, std::forward<Args>(args)...); }

    /// Whether a callable of type F, once emplaced, may be run from a plain
    /// copy of the storage: it is kept in place, trivially copyable and
    /// callable as const (a non-mutable lambda over pointers and numbers, a
    /// function pointer), so the copy does what the original does. (A functor
    /// with a `mutable` data member would defeat that; a setter has no use
    /// for one.)
    template <typename F>
    static constexpr bool runsFromCopy() {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) && std::is_trivially_copyable_v<F> &&
               std::is_invocable_r_v<R, const F&, Args...>;
    }
    static constexpr std::size_t capacity = Capacity;

    using Invoker = R (*)(void*, Args...);
    /// The call behind operator(): given `bytes()`, or a copy of those
    /// `capacity` bytes when the callable runsFromCopy.
    Invoker call() const { return invoker; }
    const void* bytes() const { return storage; }

private:
    // The call pointer first: a small capture then shares its cache line.
    Invoker invoker = nullptr;
    void (*destroyer)(void*) = nullptr;
    alignas(std::max_align_t) unsigned char storage[Capacity];
};

}  // namespace engine
