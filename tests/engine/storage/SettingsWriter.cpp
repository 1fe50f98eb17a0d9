// Child of the durability test: stores numbered values until it is killed and, after each set has
// returned, reports the number through the pipe whose descriptor is its only argument.

#include "engine/storage/Settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int ackFd = std::atoi(argv[1]);
    using engine::Settings;
    for (int i = Settings::getInt("count", -1) + 1;; ++i) {
        const std::string n = std::to_string(i);
        Settings::setInt("int." + n, i);
        Settings::setFloat("float." + n, static_cast<float>(i) + 0.25f);
        Settings::setString("text." + n, "value " + n);
        Settings::setInt("count", i);
        ssize_t written;
        do written = ::write(ackFd, &i, sizeof i);
        while (written < 0 && errno == EINTR);
        if (written != sizeof i) return 3;
    }
}
