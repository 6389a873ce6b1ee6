/*
 * Writes each line to standard error under one process-wide mutex, then passes it to the test
 * observer, if one is set, while that mutex is still held.
 */
#include "platform/Console.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex &consoleMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const QString &)> &consoleObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

} // namespace

void consoleLog(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    // The line is encoded before the lock is taken, so other threads wait only for the write, the
    // flush and the observer call.
    std::lock_guard<std::mutex> lock(consoleMutex());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    if (consoleObserver())
        consoleObserver()(line);
}

void setConsoleObserverForTesting(std::function<void(const QString &)> observer)
{
    std::lock_guard<std::mutex> lock(consoleMutex());
    consoleObserver() = std::move(observer);
}

} // namespace platform
