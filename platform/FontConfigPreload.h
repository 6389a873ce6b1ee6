#pragma once

#include <thread>

namespace platform {

// Loads the system's font configuration on a thread of its own while the
// main thread builds the windows. Reading every configuration file takes a
// few milliseconds that the first text on screen would otherwise wait for;
// the toolkit later finds the configuration already loaded. Ends with the
// object, after the loading has finished.
class FontConfigPreload
{
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

private:
    std::thread m_thread;
};

} // namespace platform
