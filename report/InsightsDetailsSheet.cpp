#include "report/InsightsDetailsSheet.h"
#include "ui_InsightsDetailsWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/Sheet.h"
#include "report/AdvicesTableHelper.h"
#include "ui/DetailsWindow.h"
#include "ui/SharedColors.h"

#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

DetailsWindow *InsightsDetailsSheet::load(QWidget *window, AdvicesTableHelper &helper)
{
    auto *sheet = new DetailsWindow(window);
    Ui::InsightsDetailsWindow form;
    form.setupUi(sheet);
    sheet->awakeFromNib();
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
        QString title = block->title;
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += title + QLatin1Char('\n') + block->text + QLatin1Char('\n');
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
    if (QTextEdit *view = helper.insightsDetailsText) {
        view->setPlainText(detailsText(*row));
        QTextCharFormat gray;
        gray.setForeground(grayTextColor());
        QTextCursor all(view->document());
        all.select(QTextCursor::Document);
        all.setCharFormat(gray);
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
