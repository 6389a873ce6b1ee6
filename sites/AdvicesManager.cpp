#include "sites/AdvicesManager.h"

AdvicesManager &AdvicesManager::shared()
{
    // Made on first use and kept until exit; only the main thread touches it.
    static AdvicesManager instance;
    return instance;
}
