/*
 * Fills one cell layout for four kinds of report entry: image count, text ratio, URL length and
 * W3C validation. Each static fill function casts the given view to this cell and returns at once
 * for any other view. All but the text ratio go through headed, which sets the heading and status
 * icon first. Each then writes two lines of text into the count and advice labels. Every row of
 * these kinds is a fixed 85 tall.
 */
#include "report/AdvicesImagesCell.h"
#include "ui_AdvicesImagesCell.h"

#include "platform/ImageView.h"
#include "platform/PrintedText.h"
#include "report/CellReading.h"
#include "ui/SharedColors.h"

#include <QLabel>

#include <QFont>
#include <QGuiApplication>
#include <cmath>

AdvicesImagesCell::AdvicesImagesCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesImagesCell>())
{
    // setupUi creates the form's widgets as children of this cell; the guarded outlets below point
    // at them, and the fill functions test each outlet before use.
    ui->setupUi(this);
    countLabel = ui->countLabel;
    adviceLabel = ui->adviceLabel;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
}

AdvicesImagesCell::~AdvicesImagesCell() = default;

using namespace cellreading;

namespace {

// Example: 2.7 gives "We found 2 images…", 1.4 gives "one image", and 0.6 truncates to 0 and gives
// the not-found text. The 'f' format with no decimals prints large counts as plain digits, never
// in exponent form.
QString imageCountText(double total)
{
    // The integer part of the count; kept as a double so that no count, however
    // large, overflows an integer type.
    const double count = std::trunc(total);
    if (count == 0)
        return QStringLiteral("We did not find any images on this web page.");
    const QString found =
        count == 1 ? QStringLiteral("one image") : QString::number(count, 'f', 0) + QStringLiteral(" images");
    return QStringLiteral("We found ") + found + QStringLiteral("  on this web page.");
}

// The ratio's status may carry a comparison word ("less_than error"); the
// icon is named after the status word alone.
QString ratioStatusWord(const QJsonValue &status)
{
    QString word = platform::printedText(status);
    word.remove(QStringLiteral("less_than"));
    word.remove(QStringLiteral("more_than"));
    // Example: "less_than error" loses the comparison word and leaves " error"; trimming gives
    // "error", so the image "status_error" is used.
    return word.trimmed();
}

} // namespace

void AdvicesImagesCell::fillImages(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = headed(view, entry);
    if (!cell)
        return;
    const QJsonValue total = entry.value(QLatin1String("total"));
    // A missing or non-numeric total leaves the count label as it was, but the advice is still
    // written.
    if (total.isDouble())
        setGrayText(cell->countLabel, imageCountText(total.toDouble()));
    setGrayText(cell->adviceLabel, textOf(entry, QStringLiteral("advice")));
}

void AdvicesImagesCell::fillTextRatio(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    // Not headed: the status may carry a comparison word, so the icon is chosen here from the
    // stripped word rather than by the shared title-and-status helper.
    auto *cell = qobject_cast<AdvicesImagesCell *>(view);
    if (!cell)
        return;
    setText(cell->sectionHeading, textOf(entry, QStringLiteral("title")));
    if (entry.contains(QLatin1String("status")) && cell->sectionIcon) {
        const QString word = ratioStatusWord(entry.value(QLatin1String("status")));
        cell->sectionIcon->setImage(platform::imageNamed(QStringLiteral("status_") + word));
    }
    setGrayText(cell->countLabel,
                printedField(QStringLiteral("Ratio: "), entry, QStringLiteral("value"), QStringLiteral("%")));
    setGrayText(cell->adviceLabel, textOf(entry, QStringLiteral("advice")));
}

void AdvicesImagesCell::fillUsabilityUrl(AdvicesTableHelper &, platform::TableCellView *view,
                                         const QJsonObject &entry)
{
    // The heading is filled before the data check, so an entry without a "data" object still shows
    // its title and status.
    auto *cell = headed(view, entry);
    const std::optional<QJsonObject> url = objectOf(entry, QStringLiteral("data"));
    if (!cell || !url)
        return;
    const std::optional<QString> length =
        printedField(QStringLiteral("Length: "), *url, QStringLiteral("length"));
    if (length && cell->countLabel) {
        setText(cell->countLabel, *length);
        // Unlike the other kinds, the length is written with setText rather than setGrayText, in
        // the application font made bold at 13 points; the font changes only when a length is
        // present.
        QFont bold = QGuiApplication::font();
        bold.setBold(true);
        bold.setPointSize(13);
        cell->countLabel->setFont(bold);
    }
    setGrayText(cell->adviceLabel, textOf(*url, QStringLiteral("domain")));
}

void AdvicesImagesCell::fillW3c(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = headed(view, entry);
    const std::optional<QJsonObject> counts = objectOf(entry, QStringLiteral("data"));
    if (!cell || !counts)
        return;
    setGrayText(cell->countLabel,
                printedField(QStringLiteral("Errors: "), *counts, QStringLiteral("errors")));
    setGrayText(cell->adviceLabel,
                printedField(QStringLiteral("Warnings: "), *counts, QStringLiteral("warnings")));
}

std::optional<double> AdvicesImagesCell::height(const QJsonObject &, double)
{
    return 85.0;
}

AdvicesImagesCell *AdvicesImagesCell::headed(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesImagesCell *>(view);
    if (cell)
        setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    return cell;
}
