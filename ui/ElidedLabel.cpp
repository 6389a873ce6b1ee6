/*
 * Draws a label's text as the whole lines that ElidedText fits into the label's text rectangle,
 * and shows a wrapped tooltip when part of the text is left out. ElidedLabel does this in its own
 * paint and event handlers. setPlainText gives any other QLabel an ElidedTextPainter event filter,
 * so it paints and shows tooltips the same way. Size hints go through ElidedText, which measures
 * only a bounded part of the text. A width change on a wrapped label calls updateGeometry, so its
 * preferred height follows the new width.
 */
#include "ui/ElidedLabel.h"

#include "ui/ElidedText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QToolTip>

namespace {

// Object name of a label's painter child; setPlainText looks for it so that a label gets at most
// one filter.
const char *const PainterName = "elidedTextPainter";

// Where a label draws its text: QLabel's own rectangle (contents, margin and
// indent on the aligned side).
QRect textArea(const QLabel *label)
{
    QRect area = label->contentsRect();
    const int margin = label->margin();
    area.adjust(margin, margin, -margin, -margin);
    int indent = label->indent();
    // A negative indent asks for QLabel's default: half an 'x' when the label has a frame,
    // otherwise none.
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    // Leading and trailing alignment resolve to left or right here, so in right-to-left layouts
    // the indent moves to the aligned side.
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (align & Qt::AlignLeft)
        area.setLeft(area.left() + indent);
    if (align & Qt::AlignRight)
        area.setRight(area.right() - indent);
    if (align & Qt::AlignTop)
        area.setTop(area.top() + indent);
    if (align & Qt::AlignBottom)
        area.setBottom(area.bottom() - indent);
    return area;
}

// What a label's frame, margin and indent add around its text.
QSize textAreaExtra(const QLabel *label)
{
    const QRect area = textArea(label);
    // A 200x30 label whose text area is 190x22 gives an extra of 10x8.
    return {label->width() - area.width(), label->height() - area.height()};
}

ElidedText layoutOf(const QLabel *label)
{
    return ElidedText(label->text(), label->font(), textArea(label).size(), label->wordWrap());
}

void paintText(QLabel *label, QPainter &painter)
{
    const QRect area = textArea(label);
    const ElidedText layout(label->text(), label->font(), area.size(), label->wordWrap());
    const QFontMetrics metrics(label->font());
    const int spacing = qMax(metrics.lineSpacing(), metrics.height());
    // The block counts n-1 spacings plus one line height, so there is no leading under the last
    // line: 3 lines at spacing 18 and height 16 take 2*18+16 = 52.
    const int block = int(layout.lines().size() - 1) * spacing + metrics.height();
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int top = area.top() + (area.height() - block) / 2;
    if (align & Qt::AlignTop)
        top = area.top();
    else if (align & Qt::AlignBottom)
        top = area.bottom() + 1 - block;
    // Vertical placement is worked out above, so each line rectangle gets only the horizontal
    // bits, aligned to its top.
    const int horizontal = int(align & Qt::AlignHorizontal_Mask);
    for (const QString &line : layout.lines()) {
        const QRect lineRect(area.left(), top, area.width(), metrics.height());
        label->style()->drawItemText(&painter, lineRect, horizontal | Qt::AlignTop, label->palette(),
                                     label->isEnabled(), line, label->foregroundRole());
        top += spacing;
    }
}

// Shows more of an elided text on hovering; true when the event is dealt with.
bool showToolTip(QLabel *label, QEvent *event)
{
    const ElidedText layout = layoutOf(label);
    if (!layout.isElided())
        return false;
    // Callers pass only QEvent::ToolTip events, which Qt delivers as QHelpEvent.
    const auto *help = static_cast<QHelpEvent *>(event);
    QToolTip::showText(help->globalPos(), ElidedText::toolTip(label->text(), QToolTip::font()), label);
    return true;
}

// Paints a plain QLabel's text as ElidedLabel does.
class ElidedTextPainter : public QObject
{
public:
    // As a child of the label, the painter is deleted together with it.
    explicit ElidedTextPainter(QLabel *label) : QObject(label) { setObjectName(QLatin1String(PainterName)); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        // It acts only for the label it was created for.
        if (!label || label != parent())
            return false;
        if (event->type() == QEvent::ToolTip)
            return showToolTip(label, event);
        // When the text is empty, painting is left to QLabel.
        if (event->type() != QEvent::Paint || label->text().isEmpty())
            return false;
        QPainter painter(label);
        paintText(label, painter);
        return true;
    }
};

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setPlainText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(ElidedText::bounded(text));
    // ElidedLabel paints elided on its own, so only plain labels that lack a painter get one.
    if (!qobject_cast<ElidedLabel *>(label)
        && !label->findChild<QObject *>(QLatin1String(PainterName), Qt::FindDirectChildrenOnly))
        label->installEventFilter(new ElidedTextPainter(label));
}

QStringList ElidedLabel::shownLines(const QLabel *label)
{
    return layoutOf(label).lines();
}

QString ElidedLabel::toolTipFor(const QLabel *label)
{
    if (layoutOf(label).isElided())
        return ElidedText::toolTip(label->text(), QToolTip::font());
    return label->toolTip();
}

QSize ElidedLabel::sizeHint() const
{
    const QSize extra = textAreaExtra(this);
    QSize natural = ElidedText::naturalSize(text(), font(), wordWrap());
    // A wrapped label that is wider than its margins takes the height its current width needs;
    // otherwise naturalSize's height is kept.
    if (wordWrap() && width() > extra.width())
        natural.setHeight(heightForWidth(width()) - extra.height());
    return natural + extra;
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a dozen characters, or for the whole text when it is shorter:
    // a short text is never elided to make room for others. A wrapped text
    // needs its longest word, unless that word is a long run of characters
    // (which breaks anywhere).
    int width = qMin(ElidedText::naturalSize(text(), font(), false).width(), fontMetrics().averageCharWidth() * 12);
    if (wordWrap())
        width = qMin(ElidedText::longestWordWidth(text(), font()), fontMetrics().averageCharWidth() * 20);
    return QSize(width, fontMetrics().height()) + textAreaExtra(this);
}

int ElidedLabel::heightForWidth(int width) const
{
    // QLabel's own answer would lay the whole text out.
    if (!wordWrap())
        return QWidget::heightForWidth(width);
    const QSize extra = textAreaExtra(this);
    return ElidedText::naturalSize(text(), font(), true, width - extra.width()).height() + extra.height();
}

bool ElidedLabel::event(QEvent *event)
{
    // When nothing is elided, QLabel handles the event and shows the label's own tooltip.
    if (event->type() == QEvent::ToolTip && showToolTip(this, event))
        return true;
    return QLabel::event(event);
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Only the width changes a wrapped label's height, so a change in height alone is ignored.
    if (wordWrap() && event->size().width() != event->oldSize().width())
        updateGeometry();
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // This replaces QLabel's painting: the frame first, then the fitted lines.
    drawFrame(&painter);
    paintText(this, painter);
}
