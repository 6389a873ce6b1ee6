#pragma once

#include "platform/FormDefaults.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace platform {

class ImageView;

// The view of one cell of a TableView. Cell prototypes are subclasses that
// fill their outlets from a Designer form; the two base outlets are the
// common text field and image view (either may be absent).
class TableCellView : public QWidget
{
    Q_OBJECT
public:
    explicit TableCellView(QWidget *parent = nullptr);

    QPointer<QLabel> textField;
    QPointer<ImageView> imageView;

    // The identifier the view was made under (empty for views made by code).
    const QString &identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }

    // The table tells every cell of a row when the row's selection changes:
    // Normal for an unselected row, Emphasized for a selected one.
    enum BackgroundStyle { Normal, Emphasized };
    virtual void setBackgroundStyle(BackgroundStyle style) { m_backgroundStyle = style; }
    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }

    // The table records how a view built from its prototype looks before any
    // row is filled in, and puts the view back to that each time it hands
    // the view out again from its reuse pool: a fill then starts from the
    // form, whatever rows the view showed before. A cell that keeps state of
    // its own beyond its form's views clears it too (calling this first).
    void rememberFormDefaults() { m_formDefaults.remember(this); }
    virtual void prepareForReuse();
    // Puts the view's scroll areas back at their start, as its form shows
    // them, and leaves what they show alone.
    void restoreScrollPlaces() { m_formDefaults.restoreScrollPlaces(); }

    // The bytes the view was last filled from, when its data source named
    // them (empty otherwise): a view handed out again for the same bytes
    // already shows what the fill will write.
    const QByteArray &shownContent() const { return m_shownContent; }
    void setShownContent(QByteArrayView content) { m_shownContent = content.toByteArray(); }

private:
    FormDefaults m_formDefaults;
    QByteArray m_shownContent;
    QString m_identifier;
    BackgroundStyle m_backgroundStyle = Normal;
};

} // namespace platform
