/*
 * Fills and sizes the Open Graph report cell from one JSON entry. The constructor binds the
 * outlets from the cell's form. fill sets the heading and status icon, the grey advice text and a
 * bulleted list of properties. height makes the row taller for long property lists. fill and
 * height both read "properties" through objectOfTexts, so the row is sized from the same
 * properties it shows.
 */
#include "report/AdvicesOgCellView.h"
#include "ui_AdvicesOgCellView.h"

#include "platform/ImageView.h"
#include "platform/PrintedText.h"
#include "report/CellReading.h"
#include "ui/SharedColors.h"

#include <QLabel>

AdvicesOgCellView::AdvicesOgCellView(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesOgCellView>())
{
    ui->setupUi(this);
    textAdvice = ui->textAdvice;
    propertiesLabel = ui->propertiesLabel;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
}

AdvicesOgCellView::~AdvicesOgCellView() = default;

using namespace cellreading;

namespace {

QString propertyLines(const QJsonObject &properties)
{
    // QJsonObject hands its pairs out ordered by key; that is the order shown.
    QString lines;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        lines += QStringLiteral("\u2022 ") + it.key() + QStringLiteral(": ") + it.value().toString() + u'\n';
    return lines;
}

} // namespace

void AdvicesOgCellView::fill(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesOgCellView *>(view);
    // A view of any other cell type is left untouched.
    if (!cell)
        return;
    setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    setGrayText(cell->textAdvice, textOf(entry, QStringLiteral("advice")));
    // Without a usable properties object, this fill leaves the label's text as it was.
    if (const std::optional<QJsonObject> properties = objectOfTexts(entry.value(QLatin1String("properties"))))
        setGrayText(cell->propertiesLabel, propertyLines(*properties));
}

std::optional<double> AdvicesOgCellView::height(const QJsonObject &entry, double rowHeight)
{
    const std::optional<QJsonObject> properties = objectOfTexts(entry.value(QLatin1String("properties")));
    // For example, five properties with rowHeight 44 give 44 + 10 × 5 = 94. Three or fewer
    // properties fall through to the status check.
    if (properties && properties->size() > 3)
        return rowHeight + 10.0 * properties->size();
    if (textEquals(entry, QStringLiteral("status"), QStringLiteral("error")))
        return 55.0;
    // No height of its own for this entry.
    return std::nullopt;
}
