/*
 * Each cell holds a label and an image view as children, one visible at a time. setCellText stores
 * the capped text and elides it to the label's width. Each resize re-places the children and
 * elides again. The static helpers set up a table and register a factory per column that builds
 * these cells.
 */
#include "report/EmbeddedTableCellView.h"

#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "report/CellReading.h"
#include "report/WheelPassThrough.h"
#include "ui/SharedColors.h"

#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>

namespace {

constexpr int horizontalPadding = 4;
// No column is wide enough to show more; eliding a longer text would only
// cost time.
constexpr int maxShownCharacters = 1000;

} // namespace

EmbeddedTableCellView::EmbeddedTableCellView(Qt::Alignment alignment, QWidget *parent)
    : platform::TableCellView(parent)
{
    textField = new QLabel(this);
    textField->setObjectName(QStringLiteral("textField"));
    textField->setTextFormat(Qt::PlainText);
    // Vertical centring keeps the single line in the middle of the row.
    textField->setAlignment(alignment | Qt::AlignVCenter);
    imageView = new platform::ImageView(this);
    imageView->setObjectName(QStringLiteral("imageView"));
    // Starts hidden, so a new cell shows text until showIcon is called.
    imageView->hide();
}

void EmbeddedTableCellView::setCellText(const QString &text, bool header)
{
    QFont font = QGuiApplication::font();
    font.setBold(header);
    textField->setFont(font);
    cellreading::setTextColor(textField, header ? QColor(Qt::black) : grayTextColor());
    // Capping the stored text bounds the work of each later elide, one per resize.
    m_fullText = text.left(maxShownCharacters);
    elide();
}

void EmbeddedTableCellView::showText()
{
    imageView->hide();
    textField->show();
}

void EmbeddedTableCellView::showIcon(const QString &imageName)
{
    textField->hide();
    imageView->setImage(platform::imageNamed(imageName));
    imageView->show();
}

void EmbeddedTableCellView::resizeEvent(QResizeEvent *)
{
    placeChildren();
    elide();
}

void EmbeddedTableCellView::placeChildren()
{
    // The label is inset 4 on each side; a cell 60 wide leaves 52 for text.
    textField->setGeometry(rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0));
    // The icon is centred: in a cell 100 by 20 it sits at (42, 2).
    imageView->setGeometry((width() - iconSize) / 2, (height() - iconSize) / 2, iconSize, iconSize);
}

void EmbeddedTableCellView::elide()
{
    const QFontMetrics metrics(textField->font());
    // Eliding starts from the stored text, not the label's, so text cut at a narrower width comes
    // back when the column widens.
    textField->setText(metrics.elidedText(m_fullText, Qt::ElideRight, std::max(0, textField->width())));
}

void EmbeddedTableCellView::setUpTable(platform::TableView *table, double rowHeight)
{
    table->setFrameShape(QFrame::NoFrame);
    table->setRowHeight(rowHeight);
    // No row can be selected, so there is nothing for the keyboard to do.
    table->setFocusPolicy(Qt::NoFocus);
    WheelPassThrough::install(table);
}

void EmbeddedTableCellView::addColumn(platform::TableView *table, const QString &identifier, int width,
                                      Qt::Alignment alignment)
{
    table->addColumn(identifier, width);
    // The lambda keeps its own copy of the alignment, so every cell made for the column shares it.
    table->registerPrototype(identifier, [alignment] { return new EmbeddedTableCellView(alignment); });
}
