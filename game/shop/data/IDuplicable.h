#pragma once

#include <memory>

namespace Pelkin::Shop {

/// Something that can make an independent copy of itself.
class IDuplicable {
public:
    virtual ~IDuplicable() = default;
    /// A new object equal to this one.
    virtual std::unique_ptr<IDuplicable> Copy() const = 0;
};

}  // namespace Pelkin::Shop
