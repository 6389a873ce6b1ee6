/*
 * Records a form's named labels, image views, buttons and scroll areas, and later puts back their
 * visibility, their own font and palette, and their content, and scrolls them back to their start.
 * remember() replaces any earlier record. restore() handles look, then content, then scroll place
 * for each view. restoreScrollPlaces() only scrolls. Views whose pointer has become null are
 * skipped.
 */
#include "platform/FormDefaults.h"

#include "platform/ImageView.h"
#include "platform/TableView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>

namespace platform {

namespace {

// Only a hide made by a call counts, so a view that is hidden only because its form is not yet
// shown records as visible.
bool explicitlyHidden(const QWidget *widget)
{
    // A view not yet shown is hidden too, but only until its parent shows.
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

void FormDefaults::remember(QWidget *form)
{
    m_views.clear();
    // findChildren searches all depths, so views nested inside inner widgets are considered too.
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (recorded(form, widget))
            m_views.push_back(viewOf(widget));
    }
}

void FormDefaults::restore() const
{
    for (const View &view : m_views) {
        if (!view.widget)
            continue;
        restoreLook(view);
        restoreContent(view);
        restoreScrollPlace(view);
    }
}

void FormDefaults::restoreScrollPlaces() const
{
    for (const View &view : m_views) {
        if (view.widget)
            restoreScrollPlace(view);
    }
}

// The form's own views of the kinds a fill writes to. Qt's inner parts carry
// no name or a "qt_" one; an embedded table's cells belong to that table.
bool FormDefaults::recorded(const QWidget *form, const QWidget *widget)
{
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    // Text edits pass this test because QTextEdit is a QAbstractScrollArea.
    if (!qobject_cast<const QLabel *>(widget) && !qobject_cast<const ImageView *>(widget) &&
        !qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const QAbstractScrollArea *>(widget))
        return false;
    // The walk stops at the form, so a table that encloses the form itself excludes nothing.
    for (const QWidget *parent = widget->parentWidget(); parent && parent != form; parent = parent->parentWidget()) {
        if (qobject_cast<const TableView *>(parent))
            return false;
    }
    return true;
}

FormDefaults::View FormDefaults::viewOf(QWidget *widget)
{
    View view;
    view.widget = widget;
    view.hidden = explicitlyHidden(widget);
    // Font and palette are kept only when set on the view itself; otherwise the optional stays
    // empty.
    if (widget->testAttribute(Qt::WA_SetFont))
        view.font = widget->font();
    if (widget->testAttribute(Qt::WA_SetPalette))
        view.palette = widget->palette();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        view.text = label->text();
        view.pixmap = label->pixmap();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        view.text = button->text();
        view.icon = button->icon();
        view.checked = button->isChecked();
    } else if (const auto *edit = qobject_cast<const QTextEdit *>(widget)) {
        // A text edit keeps only its plain text, so restoring it puts back no formatting.
        view.text = edit->toPlainText();
    } else if (const auto *imageView = qobject_cast<const ImageView *>(widget)) {
        view.image = imageView->image();
    }
    return view;
}

void FormDefaults::restoreLook(const View &view)
{
    QWidget *widget = view.widget;
    // setVisible is called only when the explicit state differs, so an unchanged view is left
    // alone.
    if (explicitlyHidden(widget) != view.hidden)
        widget->setVisible(!view.hidden);
    // An empty font or palette (no resolve mask) hands the view back to what
    // its parent gives it.
    if (view.font ? widget->font() != *view.font : widget->testAttribute(Qt::WA_SetFont))
        widget->setFont(view.font.value_or(QFont()));
    if (view.palette ? widget->palette() != *view.palette : widget->testAttribute(Qt::WA_SetPalette))
        widget->setPalette(view.palette.value_or(QPalette()));
}

void FormDefaults::restoreContent(const View &view)
{
    QWidget *widget = view.widget;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Pixmaps and icons are compared by cache key: a copy of the same pixmap counts as
        // unchanged, while an identical but separately made one counts as changed.
        if (label->pixmap().cacheKey() != view.pixmap.cacheKey()) {
            if (view.pixmap.isNull())
                label->clear();
            else
                label->setPixmap(view.pixmap);
        }
        // When the recorded label had text and no pixmap, clear() removed both the pixmap and the
        // text, and the text is put back here.
        if (view.pixmap.isNull() && label->text() != view.text)
            label->setText(view.text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (button->text() != view.text)
            button->setText(view.text);
        if (button->icon().cacheKey() != view.icon.cacheKey())
            button->setIcon(view.icon);
        // The checked state is written only on checkable buttons.
        if (button->isCheckable() && button->isChecked() != view.checked)
            button->setChecked(view.checked);
    } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
        if (edit->toPlainText() != view.text)
            edit->setPlainText(view.text);
    } else if (auto *imageView = qobject_cast<ImageView *>(widget)) {
        const Image &image = imageView->image();
        if (image.icon().cacheKey() != view.image.icon().cacheKey() || image.name() != view.image.name())
            imageView->setImage(view.image);
    }
}

// After the content: a text put back may move its view's scroll place.
void FormDefaults::restoreScrollPlace(const View &view)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(view.widget.data());
    if (!area)
        return;
    // Each bar goes to its minimum, the top or left start, rather than to a recorded position.
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        if (bar->value() != bar->minimum())
            bar->setValue(bar->minimum());
    }
}

} // namespace platform
