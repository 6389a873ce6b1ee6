#pragma once

#include "platform/Image.h"

#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// What a form's views show as the form left them: the texts, pictures,
// icons, button states, fonts, colours and visibility of its labels, image
// views, buttons, text views and scroll areas, the scroll areas at their
// start. A cell view taken again from a table's reuse pool is put back to
// these, so that it shows nothing of the row it showed before.
//
// Only the form's own views count (named, not Qt's inner parts); the cells
// of a table embedded in the form keep their own state, which their table
// resets in turn.
class FormDefaults
{
public:
    // Records the views under form, as they are now.
    void remember(QWidget *form);
    // Puts every recorded view back; a view already as recorded is left alone,
    // so a view that shows its defaults costs a comparison per property.
    void restore() const;
    // Scrolls every recorded scroll area back to its start (top and left),
    // and leaves the rest of what the views show alone.
    void restoreScrollPlaces() const;

private:
    struct View {
        QPointer<QWidget> widget;
        bool hidden = false;
        std::optional<QFont> font;       // nothing: inherited from the parent
        std::optional<QPalette> palette; // nothing: inherited from the parent
        QString text;                    // label, button or text view
        QPixmap pixmap;                  // label
        QIcon icon;                      // button
        bool checked = false;            // button
        Image image;                     // image view
    };

    static bool recorded(const QWidget *form, const QWidget *widget);
    static View viewOf(QWidget *widget);
    static void restoreLook(const View &view);
    static void restoreContent(const View &view);
    static void restoreScrollPlace(const View &view);

    std::vector<View> m_views;
};

} // namespace platform
