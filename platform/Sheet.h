#pragma once

#include <functional>

class QWidget;

namespace platform {

// A sheet is a dialog shown window-modal over its parent window, centred on
// it. The completion runs exactly once, when the sheet ends, with the
// response given to endSheet (0 when the dialog closed itself).
void beginSheet(QWidget *parent, QWidget *sheet, std::function<void(int response)> completion = {});

// Closes the sheet and runs its completion. Ending a sheet that is not shown
// does nothing.
void endSheet(QWidget *parent, QWidget *sheet, int response = 0);

bool isSheetShown(const QWidget *sheet);

// The application's main window, on which the report's detail sheets open:
// the window registered at start-up while it is shown, otherwise none.
QWidget *mainWindow();
// The window registered at start-up, shown or not: the parent of sheets
// built on first use.
QWidget *sheetParentWindow();
void setMainWindow(QWidget *window);

} // namespace platform
