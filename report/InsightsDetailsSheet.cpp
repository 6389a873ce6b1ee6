#include "report/InsightsDetailsSheet.h"
#include "ui_InsightsDetailsWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/Sheet.h"
#include "report/AdvicesTableHelper.h"
#include "ui/DetailsWindow.h"
#include "ui/ElidedText.h"
#include "ui/SharedColors.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextDocument>

namespace {

// An address longer than this is cut and ends with "…": no real address comes
// near it, while one of megabytes holds the window for seconds as the sheet
// lays it out. A block's title is held to it too.
constexpr qsizetype maxLineCharacters = 2000;
// The text ends with a line "…" once it holds this much: some sixty addresses
// of ordinary length, more than a rule lists. Opening the sheet lays out each
// line in view whole, so a screenful of long addresses costs by its length:
// more would keep the window waiting.
constexpr qsizetype maxTextCharacters = 6000;
// How far a cut address is read on for where the next one starts: beyond any
// address, and quick to search. Past it the block's other addresses are left
// out, so an address of any length costs the same.
constexpr qsizetype maxAddressReach = 100000;

// Adds a line, or, once the text is full, the closing line "…" and answers
// false: nothing more is read, so the blocks cost what is shown of them.
bool appendLine(QString &text, const QString &line)
{
    return ElidedText::appendLine(text, line, maxTextCharacters);
}

// Adds a block's addresses, one a line.
bool appendAddresses(QString &text, QStringView addresses)
{
    for (qsizetype start = 0;;) {
        const QStringView rest = addresses.mid(start);
        const qsizetype end = rest.left(maxAddressReach).indexOf(u'\n');
        if (!appendLine(text, ElidedText::bounded(end < 0 ? rest : rest.left(end), maxLineCharacters)))
            return false;
        if (end < 0)
            return true;
        start += end + 1;
    }
}

} // namespace

DetailsWindow *InsightsDetailsSheet::load(QWidget *window, AdvicesTableHelper &helper)
{
    auto *sheet = new DetailsWindow(window);
    Ui::InsightsDetailsWindow form;
    form.setupUi(sheet);
    sheet->awakeFromNib();
    // A plain text view: it lays out only the lines that come into view, where
    // a rich one lays out every line before the sheet shows.
    form.insightsDetailsText->document()->setDocumentMargin(10);
    sheet->hide();
    helper.insightsDetailsWindow = sheet;
    helper.insightsDetailsText = form.insightsDetailsText;
    QObject::connect(form.closeButton, &QAbstractButton::clicked, &helper, &AdvicesTableHelper::hideInsightsDetails);
    return sheet;
}

QString InsightsDetailsSheet::detailsText(const mobileInsightsEntry &row)
{
    QString text;
    for (const mobileInsightsEntry::Ptr &block : row.urlBlocks) {
        if (!block)
            continue;
        QString title = ElidedText::bounded(block->title, maxLineCharacters);
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!appendLine(text, title) || !appendAddresses(text, block->text))
            return text;
    }
    return text;
}

void InsightsDetailsSheet::show(AdvicesTableHelper &helper, const platform::Notification &notification)
{
    const QVariant value = notification.userInfo.value(QStringLiteral("user_data"));
    if (value.metaType() != QMetaType::fromType<mobileInsightsEntry::Ptr>())
        return;
    const mobileInsightsEntry::Ptr row = value.value<mobileInsightsEntry::Ptr>();
    if (!row)
        return;
    // Built on first use: most launches never show it, and its form would
    // otherwise be built before the main window's first picture.
    if (!helper.insightsDetailsWindow)
        load(platform::sheetParentWindow(), helper);
    if (QPlainTextEdit *view = helper.insightsDetailsText) {
        // The text takes the format of the insertion point: grey in the
        // one layout pass, where formatting it afterwards would lay it all
        // out a second time.
        QTextCharFormat gray;
        gray.setForeground(grayTextColor());
        view->setCurrentCharFormat(gray);
        view->setPlainText(detailsText(*row));
    }
    QWidget *window = platform::mainWindow();
    if (!window || !helper.insightsDetailsWindow)
        return;
    // The helper lives as long as the application; the guard is for tests.
    platform::beginSheet(window, helper.insightsDetailsWindow, [helper = QPointer<AdvicesTableHelper>(&helper)](int) {
        if (helper)
            helper->clearInsightDetailsText();
    });
}

void InsightsDetailsSheet::hide(AdvicesTableHelper &helper)
{
    QWidget *window = platform::mainWindow();
    if (window && helper.insightsDetailsWindow)
        platform::endSheet(window, helper.insightsDetailsWindow);
}

void InsightsDetailsSheet::clearText(AdvicesTableHelper &helper)
{
    if (helper.insightsDetailsText)
        helper.insightsDetailsText->clear();
}
