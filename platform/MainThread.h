#pragma once

#include <functional>

namespace platform {

bool isMainThread();

// Runs `fn` on the main thread and returns once it has run. Called on the
// main thread it runs `fn` at once. The main thread must never wait for the
// caller, or both would wait for ever.
void runOnMainSync(const std::function<void()> &fn);

// Queues `fn` to run on the main thread's event loop and returns at once.
void runOnMainAsync(std::function<void()> fn);

} // namespace platform
