#include "report/HeadingsSheet.h"
#include "ui_HeadingsSheet.h"

#include "platform/Sheet.h"
#include "platform/Whitespace.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "sites/AdvicesManager.h"
#include "ui/DetailsWindow.h"
#include "ui/ElidedText.h"
#include "ui/SharedColors.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A heading longer than this is cut and ends with "…": more than any page's
// heading, while one unbroken heading of megabytes would hold the window for
// minutes as the sheet lays it out.
constexpr qsizetype maxHeadingCharacters = 1000;
// The list ends with a line "…" once it holds this much text: hundreds of
// headings, still quick to lay out.
constexpr qsizetype maxListCharacters = 50000;

// "headings" as tag -> its texts, or nothing unless every value is an array
// of texts.
std::optional<std::vector<std::pair<QString, QStringList>>> headingTexts(const QJsonObject &entry)
{
    const QJsonValue headings = entry.value(QLatin1String("headings"));
    if (!headings.isObject())
        return std::nullopt;
    const QJsonObject object = headings.toObject();
    std::vector<std::pair<QString, QStringList>> result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            return std::nullopt;
        QStringList texts;
        for (const QJsonValue &text : it.value().toArray()) {
            if (!text.isString())
                return std::nullopt;
            texts << text.toString();
        }
        result.emplace_back(it.key(), texts);
    }
    return result;
}

bool listsHeadings(const QJsonObject &entry)
{
    const QJsonValue total = entry.value(QLatin1String("total_headings"));
    return total.isDouble() && std::trunc(total.toDouble()) >= 1;
}

} // namespace

QDialog *HeadingsSheet::build(QWidget *parent, AdvicesTableHelper &helper)
{
    auto *window = new DetailsWindow(parent);
    Ui::HeadingsSheet form;
    form.setupUi(window);
    window->awakeFromNib();
    window->hide();
    helper.textWindow = window;
    helper.textWindowContent = form.textWindowContent;
    QObject::connect(form.hideHeadersButton, &QPushButton::clicked, &helper,
                     &AdvicesTableHelper::hideIndividualHeaders);
    return window;
}

QString HeadingsSheet::headersText(const QJsonArray &entries)
{
    return headersText(int(entries.size()), [&entries](int index) { return entries.at(index); });
}

QString HeadingsSheet::headersText(int count, const cellreading::EntryAt &entryAt)
{
    const std::optional<QJsonObject> entry = cellreading::onlyEntryOfType(count, entryAt, QStringLiteral("headings"));
    if (!entry || !listsHeadings(*entry))
        return {};
    auto headings = headingTexts(*entry);
    if (!headings)
        return {};
    std::sort(headings->begin(), headings->end(),
              [](const auto &a, const auto &b) { return headingTagAscending(a.first, b.first); });
    QString text;
    for (const auto &[tag, texts] : *headings) {
        for (const QString &heading : texts) {
            const QString shown = platform::trimWhitespaceAndNewlines(heading);
            const QString line = QStringLiteral("\u2022 [") + ElidedText::bounded(tag.toUpper(), maxHeadingCharacters) +
                                 QStringLiteral("] ") + ElidedText::bounded(shown, maxHeadingCharacters);
            if (!ElidedText::appendLine(text, line, maxListCharacters))
                return text;
        }
    }
    return text;
}

bool HeadingsSheet::isHeadingsEntry(const QJsonValue &entry)
{
    return cellreading::textEquals(entry.toObject(), QStringLiteral("type"), QStringLiteral("headings"));
}

bool HeadingsSheet::headingTagAscending(const QString &a, const QString &b)
{
    // UTF-16 code units, independent of the locale: byte order for ASCII.
    return a < b;
}

void HeadingsSheet::show(AdvicesTableHelper &helper)
{
    // Built on first use: its text view would otherwise be laid out before
    // the main window's first picture, for a sheet most launches never show.
    if (!helper.textWindow)
        build(platform::mainWindow(), helper);
    if (QTextEdit *content = helper.textWindowContent) {
        QPalette palette = content->palette();
        palette.setColor(QPalette::Text, grayTextColor());
        content->setPalette(palette);
        const AdvicesManager &advices = AdvicesManager::shared();
        content->setPlainText(headersText(advices.count(), [&advices](int index) { return advices.entry(index); }));
    }
    if (QWidget *window = platform::mainWindow()) {
        QPointer<AdvicesTableHelper> owner(&helper);
        platform::beginSheet(window, helper.textWindow, [owner](int) {
            if (owner)
                clearHeadersText(*owner);
        });
    }
}

void HeadingsSheet::hide(AdvicesTableHelper &helper)
{
    if (QWidget *window = platform::mainWindow())
        platform::endSheet(window, helper.textWindow);
}

void HeadingsSheet::clearHeadersText(AdvicesTableHelper &helper)
{
    if (helper.textWindowContent)
        helper.textWindowContent->clear();
}
