#include "report/AdvicesKeyCloudCell.h"
#include "ui_AdvicesKeyCloudCell.h"

#include "platform/ImageView.h"
#include "report/CellReading.h"
#include "report/WheelPassThrough.h"
#include "ui/ElidedText.h"
#include "ui/SharedColors.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

namespace {

// A keyword longer than this cannot show on the row's line anyway, and one
// unbroken word of megabytes would hold the window for minutes while the
// text view lays it out.
constexpr qsizetype maxKeywordCharacters = 200;
// The cloud ends with "…" once it holds this much text: more than the row
// ever shows, still quick to lay out.
constexpr qsizetype maxCloudCharacters = 20000;

const QChar ellipsis(0x2026);

// A cut keyword, "…" included, is no longer than the limit.
QString boundedKeyword(const QString &keyword)
{
    return keyword.size() <= maxKeywordCharacters ? keyword
                                                  : ElidedText::bounded(keyword, maxKeywordCharacters - 1);
}

QTextCharFormat cloudFormat(int pixelSize)
{
    // Sizes are in the same unit as the row heights, so the largest
    // keyword fits the row as it was meant to.
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(grayTextColor());
    return format;
}

} // namespace

AdvicesKeyCloudCell::AdvicesKeyCloudCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesKeyCloudCell>())
{
    ui->setupUi(this);
    textView = ui->textView;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    // The cloud sits on the row's own background, flush with the heading.
    textView->viewport()->setAutoFillBackground(false);
    textView->document()->setDocumentMargin(0);
    WheelPassThrough::install(textView);
}

AdvicesKeyCloudCell::~AdvicesKeyCloudCell() = default;

void AdvicesKeyCloudCell::fill(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesKeyCloudCell *>(view);
    if (!cell)
        return;
    cellreading::setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    if (!cell->textView)
        return;
    writeCloud(cell->textView->document(), entry.value(QLatin1String("keywords")));
    // The cloud is written through a cursor of its own, which leaves the
    // view's cursor at the end: a text view shown for the first time
    // scrolls to its cursor, and would open on the cloud's last line.
    cell->textView->moveCursor(QTextCursor::Start);
    cell->textView->verticalScrollBar()->setValue(0);
}

std::optional<double> AdvicesKeyCloudCell::height(const QJsonObject &, double)
{
    return 55.0;
}

int AdvicesKeyCloudCell::fontSizeOfGrade(double grade)
{
    // Compared as a double: a grade far outside any integer range still
    // takes the largest or smallest size.
    const double step = std::trunc(grade);
    if (step >= 5)
        return 25;
    if (step >= 4)
        return 20;
    if (step >= 3)
        return 18;
    if (step >= 2)
        return 15;
    return 13;
}

bool AdvicesKeyCloudCell::writeCloud(QTextDocument *document, const QJsonValue &keywords)
{
    if (!keywords.isObject())
        return false;
    const QJsonObject cloud = keywords.toObject();
    // One keyword without a numeric grade spoils the whole cloud.
    for (auto it = cloud.begin(); it != cloud.end(); ++it) {
        if (!it.value().isObject() || !it.value().toObject().value(QLatin1String("grade")).isDouble())
            return false;
    }
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    qsizetype written = 0;
    for (auto it = cloud.begin(); it != cloud.end(); ++it) {
        if (written >= maxCloudCharacters) {
            cursor.insertText(QString(ellipsis), cloudFormat(fontSizeOfGrade(1)));
            break;
        }
        const QString word = boundedKeyword(it.key()) + QLatin1Char(' ');
        const double grade = it.value().toObject().value(QLatin1String("grade")).toDouble();
        cursor.insertText(word, cloudFormat(fontSizeOfGrade(grade)));
        written += word.size();
    }
    cursor.endEditBlock();
    return true;
}
