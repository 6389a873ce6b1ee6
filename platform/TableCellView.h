#pragma once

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

private:
    QString m_identifier;
    BackgroundStyle m_backgroundStyle = Normal;
};

} // namespace platform
