#pragma once

#include "report/StatusLinesTableHelper.h"

// Data source of the tip table in every "speed_tips" cell: one line per tip,
// its advice and whether it passed.
class AdvicesSpeedTipsTableHelper : public StatusLinesTableHelper
{
    Q_OBJECT
  public:
    using StatusLinesTableHelper::StatusLinesTableHelper;
};
