#pragma once

#include <QtGlobal>

// The process's peak resident set (VmHWM), in KiB; 0 when it cannot be read.
qint64 peakRssKiB();
