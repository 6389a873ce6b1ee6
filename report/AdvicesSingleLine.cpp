/*
 * Builds a content cell that shows a heading, a status icon and one line of grey text. The
 * constructor sets up the form and copies its widgets into the outlets. The two static fills
 * differ only in which key of the entry supplies the text. height ignores the entry.
 */
#include "report/AdvicesSingleLine.h"
#include "ui_AdvicesSingleLine.h"

#include "platform/ImageView.h"
#include "platform/PrintedText.h"
#include "report/CellReading.h"
#include "ui/SharedColors.h"

#include <QLabel>

AdvicesSingleLine::AdvicesSingleLine(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesSingleLine>())
{
    ui->setupUi(this);
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    textField = ui->textField;
}

AdvicesSingleLine::~AdvicesSingleLine() = default;

using namespace cellreading;

namespace {

// Heading, icon and the one line of text under key.
void fillSingleLine(platform::TableCellView *view, const QJsonObject &entry, const QString &key)
{
    // The cast fails for a view of any other class, such as the empty cell made for a missing
    // prototype, and that view is left untouched.
    auto *cell = qobject_cast<AdvicesSingleLine *>(view);
    if (!cell)
        return;
    setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    setGrayText(cell->textField, textOf(entry, key));
}

} // namespace

void AdvicesSingleLine::fillOneLine(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    fillSingleLine(view, entry, QStringLiteral("advice"));
}

void AdvicesSingleLine::fillDoctype(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    fillSingleLine(view, entry, QStringLiteral("doctype"));
}

std::optional<double> AdvicesSingleLine::height(const QJsonObject &, double)
{
    // A fixed 55, slightly under the table's default of 60 from AdvicesPrototypes.
    return 55.0;
}
