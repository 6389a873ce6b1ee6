#pragma once

#include <QString>
#include <functional>

namespace platform {

// One line on standard error per message, whole even when several threads
// write at once.
void consoleLog(const QString &line);

// Tests watch the console: the observer sees every line (on the thread that
// wrote it) as well. Pass an empty function to stop.
void setConsoleObserverForTesting(std::function<void(const QString &)> observer);

} // namespace platform
