#include "report/AdvicesOptimizationCell.h"
#include "ui_AdvicesOptimizationCell.h"

#include "platform/PrintedText.h"
#include "report/CellReading.h"
#include "ui/SharedColors.h"

#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>

using namespace cellreading;

namespace {

// A list bigger than this is cut short with a last line "…": a label laid
// out with megabytes of text would stall the window, and nobody reads that
// far in a report cell.
constexpr int mostListedLines = 500;
constexpr int longestListedLine = 1000;

const QString successWord = QStringLiteral("success");

// The texts of a list of texts; nothing for any other value.
std::optional<QStringList> textsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        texts << item.toString();
    }
    return texts;
}

// The objects of a list of objects; nothing for any other value.
std::optional<QJsonArray> objectsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &item : list) {
        if (!item.isObject())
            return std::nullopt;
    }
    return list;
}

// Height of a list of n lines; a list of up to two lines fits any row.
std::optional<double> listHeight(qsizetype n)
{
    if (n <= 2)
        return std::nullopt;
    return double(n - 1) * 15.0 + 65.0;
}

} // namespace

AdvicesOptimizationCell::AdvicesOptimizationCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesOptimizationCell>())
{
    ui->setupUi(this);
    adviceLabel = ui->adviceLabel;
    listScrollView = ui->listScrollView;
    listLabel = ui->listLabel;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    // The list lies on the cell's own background, not on a panel of its own.
    listScrollView->viewport()->setAutoFillBackground(false);
    listLabel->setAutoFillBackground(false);
    listLabel->installEventFilter(this);
}

AdvicesOptimizationCell::~AdvicesOptimizationCell() = default;

void AdvicesOptimizationCell::prepareForReuse()
{
    platform::TableCellView::prepareForReuse();
    m_list.clear();
}

QString AdvicesOptimizationCell::listText(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += QStringLiteral("\u2022 ") + item + QLatin1Char('\n');
    return text;
}

AdvicesOptimizationCell *AdvicesOptimizationCell::headed(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesOptimizationCell *>(view);
    if (!cell)
        return nullptr;
    setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    setGrayText(cell->adviceLabel, textOf(entry, QStringLiteral("advice")));
    // Only a passed check shows its list; without a status the reused view
    // keeps its visibility.
    if (entry.contains(QLatin1String("status"))) {
        const bool passed = textEquals(entry, QStringLiteral("status"), successWord);
        if (cell->listLabel)
            cell->listLabel->setVisible(passed);
        if (cell->listScrollView)
            cell->listScrollView->setVisible(passed);
    }
    return cell;
}

void AdvicesOptimizationCell::fill(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = headed(view, entry);
    // A list key that is absent or of another kind leaves the list as it was.
    const std::optional<QString> list = listOf(entry);
    if (cell && list)
        cell->setList(*list);
}

std::optional<QString> AdvicesOptimizationCell::listOf(const QJsonObject &entry)
{
    const QString type = textOf(entry, QStringLiteral("type")).value_or(QString());
    if (type == QLatin1String("sitemap")) {
        const std::optional<QStringList> sitemaps = textsOf(entry.value(QLatin1String("sitemaps")));
        return sitemaps ? std::optional<QString>(listText(*sitemaps)) : std::nullopt;
    }
    if (type == QLatin1String("robots"))
        return textOf(entry, QStringLiteral("file"));
    if (type != QLatin1String("analytics"))
        return std::nullopt;
    const std::optional<QJsonArray> scripts = objectsOf(entry.value(QLatin1String("scripts")));
    if (!scripts)
        return std::nullopt;
    QStringList names;
    // A script without a name is listed with an empty name.
    for (const QJsonValue &script : *scripts) {
        const QJsonValue name = script.toObject().value(QLatin1String("name"));
        names << (name.isUndefined() ? QString() : platform::printedText(name));
    }
    return listText(names);
}

std::optional<double> AdvicesOptimizationCell::height(const QJsonObject &entry, double)
{
    if (entry.contains(QLatin1String("status")) && !textEquals(entry, QStringLiteral("status"), successWord))
        return 55.0;
    if (const std::optional<QJsonArray> scripts = objectsOf(entry.value(QLatin1String("scripts"))))
        if (const std::optional<double> height = listHeight(scripts->size()))
            return height;
    if (const std::optional<QStringList> sitemaps = textsOf(entry.value(QLatin1String("sitemaps"))))
        if (const std::optional<double> height = listHeight(sitemaps->size()))
            return height;
    if (entry.contains(QLatin1String("file")))
        return 80.0;
    return std::nullopt;
}

void AdvicesOptimizationCell::setList(const QString &text)
{
    m_list = text;
    if (listLabel)
        setTextColor(listLabel, grayTextColor());
    showList();
}

bool AdvicesOptimizationCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == listLabel && event->type() == QEvent::Resize)
        showList();
    return platform::TableCellView::eventFilter(watched, event);
}

// Every line of the list cut to the label's width with "…", and at most
// mostListedLines of them.
void AdvicesOptimizationCell::showList()
{
    if (!listLabel)
        return;
    const QFontMetrics metrics = listLabel->fontMetrics();
    const int width = listLabel->width();
    QStringList shown;
    qsizetype start = 0;
    while (start < m_list.size() && shown.size() < mostListedLines) {
        qsizetype end = m_list.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = m_list.size();
        const QString line = m_list.mid(start, qMin(end - start, qsizetype(longestListedLine)));
        shown << metrics.elidedText(line, Qt::ElideRight, width);
        start = end + 1;
    }
    // The list's closing line break is left out: the label would give it an
    // empty line of its own and push even a short list into a scroll bar.
    QString text = shown.join(QLatin1Char('\n'));
    if (start < m_list.size())
        text += QStringLiteral("\n\u2026");
    setText(listLabel, text);
}
