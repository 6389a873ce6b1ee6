/*
 * Checks how MobileInsightsTableHelper fills a platform TableView with PageSpeed insight rows, and
 * how the details sheet shows a row's URL blocks. InsightTable builds a shown one-column table
 * with the helper as its data source; show() hands it rows and reloads, and view() returns the
 * cell view the table made for a row. The row type picks the cell kind and height, and an entry
 * with URL blocks gets a visible details button. Clicking that button posts
 * show_details_notification with the row, which the main window answers by filling and showing
 * InsightsDetailsSheet.
 */
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/Sheet.h"
#include "platform/TableCellView.h"
#include "platform/TableView.h"
#include "report/AdvicesTableHelper.h"
#include "report/InsightsDetailsSheet.h"
#include "report/InsightsEntryCell.h"
#include "report/InsightsSuperHeaderCell.h"
#include "report/MobileInsightsTableHelper.h"
#include "sites/Utils.h"
#include "support/AppHarness.h"
#include "ui/MainWindow.h"
#include "app/MainInterface.h"
#include "ui/SharedColors.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

using Row = mobileInsightsEntry::Ptr;

namespace {

// Builds a shared entry; the parameters take the type first, while the constructor gets title,
// text, type, icon and blocks in that order.
Row row(const QString &type, const QString &title, const QString &text = {}, const QString &icon = {},
        const QList<Row> &blocks = {})
{
    return std::make_shared<mobileInsightsEntry>(title, text, type, icon, blocks);
}

// A url_block row whose text holds its URLs, one per line in the tests below.
Row block(const QString &title, const QString &urls)
{
    return row(QStringLiteral("url_block"), title, urls);
}

// An insight table as a PageSpeed cell sets it up, on screen.
struct InsightTable {
    InsightTable()
    {
        // One column at width 100 and a 55-pixel row height, the height the tests expect for rows
        // without extra content.
        table.addColumn(QStringLiteral("insight"), 100);
        table.setRowHeight(55);
        // Prototypes are registered before the data source is set and before any reload asks for
        // views.
        MobileInsightsTableHelper::registerPrototypes(&table);
        table.resize(600, 700);
        table.setDataSource(&helper);
        table.show();
        // Grabs, clicks and key presses below need an exposed window; a failure here only warns.
        if (!QTest::qWaitForWindowExposed(&table))
            qWarning("insight table not exposed");
    }
    void show(const QList<Row> &rows)
    {
        helper.setValues(rows);
        // reloadData() makes the table ask the helper again for the rows just set.
        table.reloadData();
    }
    QWidget *view(int row) const { return table.viewAtColumn(0, row); }

    // Declared before the table, so it is destroyed after it and outlives the table's use of it as
    // data source.
    MobileInsightsTableHelper helper;
    platform::TableView table;
};

QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// A copy of each notification's object and user info, kept after the notification is gone.
struct Posted {
    QVariant object;
    QVariantMap userInfo;
};

} // namespace

class TestInsightTables : public QObject
{
    Q_OBJECT

  private slots:
    void superHeader_data();
    void superHeader();
    void headerAndEntryRows();
    void heights_data();
    void heights();
    void rowsAreNeverSelected();
    void detailsButtonPostsTheRow();
    void detailsText_data();
    void detailsText();
    void sheetOnTheMainWindow();
    void noMainWindowNoSheet();
};

void TestInsightTables::superHeader_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("background");

    // 87 is good, 84 medium and 69 bad; the shown text is always the raw score followed by /100.
    QTest::newRow("87 good") << "87" << "87/100" << scoreGoodColor();
    QTest::newRow("84 medium") << "84" << "84/100" << scoreMediumColor();
    QTest::newRow("69 bad") << "69" << "69/100" << scoreBadColor();
    // A leading sign and a number too large for int still count as good; a fraction or an empty
    // score gets the grey colour.
    QTest::newRow("signed") << "+90" << "+90/100" << scoreGoodColor();
    QTest::newRow("beyond int") << "99999999999999999999" << "99999999999999999999/100" << scoreGoodColor();
    QTest::newRow("not whole") << "87.5" << "87.5/100" << grayTextColor();
    QTest::newRow("empty") << "" << "/100" << grayTextColor();
}

void TestInsightTables::superHeader()
{
    QFETCH(QString, score);
    QFETCH(QString, shown);
    QFETCH(QColor, background);
    InsightTable insights;
    insights.show({row("super_header", "Speed", score)});
    auto *cell = qobject_cast<InsightsSuperHeaderCell *>(insights.view(0));
    QVERIFY(cell);
    QCOMPARE(cell->titleText->text(), QStringLiteral("Speed"));
    QCOMPARE(cell->scoreText->text(), shown);
    QCOMPARE(textColor(cell->scoreText), QColor(Qt::white));
    QCOMPARE(cell->scoreText->palette().color(QPalette::Window), background);
    QVERIFY(cell->scoreText->autoFillBackground());
    // What the badge draws: its colour behind white text.
    const QImage badge = cell->scoreText->grab().toImage();
    // A pixel near the corner is background, away from the white digits.
    QCOMPARE(badge.pixel(2, 2), background.rgb());
}

void TestInsightTables::headerAndEntryRows()
{
    InsightTable insights;
    insights.show({row("header", "Should Fix", {}, "insight_error"),
                   row("entry", "Minify CSS", "Your CSS is minified."),
                   row("entry", "Optimize images", "Save 20KiB", {}, {block("• Compress", "a")}),
                   row("header", "3 Passed Rules", {}, "no_such_image")});
    auto *header = qobject_cast<platform::TableCellView *>(insights.view(0));
    QCOMPARE(header->identifier(), QStringLiteral("header"));
    QCOMPARE(header->textField->text(), QStringLiteral("Should Fix"));
    QCOMPARE(textColor(header->textField), QColor(Qt::black));
    // The header's image keeps the icon name it was asked for; an unknown name gives a null image.
    QCOMPARE(header->imageView->image().name(), QStringLiteral("insight_error"));
    QVERIFY(!header->imageView->image().isNull());
    auto *missing = qobject_cast<platform::TableCellView *>(insights.view(3));
    QVERIFY(missing->imageView->image().isNull());

    auto *plain = qobject_cast<InsightsEntryCell *>(insights.view(1));
    auto *withBlocks = qobject_cast<InsightsEntryCell *>(insights.view(2));
    QVERIFY(plain && withBlocks);
    QCOMPARE(plain->titleField->text(), QStringLiteral("Minify CSS"));
    QCOMPARE(textColor(plain->titleField), QColor(Qt::black));
    QCOMPARE(plain->contentField->text(), QStringLiteral("Your CSS is minified."));
    QCOMPARE(textColor(plain->contentField), grayTextColor());
    // Only an entry with URL blocks shows its details button.
    QVERIFY(plain->detailsButton->isHidden());
    QVERIFY(!withBlocks->detailsButton->isHidden());

    // Reused views follow their new rows.
    insights.show({row("entry", "Optimize images", "Save 20KiB", {}, {block("• Compress", "a")}),
                   row("entry", "Minify CSS", "Your CSS is minified.")});
    QVERIFY(!qobject_cast<InsightsEntryCell *>(insights.view(0))->detailsButton->isHidden());
    QVERIFY(qobject_cast<InsightsEntryCell *>(insights.view(1))->detailsButton->isHidden());
}

void TestInsightTables::heights_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("identifier"); // of the view; empty: an empty cell made by code

    // 55 is the table's row height; entries with blocks, url_block rows and any type not matched
    // exactly get 94.
    QTest::newRow("super_header") << "super_header" << 0 << 55.0 << "super_header";
    QTest::newRow("header") << "header" << 0 << 55.0 << "header";
    QTest::newRow("entry with blocks") << "entry" << 2 << 94.0 << "entry";
    QTest::newRow("entry without") << "entry" << 0 << 55.0 << "entry";
    // Types with no prototype get an empty cell made in code, with an empty identifier; matching
    // is case-sensitive, so Entry is not entry.
    QTest::newRow("url_block") << "url_block" << 0 << 94.0 << "";
    QTest::newRow("empty type") << "" << 0 << 94.0 << "";
    QTest::newRow("other case") << "Entry" << 1 << 94.0 << "";
}

void TestInsightTables::heights()
{
    QFETCH(QString, type);
    QFETCH(int, blocks);
    QFETCH(double, height);
    QFETCH(QString, identifier);
    QList<Row> urlBlocks;
    for (int i = 0; i < blocks; ++i)
        urlBlocks << block("• b", "u");
    InsightTable insights;
    insights.show({row(type, "t", "x", {}, urlBlocks)});
    // The helper's height and the row rectangle the table lays out must agree.
    QCOMPARE(insights.helper.heightOfRow(&insights.table, 0), height);
    QCOMPARE(insights.table.rectOfRow(0).height(), int(height));
    auto *view = qobject_cast<platform::TableCellView *>(insights.view(0));
    QVERIFY(view);
    QCOMPARE(view->identifier(), identifier);
}

void TestInsightTables::rowsAreNeverSelected()
{
    InsightTable insights;
    insights.show({row("header", "Should Fix"), row("entry", "Minify CSS", "ok")});
    // Neither a click on the entry row nor the down arrow may select a row.
    QTest::mouseClick(insights.table.viewport(), Qt::LeftButton, {}, insights.table.rectOfRow(1).center());
    QTest::keyClick(&insights.table, Qt::Key_Down);
    QCOMPARE(insights.table.selectedRow(), -1);
}

void TestInsightTables::detailsButtonPostsTheRow()
{
    QList<Posted> posted;
    QObject observer;
    // Collects every show_details_notification into posted.
    platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("show_details_notification"), &observer,
        [&posted](const platform::Notification &n) { posted.append({n.object, n.userInfo}); });

    InsightTable insights;
    const Row rule = row("entry", "Optimize images", "Save 20KiB", {}, {block("• Compress", "a")});
    const Row plain = row("entry", "Minify CSS", "ok");
    insights.show({row("header", "Should Fix"), rule, plain});
    auto *ruleCell = qobject_cast<InsightsEntryCell *>(insights.view(1));
    QTest::mouseClick(ruleCell->detailsButton, Qt::LeftButton);
    QCOMPARE(posted.size(), 1);
    // The sender is the helper itself, and the user info carries only the row under user_data.
    QCOMPARE(posted[0].object.value<QObject *>(), &insights.helper);
    QCOMPARE(posted[0].userInfo.keys(), QStringList{"user_data"});
    QCOMPARE(posted[0].userInfo.value("user_data").value<Row>(), rule); // the row itself, not a copy

    // A row without URL blocks posts nothing, even if its button shows.
    auto *plainCell = qobject_cast<InsightsEntryCell *>(insights.view(2));
    // Forcing the hidden button visible shows that posting depends on the row's blocks, not on the
    // button.
    plainCell->detailsButton->show();
    plainCell->detailsButton->click();
    // Neither does a button outside a table, nor another sender.
    QPushButton loose;
    // showInsightDetails must find the sender's row in the table; a button in no table and a
    // non-button sender find none.
    insights.helper.showInsightDetails(&loose);
    insights.helper.showInsightDetails(&observer);
    QCOMPARE(posted.size(), 1);
}

void TestInsightTables::detailsText_data()
{
    QTest::addColumn<QList<Row>>("blocks");
    QTest::addColumn<QString>("text");

    // Each block gives its title on one line, then its URLs, then a line break.
    QTest::newRow("two blocks") << QList<Row>{block("• Remove JavaScript:", "https://a/1.js\nhttps://a/2.js"),
                                              block("• Optimize CSS:", "https://a/s.css")}
                                << "• Remove JavaScript:\nhttps://a/1.js\nhttps://a/2.js\n• Optimize CSS:\nhttps://a/s.css\n";
    // Every line break in a title becomes a space, the trailing one too, so the title stays on one
    // line.
    QTest::newRow("line breaks in a title") << QList<Row>{block("• one\ntwo\n", "u")} << "• one two \nu\n";
    // An empty title still gives its own empty line.
    QTest::newRow("empty title") << QList<Row>{block("", "u")} << "\nu\n";
    QTest::newRow("no blocks") << QList<Row>{} << "";
}

void TestInsightTables::detailsText()
{
    QFETCH(QList<Row>, blocks);
    QFETCH(QString, text);
    // Only the blocks show; the entry's own title and text do not appear.
    QCOMPARE(InsightsDetailsSheet::detailsText(*row("entry", "r", "s", {}, blocks)), text);
}

// The sheet opens on the real main window with the row's blocks in grey,
// and closing it empties the text.
void TestInsightTables::sheetOnTheMainWindow()
{
    AppHarness harness;
    // The sheet is found by object name among the main window's children.
    const auto findSheet = [&harness] {
        return harness.app().mainWindow()->findChild<QDialog *>(QStringLiteral("InsightsDetailsWindow"));
    };
    auto post = [](const QVariant &userData) {
        // An invalid value leaves user_data out of the notification altogether.
        QVariantMap info;
        if (userData.isValid())
            info.insert(QStringLiteral("user_data"), userData);
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("show_details_notification"), {}, info);
    };

    // Notifications without a row change nothing; the sheet is built on first use.
    post({});
    post(QStringLiteral("not a row"));
    post(QVariant::fromValue(Row()));
    QVERIFY(!findSheet());

    post(QVariant::fromValue(row("entry", "r", "s", {}, {block("• Remove JavaScript:", "https://a/1.js\nhttps://a/2.js"),
                                                         block("• Optimize CSS:", "https://a/s.css")})));
    QDialog *sheet = findSheet();
    QVERIFY(sheet);
    auto *text = sheet->findChild<QPlainTextEdit *>(QStringLiteral("insightsDetailsText"));
    QVERIFY(platform::isSheetShown(sheet));
    QVERIFY(sheet->isVisible());
    // Window-modal and parented to the main window, as a sheet on it.
    QCOMPARE(sheet->parentWidget(), harness.app().mainWindow());
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    QCOMPARE(text->toPlainText(),
             QStringLiteral("• Remove JavaScript:\nhttps://a/1.js\nhttps://a/2.js\n• Optimize CSS:\nhttps://a/s.css\n"));
    // Every text fragment, URLs and titles alike, is drawn in grey.
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().foreground().color(), grayTextColor());
    }

    sheet->findChild<QAbstractButton *>(QStringLiteral("closeButton"))->click();
    QVERIFY(!platform::isSheetShown(sheet));
    QVERIFY(!sheet->isVisible());
    // Closing clears the text, so a later open never shows old blocks.
    QVERIFY(text->toPlainText().isEmpty());

    // Posting again reuses the sheet found above, now holding only the new row's blocks.
    post(QVariant::fromValue(row("entry", "r", "s", {}, {block("• Only this", "https://b")})));
    QCOMPARE(text->toPlainText(), QStringLiteral("• Only this\nhttps://b\n"));
    // Escape ends the sheet like the button.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QVERIFY(!platform::isSheetShown(sheet));
    QVERIFY(text->toPlainText().isEmpty());
}

void TestInsightTables::noMainWindowNoSheet()
{
    AppHarness harness;
    // With the main window hidden, a post still builds and fills the sheet but does not show it.
    harness.app().mainWindow()->hide();
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("show_details_notification"), {},
        {{QStringLiteral("user_data"), QVariant::fromValue(row("entry", "r", "s", {}, {block("• b", "u")}))}});
    auto *sheet = harness.app().mainWindow()->findChild<QDialog *>(QStringLiteral("InsightsDetailsWindow"));
    QVERIFY(sheet);
    auto *text = sheet->findChild<QPlainTextEdit *>(QStringLiteral("insightsDetailsText"));
    QCOMPARE(text->toPlainText(), QStringLiteral("• b\nu\n"));
    QVERIFY(!platform::isSheetShown(sheet));
    QVERIFY(!sheet->isVisible());
}

QTEST_MAIN(TestInsightTables)
#include "tst_insighttables.moc"
