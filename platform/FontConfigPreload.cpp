/*
 * Runs FcInit on a thread at construction and joins it at destruction.
 */
#include "platform/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontConfigPreload::FontConfigPreload() : m_thread([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload()
{
    m_thread.join();
}

} // namespace platform
