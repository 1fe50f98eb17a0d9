#pragma once

// The coroutine library under its standard names. The browser build's C++ library (emscripten's libc++ of clang
// 14) keeps it as <experimental/coroutine>, which its compiler accepts for C++20 coroutines once the names are
// found in std as well.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
