#include "ui/VerticallyCenteredTextField.h"

#include <QFontMetricsF>
#include <QPainter>

VerticallyCenteredTextField::VerticallyCenteredTextField(QWidget *parent)
    : VerticallyCenteredTextField(QString(), parent)
{
}

VerticallyCenteredTextField::VerticallyCenteredTextField(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QRectF VerticallyCenteredTextField::titleRectForBounds(const QRectF &bounds) const
{
    // The label's own text area: the bounds less its frame, contents margins
    // and margin.
    const QRect whole = rect();
    const QRect inner = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QRectF base = bounds.adjusted(inner.left() - whole.left(), inner.top() - whole.top(),
                                        inner.right() - whole.right(), inner.bottom() - whole.bottom());
    const double textHeight = textSize().height();
    return QRectF(bounds.x() + 3.0, bounds.y() - 1.0 + (bounds.height() - textHeight) / 2, base.width(),
                  base.height());
}

QSizeF VerticallyCenteredTextField::textSize() const
{
    if (text().isEmpty())
        return {};
    return QFontMetricsF(font()).size(0, text());
}

void VerticallyCenteredTextField::paintEvent(QPaintEvent *)
{
    // The background is Qt's to paint before this runs: only with
    // autoFillBackground set, and a transparent colour leaves nothing.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(titleRectForBounds(QRectF(rect())), flags, text());
}
