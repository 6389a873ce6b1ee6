#include "platform/Sheet.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

struct SheetState
{
    QPointer<QWidget> parent;
    std::function<void(int)> completion;
    QMetaObject::Connection finishedConnection;
    QMetaObject::Connection destroyedConnection;
};

QHash<const QWidget *, SheetState> &shownSheets()
{
    static QHash<const QWidget *, SheetState> sheets;
    return sheets;
}

void centreOn(QWidget *sheet, QWidget *parent)
{
    sheet->adjustSize();
    const QRect frame = parent->frameGeometry();
    const QPoint topLeft(frame.center().x() - sheet->width() / 2, frame.top() + 24);
    sheet->move(topLeft);
}

// Takes the sheet out of the list before anything else, so a completion that
// begins another sheet, or a second end, finds a consistent state.
void finish(const QWidget *sheet, int response)
{
    auto it = shownSheets().find(sheet);
    if (it == shownSheets().end())
        return;
    SheetState state = std::move(it.value());
    shownSheets().erase(it);
    QObject::disconnect(state.finishedConnection);
    QObject::disconnect(state.destroyedConnection);
    if (state.completion)
        state.completion(response);
}

} // namespace

void beginSheet(QWidget *parent, QWidget *sheet, std::function<void(int)> completion)
{
    if (!sheet || isSheetShown(sheet))
        return;
    SheetState state{parent, std::move(completion), {}, {}};
    if (parent && sheet->parentWidget() != parent)
        sheet->setParent(parent, sheet->windowFlags() | Qt::Dialog);
    sheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (auto *dialog = qobject_cast<QDialog *>(sheet)) {
        // Escape or the window's close button end the sheet like a cancel.
        state.finishedConnection =
            QObject::connect(dialog, &QDialog::finished, dialog, [dialog](int result) { finish(dialog, result); });
    }
    // A sheet destroyed while shown ends without its completion, which may
    // belong to an object that is going away with it.
    state.destroyedConnection = QObject::connect(sheet, &QObject::destroyed, [sheet] { shownSheets().remove(sheet); });
    shownSheets().insert(sheet, std::move(state));
    if (parent)
        centreOn(sheet, parent);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

void endSheet(QWidget *, QWidget *sheet, int response)
{
    if (!sheet || !isSheetShown(sheet))
        return;
    // Hide first: a QDialog's own finished() must not end it a second time.
    QObject::disconnect(shownSheets()[sheet].finishedConnection);
    sheet->hide();
    finish(sheet, response);
}

bool isSheetShown(const QWidget *sheet)
{
    return shownSheets().contains(sheet);
}

namespace {
QPointer<QWidget> &registeredMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

QWidget *mainWindow()
{
    QWidget *window = registeredMainWindow();
    return window && window->isVisible() ? window : nullptr;
}

QWidget *sheetParentWindow()
{
    return registeredMainWindow();
}

void setMainWindow(QWidget *window)
{
    registeredMainWindow() = window;
}

} // namespace platform
