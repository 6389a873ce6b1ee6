#include "ui/ElidedText.h"

#include <QFontMetrics>
#include <QtMath>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

constexpr QChar Ellipsis(0x2026);
// Lines a label asks room for at most; the rest is elided.
constexpr int MaxHintLines = 10;
// Characters measured for a label's preferred width.
constexpr qsizetype HintChars = 256;
// Line length of a tooltip, in average characters.
constexpr int ToolTipLineChars = 80;
// Characters read before and after a cut to find a grapheme's end: far more
// than any written grapheme holds.
constexpr qsizetype GraphemeReach = 64;

// More characters than a line this wide can show: no character that takes
// room is narrower than half a pixel.
qsizetype charsFor(int width)
{
    return qsizetype(qMax(width, 0)) * 2 + 64;
}

// U+009C separates the variants of a text for QFontMetrics::elidedText, so
// it must not reach it; every kind of line break breaks a line as "\n" does.
QString displayable(QString text)
{
    text.replace(QChar(0x9c), QChar(QChar::ReplacementCharacter));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar breaker : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(breaker, QLatin1Char('\n'));
    return text;
}

// The lines of a text; empty lines at its end show nothing and are dropped.
QStringList paragraphsOf(const QString &text)
{
    QStringList paragraphs = displayable(text).split(QLatin1Char('\n'));
    while (paragraphs.size() > 1 && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

QString withoutTrailingSpace(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

int lineSpacing(const QFontMetrics &metrics)
{
    return qMax(metrics.lineSpacing(), metrics.height());
}

// The height of n lines, without the leading below the last one.
int linesHeight(const QFontMetrics &metrics, int n)
{
    return n <= 0 ? metrics.height() : (n - 1) * lineSpacing(metrics) + metrics.height();
}

// Lines of paragraph wrapped to width, at word boundaries where there are
// any; at most maxLines of them. `end` gets where the last one ends.
QStringList wrappedLines(const QString &paragraph, const QFont &font, int width, int maxLines, qsizetype *end)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    *end = 0;
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(width, 1));
        lines << withoutTrailingSpace(paragraph.mid(line.textStart(), line.textLength()));
        *end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return lines;
}

// The width a line of text needs, rounded up: elidedText cuts a text that is
// a fraction of a pixel wider, and the line breaker also wants room for the
// overhang of the last glyph.
int lineWidth(const QString &line, const QFont &font, bool wrap)
{
    if (!wrap)
        return qCeil(QFontMetricsF(font).horizontalAdvance(line));
    QTextLayout layout(line, font);
    layout.beginLayout();
    QTextLine single = layout.createLine();
    layout.endLayout();
    return single.isValid() ? qCeil(single.naturalTextWidth()) : 0;
}

} // namespace

qsizetype ElidedText::cutPosition(QStringView text, qsizetype maxLength)
{
    if (maxLength >= text.size())
        return text.size();
    if (maxLength <= 0)
        return 0;
    const qsizetype from = qMax<qsizetype>(0, maxLength - GraphemeReach);
    const QStringView near = text.mid(from, qMin(text.size(), maxLength + GraphemeReach) - from);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, near);
    graphemes.setPosition(maxLength - from);
    if (graphemes.isAtBoundary())
        return maxLength;
    const qsizetype previous = graphemes.toPreviousBoundary();
    // The start of the stretch read counts as a boundary without being one.
    if (previous > 0 || (previous == 0 && from == 0))
        return from + previous;
    return text.at(maxLength - 1).isHighSurrogate() ? maxLength - 1 : maxLength;
}

QString ElidedText::head(const QString &text, qsizetype maxLength)
{
    return text.left(cutPosition(text, maxLength));
}

QString ElidedText::bounded(const QString &text, qsizetype maxLength)
{
    // A text that is kept whole stays shared.
    return text.size() <= maxLength ? text : bounded(QStringView(text), maxLength);
}

QString ElidedText::bounded(QStringView text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text.toString();
    return text.left(cutPosition(text, maxLength)).toString() + Ellipsis;
}

bool ElidedText::appendLine(QString &text, const QString &line, qsizetype maxLength)
{
    if (text.size() >= maxLength) {
        text += Ellipsis + QLatin1Char('\n');
        return false;
    }
    text += line + QLatin1Char('\n');
    return true;
}

QString ElidedText::toolTip(const QString &text, const QFont &font)
{
    const bool cut = text.size() > MaxToolTipLength;
    const QString shown = displayable(head(text, MaxToolTipLength));
    const int width = QFontMetrics(font).averageCharWidth() * ToolTipLineChars;
    QStringList lines;
    for (const QString &paragraph : shown.split(QLatin1Char('\n'))) {
        qsizetype end = 0;
        const QStringList wrapped = wrappedLines(paragraph, font, width, int(paragraph.size()) + 1, &end);
        lines << (wrapped.isEmpty() ? QStringList{QString()} : wrapped);
    }
    if (cut)
        lines.last() += Ellipsis;
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    // Written as rich text so that the tooltip never reads the service's
    // text as markup: every character of it is escaped.
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>"))
           + QStringLiteral("</p>");
}

ElidedText::ElidedText(const QString &text, const QFont &font, const QSize &area, bool wrap)
{
    const QFontMetrics metrics(font);
    const int width = area.width();
    // A line that does not fit whole is not shown at all: a line cut through
    // its middle reads as a rendering fault.
    if (area.height() < metrics.height()) {
        m_elided = !text.isEmpty();
        return;
    }
    const int maxLines = (area.height() - metrics.height()) / lineSpacing(metrics) + 1;
    // A label holds a bounded text; one given more is shown as if bounded.
    const QStringList paragraphs = paragraphsOf(head(text, MaxLength));
    bool more = text.size() > MaxLength;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (m_lines.size() == maxLines) {
            more = true;
            break;
        }
        const QString &paragraph = paragraphs.at(i);
        if (!wrap || paragraph.isEmpty()) {
            m_lines << paragraph;
            continue;
        }
        // Only what the lines left can show is laid out.
        const int linesLeft = maxLines - int(m_lines.size());
        const QString shown = head(paragraph, linesLeft * charsFor(width));
        qsizetype end = 0;
        m_lines << wrappedLines(shown, font, width, linesLeft, &end);
        if (end < paragraph.size() && !withoutTrailingSpace(paragraph.mid(end)).isEmpty())
            more = true;
    }
    // Each line fits the width; the last one shown ends with "…" when
    // anything is left out.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QString &line = m_lines[i];
        const bool last = i == m_lines.size() - 1;
        const QString start = head(line, charsFor(width));
        if (start.size() == line.size() && !(last && more)) {
            const QString fitted = metrics.elidedText(line, Qt::ElideRight, width);
            m_elided = m_elided || fitted != line;
            line = fitted;
            continue;
        }
        m_elided = true;
        // elidedText keeps the "…" added here when the line fits with it, and
        // otherwise cuts the line before it and adds its own.
        line = metrics.elidedText(withoutTrailingSpace(start) + Ellipsis, Qt::ElideRight, width);
    }
    m_elided = m_elided || more;
}

QSize ElidedText::naturalSize(const QString &text, const QFont &font, bool wrap, int width)
{
    const QFontMetrics metrics(font);
    const QStringList paragraphs = paragraphsOf(text.left(MaxLength)).mid(0, MaxHintLines);
    int natural = 0;
    for (const QString &paragraph : paragraphs)
        natural = qMax(natural, lineWidth(paragraph.left(HintChars), font, wrap));
    if (!wrap)
        return {natural, linesHeight(metrics, int(paragraphs.size()))};
    if (width < 0)
        width = qMin(natural, metrics.averageCharWidth() * ToolTipLineChars);
    const int tallest = linesHeight(metrics, MaxHintLines);
    const ElidedText layout(text, font, QSize(width, tallest), true);
    return {width, linesHeight(metrics, int(layout.lines().size()))};
}

int ElidedText::longestWordWidth(const QString &text, const QFont &font)
{
    int widest = 0;
    for (const QString &paragraph : paragraphsOf(text.left(MaxLength)).mid(0, MaxHintLines)) {
        for (const QString &word : paragraph.left(HintChars).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = qMax(widest, lineWidth(word, font, true));
    }
    return widest;
}
