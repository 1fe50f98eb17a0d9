#pragma once

#include <atomic>
#include <memory>

namespace engine {

/// Read side of a cancellation request; cheap to copy, never allocates.
class CancellationToken {
public:
    /// A token that is never cancelled.
    CancellationToken() = default;
    /// Whether the source asked for cancellation.
    bool isCancellationRequested() const { return flag && flag->load(std::memory_order_acquire); }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const std::atomic<bool>> f) : flag(std::move(f)) {}
    std::shared_ptr<const std::atomic<bool>> flag;
};

/// Owner side: cancel() ends every task waiting with one of its tokens.
class CancellationSource {
public:
    CancellationSource() : flag(std::make_shared<std::atomic<bool>>(false)) {}
    /// Requests cancellation; waiting tasks end on their next check without
    /// running their remaining steps. Safe from any thread.
    void cancel() { flag->store(true, std::memory_order_release); }
    /// Whether cancel() was called.
    bool isCancellationRequested() const { return flag->load(std::memory_order_acquire); }
    /// A token that follows this source.
    CancellationToken token() const { return CancellationToken(flag); }

private:
    std::shared_ptr<std::atomic<bool>> flag;
};

}  // namespace engine
