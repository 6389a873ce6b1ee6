/*
 * A one-line table cell that shows either elided text or an icon, never both at once: setCellText
 * and showIcon swap which of the two is visible. addColumn pairs a table column with a prototype
 * that makes this cell with the same alignment and margin. columnPosition maps a column identifier
 * back to its index, which callers use to look up the cell's data.
 */
#include "report/OneLineCellView.h"

#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "report/CellReading.h"
#include "ui/ElidedLabel.h"
#include "ui/ElidedText.h"
#include "ui/SharedColors.h"

#include <QGuiApplication>
#include <QHBoxLayout>

namespace {

// No column is wide enough to show more; holding a longer text would only
// cost time.
constexpr int maxShownCharacters = 1000;

} // namespace

OneLineCellView::OneLineCellView(Qt::Alignment alignment, int sideMargin, QWidget *parent)
    : platform::TableCellView(parent)
{
    auto *layout = new QHBoxLayout(this);
    // Only left and right margins are set, because the label's alignment centres the text
    // vertically.
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    auto *label = new ElidedLabel(this);
    label->setObjectName(QStringLiteral("textField"));
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The column's width decides, never the text's.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(label);
    textField = label;
    imageView = new platform::ImageView(this);
    imageView->setObjectName(QStringLiteral("imageView"));
    // The icon stays hidden until showIcon is called, so a new cell shows its text.
    imageView->setFixedSize(iconSize, iconSize);
    imageView->hide();
    layout->addWidget(imageView, 0, Qt::AlignCenter);
}

void OneLineCellView::setCellText(const QString &text, bool header)
{
    QFont font = QGuiApplication::font();
    font.setBold(header);
    textField->setFont(font);
    cellreading::setTextColor(textField, header ? QColor(Qt::black) : grayTextColor());
    // ElidedText::head cuts the text to at most maxShownCharacters, and the label then elides it
    // further to the column's width.
    cellreading::setText(textField, ElidedText::head(text, maxShownCharacters));
    imageView->hide();
    textField->show();
}

void OneLineCellView::showIcon(const QString &imageName)
{
    textField->hide();
    imageView->setImage(platform::imageNamed(imageName));
    imageView->show();
}

void OneLineCellView::addColumn(platform::TableView *table, const QString &identifier, int width,
                                Qt::Alignment alignment, int sideMargin)
{
    table->addColumn(identifier, width);
    // Capturing by value lets every cell made later for this column share these settings.
    table->registerPrototype(identifier, [alignment, sideMargin] { return new OneLineCellView(alignment, sideMargin); });
}

int OneLineCellView::columnPosition(const platform::TableView *table, const QString &identifier)
{
    const QList<platform::TableColumn> &columns = table->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).identifier == identifier)
            return i;
    }
    return -1;
}
