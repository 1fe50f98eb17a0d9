/*
 * Builds a random id from four 32-bit draws of the system's random device.
 */
#include "game/sdkfacade/RandomId.h"

#include <fmt/format.h>

#include <random>

std::string makeRandomId() {
    std::random_device device;
    std::uint64_t high = (std::uint64_t(device()) << 32) | device();
    std::uint64_t low = (std::uint64_t(device()) << 32) | device();
    // Zero padding keeps every group at full width: 0x2a in the second prints as "002a".
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xffff, high & 0xffff,
                       low >> 48, low & 0xffffffffffffULL);
}
