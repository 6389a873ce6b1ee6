/*
 * Draws its own text in place of QLabel's. paintEvent asks shownLines for the lines that fit the
 * contents rectangle and paints one per line spacing, aligned as the label is. shownLines lays out
 * at most kLaidOutCharacters with QTextLayout, and the size hints measure only a prefix or one
 * line, so cost stays bounded.
 */
#include "report/ElidedLabel.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// More characters than any line can show; the rest is never laid out.
constexpr int kLaidOutCharacters = 2000;

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    // Preferred width is that of the first 80 characters, bounded whatever the text's length; a
    // narrower layout gets the text elided.
    const int width = metrics.horizontalAdvance(text().left(80));
    return {width + margins.left() + margins.right(), metrics.height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // Zero width lets layouts shrink the label to nothing while keeping the height of one line.
    return {0, fontMetrics().height() + margins.top() + margins.bottom()};
}

bool ElidedLabel::hasHeightForWidth() const
{
    return false;
}

int ElidedLabel::heightForWidth(int) const
{
    return -1;
}

QStringList ElidedLabel::shownLines(int width, int height) const
{
    const QString full = text();
    QString laidOut = full.left(kLaidOutCharacters);
    // Without wrapping, newlines become spaces so everything stays on one line; with wrapping, a
    // LineSeparator forces a break inside QTextLayout's single paragraph.
    laidOut.replace(QLatin1Char('\n'), wordWrap() ? QChar(QChar::LineSeparator) : QChar(QLatin1Char(' ')));
    const QFontMetrics metrics = fontMetrics();
    // For example, a height of 50 with a line spacing of 16 allows 3 lines; a height below one
    // line spacing still gets 1.
    const int maxLines = wordWrap() ? qMax(1, height / metrics.lineSpacing()) : 1;
    const bool cut = full.size() > kLaidOutCharacters;

    QStringList lines;
    QTextLayout layout(laidOut, font());
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Without wrapping, the huge width keeps the text on one line; since maxLines is then 1,
        // the first line already takes the elided rest below.
        line.setLineWidth(wordWrap() ? width : 1e6);
        if (lines.size() == maxLines - 1) {
            // The last line that fits takes the rest of the text, elided.
            QString rest = laidOut.mid(line.textStart()) + (cut ? QStringLiteral("\u2026") : QString());
            // Forced breaks go back to spaces so the last line reads as one run.
            rest.replace(QChar(QChar::LineSeparator), QLatin1Char(' '));
            lines << metrics.elidedText(rest.trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << laidOut.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QStringList lines = shownLines(area.width(), area.height());
    const int lineSpacing = fontMetrics().lineSpacing();
    const int blockHeight = int(lines.size()) * lineSpacing;
    int top = area.top();
    // For example, an area 40 high with two lines of 16 starts drawing 4 below its top.
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - blockHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - blockHeight;
    painter.setPen(palette().color(foregroundRole()));
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        painter.drawText(QRect(area.left(), top, area.width(), lineSpacing), int(horizontal | Qt::AlignVCenter), line);
        top += lineSpacing;
    }
}
