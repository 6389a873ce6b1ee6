/*
 * Holds the process-wide heading-tag rows in a function-local static, built on the first call of
 * shared().
 */
#include "report/AdvicesHeadingsManager.h"

AdvicesHeadingsManager::AdvicesHeadingsManager()
    : m_entries{{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"), QStringLiteral("H4"),
                 QStringLiteral("H5"), QStringLiteral("H6")}}
{
}

AdvicesHeadingsManager &AdvicesHeadingsManager::shared()
{
    static AdvicesHeadingsManager instance;
    return instance;
}
