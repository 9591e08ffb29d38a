#pragma once
// The C++20 coroutine library's types, as engine::coro::*. The browser build's
// libc++ (Emscripten 3.1.6, LLVM 14) has no <coroutine> yet, only
// <experimental/coroutine>, whose std::experimental names clang 14 takes for C++20
// coroutines; every other build uses std's own.
//
//   Transfer, TransferTo(next), ReturnToResumer()
//     what an await_suspend returns to run `next` now, or to go back to whoever
//     resumed the coroutine. Symmetric transfer (returning the next coroutine's
//     handle) compiles to a tail call, which WebAssembly has only as an extension
//     that many phones' browsers lack; there `next` is resumed from inside
//     await_suspend instead: the same order of events, with a stack as deep as the
//     routines' nesting. await_suspend must not touch the awaiting coroutine after
//     TransferTo: it may have ended by then.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

namespace engine::coro {
#if defined(__wasm__) && !defined(__wasm_tail_call__)
using Transfer = void;
inline void TransferTo(coroutine_handle<> next) {
  next.resume();
}
inline void ReturnToResumer() {}
#else
using Transfer = coroutine_handle<>;
inline Transfer TransferTo(coroutine_handle<> next) {
  return next;
}
inline Transfer ReturnToResumer() {
  return noop_coroutine();
}
#endif
}  // namespace engine::coro
