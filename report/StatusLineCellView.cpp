#include "report/StatusLineCellView.h"

#include "platform/ImageView.h"
#include "report/CellReading.h"
#include "ui/ElidedLabel.h"
#include "ui/ElidedText.h"

#include <QHBoxLayout>

namespace {

// More than a line of any window can show; holding more only costs time
// when the service sends a huge text.
constexpr int longestShownLine = 1000;

// The text as one line of bounded length.
QString oneLine(const QString &text)
{
    QString line = ElidedText::head(text, longestShownLine);
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

StatusLineCellView::StatusLineCellView(QWidget *parent) : platform::TableCellView(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 8, 0);
    layout->setSpacing(8);
    imageView = new platform::ImageView(this);
    imageView->setObjectName(QStringLiteral("imageView"));
    imageView->setFixedSize(16, 16);
    textField = new ElidedLabel(this);
    textField->setObjectName(QStringLiteral("textField"));
    textField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(imageView);
    layout->addWidget(textField, 1);
}

void StatusLineCellView::setLine(const QString &text)
{
    cellreading::setGrayText(textField, oneLine(text));
}
