# Cross-build for arm64 Linux with Debian's aarch64 cross compiler and the arm64 multiarch development
# packages (scripts/cross-arm64 installs both). Programs run under qemu-user, also when CTest runs the tests and
# when GoogleTest lists them after a build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch: arm64 libraries and their CMake and pkg-config files sit in /usr/lib/aarch64-linux-gnu, beside the
# host's; headers in /usr/include are shared.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the arm64 packages")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 CACHE FILEPATH "runs arm64 programs on the build machine")
# Build tools (javac for the JNI tests' classes) are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
