/*
 * Fills the meta tag check's cell with the heading and status, the tag's text, its length after
 * "Length: ", and the advice, all read from the entry's fields. The cast makes fill return at once
 * for any other view.
 */
#include "report/AdvicesMetaCellView.h"
#include "ui_AdvicesMetaCellView.h"

#include "platform/ImageView.h"
#include "platform/PrintedText.h"
#include "report/CellReading.h"
#include "ui/SharedColors.h"

#include <QLabel>

AdvicesMetaCellView::AdvicesMetaCellView(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesMetaCellView>())
{
    ui->setupUi(this);
    siteText = ui->siteText;
    textLength = ui->textLength;
    textAdvice = ui->textAdvice;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
}

AdvicesMetaCellView::~AdvicesMetaCellView() = default;

using namespace cellreading;

void AdvicesMetaCellView::fill(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesMetaCellView *>(view);
    if (!cell)
        return;
    setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    setGrayText(cell->siteText, textOf(entry, QStringLiteral("text")));
    setText(cell->textLength, printedField(QStringLiteral("Length: "), entry, QStringLiteral("length")));
    setGrayText(cell->textAdvice, textOf(entry, QStringLiteral("advice")));
}

std::optional<double> AdvicesMetaCellView::height(const QJsonObject &entry, double)
{
    // Only the "error" status gets the fixed 80; any other status returns nothing, so this cell
    // sets no height for that row.
    if (textEquals(entry, QStringLiteral("status"), QStringLiteral("error")))
        return 80.0;
    return std::nullopt;
}
