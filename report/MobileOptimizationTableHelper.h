#pragma once

#include "report/StatusLinesTableHelper.h"

// Data source of the table in every "mobile_optimization" cell: the three
// mobile checks and whether each passed.
class MobileOptimizationTableHelper : public StatusLinesTableHelper
{
    Q_OBJECT
  public:
    using StatusLinesTableHelper::StatusLinesTableHelper;
};
