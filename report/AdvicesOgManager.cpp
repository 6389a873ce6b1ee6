/*
 * Process-wide instance; addEntry appends, so entries keep the order they were added in.
 */
#include "report/AdvicesOgManager.h"

AdvicesOgManager &AdvicesOgManager::shared()
{
    static AdvicesOgManager instance;
    return instance;
}

void AdvicesOgManager::addEntry(const QString &property, const QString &value)
{
    m_entries.append(entry(property, value));
}
