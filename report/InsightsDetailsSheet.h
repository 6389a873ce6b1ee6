#pragma once

#include "report/mobileInsightsEntry.h"

#include <QString>

class AdvicesTableHelper;
class DetailsWindow;
class QWidget;

namespace platform {
struct Notification;
}

// The insight details sheet: the URL blocks of one PageSpeed rule, shown on
// the main window when the rule's details button is clicked.
class InsightsDetailsSheet
{
  public:
    // Makes the sheet from its form (a child of window, hidden) and connects
    // it to the helper's outlets and its closing action.
    static DetailsWindow *load(QWidget *window, AdvicesTableHelper &helper);

    // Each block's title on one line (line breaks become blanks), then its
    // URLs, then a line break. A line longer than any address is cut, and so
    // is the text once it holds thousands of them, each cut ending in "…".
    static QString detailsText(const mobileInsightsEntry &row);

    // The row carried under "user_data" fills the text and the sheet opens
    // on the main window, the sheet being built first if it has not been;
    // other notifications change nothing.
    static void show(AdvicesTableHelper &helper, const platform::Notification &notification);
    static void hide(AdvicesTableHelper &helper);
    static void clearText(AdvicesTableHelper &helper);
};
