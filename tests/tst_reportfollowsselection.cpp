#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/ManagedObject.h"
#include "platform/TableRowView.h"
#include "platform/TableView.h"
#include "sites/HostsController.h"
#include "sites/HostsManager.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

// A report that names its site, so the screen tells whose report it shows.
QString reportOf(const QString &domain)
{
    return QStringLiteral(R"({"status":"SUCCESS","data":{"score":87,"domain":"%1","advices":[]}})").arg(domain);
}

// The service answers each site with its own report.
void answerEachSiteWithItsReport(AppHarness &harness)
{
    harness.service().setHandler([](const FakeService::Request &request) {
        const QString domain = FakeService::formFields(request.body).value(QStringLiteral("domain"));
        return FakeService::Reply{200, reportOf(domain).toUtf8()};
    });
}

// A stored answer of the site with a section and the one entry given.
QString reportWith(const QString &domain, const QJsonObject &entry)
{
    const QJsonObject data{{"score", 87},
                           {"domain", domain},
                           {"advices", QJsonArray{QJsonObject{{"type", "section"}, {"title", "Lists"}}, entry}}};
    const QJsonObject answer{{"status", "SUCCESS"}, {"data", data}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

QJsonObject speedTips(int count)
{
    QJsonArray tips;
    for (int i = 0; i < count; ++i)
        tips.append(QJsonObject{{"title", QStringLiteral("Tip %1").arg(i)}, {"advice", "Advice"}, {"status", "error"}});
    return {{"type", "speed_tips"}, {"title", "Speed tips"}, {"status", "error"}, {"tips", tips}};
}

QJsonObject pageSpeedRules(const QString &platform, int count)
{
    QJsonArray rules;
    for (int i = 0; i < count; ++i)
        rules.append(QJsonObject{{"name", QStringLiteral("Rule %1").arg(i)}, {"summary", "Summary"}});
    const QJsonObject results{{"speed", 41}, {"details", QJsonObject{{"speed", QJsonObject{{"warning", rules}}}}}};
    return {{"type", "pagespeed_insights"}, {"title", "PageSpeed"}, {"pagespeed_insights", QJsonObject{{platform, results}}}};
}

QJsonObject keywordCloud(int count)
{
    QJsonObject keywords;
    for (int i = 0; i < count; ++i)
        keywords.insert(QStringLiteral("keyword%1").arg(i), QJsonObject{{"grade", 5}});
    return {{"type", "seo_keywords_cloud"}, {"title", "Keywords"}, {"keywords", keywords}};
}

QJsonObject consistencyKeywords(int count)
{
    QJsonObject matrix;
    for (int i = 0; i < count; ++i)
        matrix.insert(QStringLiteral("keyword%1").arg(i),
                      QJsonObject{{"count", i}, {"title", 1}, {"keywords", 0}, {"description", 1}, {"headings", 0}});
    return {{"type", "seo_keywords_consistency"}, {"title", "Consistency"}, {"keywords_matrix", matrix}};
}

QJsonObject deprecatedTags(int count)
{
    QJsonObject tags;
    for (int i = 0; i < count; ++i)
        tags.insert(QStringLiteral("tag%1").arg(i), 1);
    return {{"type", "document_deprecated"}, {"title", "Deprecated"}, {"status", "error"}, {"tags", tags}};
}

// Brings the page of a tab view that holds the widget to the front, so that
// the widget is laid out and can scroll.
void showTabOf(QWidget *cell, QWidget *widget)
{
    for (auto *tabs : cell->findChildren<QTabWidget *>()) {
        for (int index = 0; index < tabs->count(); ++index) {
            if (tabs->widget(index)->isAncestorOf(widget))
                tabs->setCurrentIndex(index);
        }
    }
}

QJsonObject mobileChecks()
{
    return {{"type", "mobile_optimization"},
            {"title", "Mobile"},
            {"status", "error"},
            {"advice", QJsonObject{{"apple_icon", "success"}, {"meta_viewport_tag", "error"}, {"flash", "success"}}}};
}

QJsonObject linksWithAnchors()
{
    QJsonArray anchors;
    for (const char *title : {"Shop", "Blog"})
        anchors.append(QJsonObject{{"title", title}, {"type", "internal"}, {"juice", "passing"}});
    return {{"type", "in_page_links"}, {"title", "Links"}, {"anchors", anchors}};
}

// The entry without the key, or with that key holding the value given.
QJsonObject without(QJsonObject entry, const QString &key, const QJsonValue &instead = QJsonValue::Undefined)
{
    entry.remove(key);
    if (!instead.isUndefined())
        entry.insert(key, instead);
    return entry;
}

} // namespace

// The report area shows the selected site's report, or the no-data box, and
// never the report of another site: after an unreadable answer, after undo
// and redo; and a newly shown report starts at its top, the lists in its
// cells too.
class TstReportFollowsSelection : public QObject
{
    Q_OBJECT

private slots:
    void unreadableAnswerHidesPreviousReport_data();
    void unreadableAnswerHidesPreviousReport();
    void undoAndRedoFollowTheList_data();
    void undoAndRedoFollowTheList();
    void newReportStartsAtTop_data();
    void newReportStartsAtTop();
    void embeddedListsStartAtTheirTop_data();
    void embeddedListsStartAtTheirTop();
    void listsShowNothingOfAnotherSite_data();
    void listsShowNothingOfAnotherSite();

private:
    static void act(AppHarness &harness, const QString &action);
};

void TstReportFollowsSelection::unreadableAnswerHidesPreviousReport_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("empty data") << QByteArray(R"({"status":"SUCCESS","data":{}})");
    QTest::newRow("advices an object") << QByteArray(R"({"status":"SUCCESS","data":{"score":40,"advices":{}}})");
    QTest::newRow("no advices") << QByteArray(R"({"status":"SUCCESS","data":{"score":40}})");
}

void TstReportFollowsSelection::unreadableAnswerHidesPreviousReport()
{
    QFETCH(QByteArray, answer);
    AppHarness harness;
    harness.service().answerAll(200, answer);
    harness.addSite(QStringLiteral("a.test"), reportOf(QStringLiteral("a.test")));
    harness.addSite(QStringLiteral("b.test"));
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    QVERIFY(harness.form().noDataBox->isHidden());

    harness.selectRow(1);
    QVERIFY(harness.waitForAnalysisEnd(2));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), QStringLiteral("Unable to read site data.\nPlease contact us for more details."));
    QVERIFY(!harness.form().noDataBox->isHidden());
    box->buttons().constFirst()->click();
    QTest::qWait(50);
    QVERIFY(!harness.form().noDataBox->isHidden());
    QVERIFY(harness.form().reportScoreIndicator->isHidden());
    QCOMPARE(harness.form().domainsTable->selectedRow(), 1);
}

// Runs one of the user's actions and waits until the analysis it starts,
// if any, has ended.
void TstReportFollowsSelection::act(AppHarness &harness, const QString &action)
{
    harness.clearConsole();
    if (action.startsWith(QLatin1String("add "))) {
        QVERIFY(harness.saveInDomainSheet(action.mid(4)));
        QVERIFY(harness.waitForAnalysisEnd());
        return;
    }
    if (action == QLatin1String("delete")) {
        AppHarness::clickLater(QStringLiteral("OK"));
        harness.controller().deleteDomain();
    } else {
        (action == QLatin1String("undo") ? harness.form().actionUndo : harness.form().actionRedo)->trigger();
    }
    if (harness.form().domainsTable->selectedRow() >= 0)
        QVERIFY(harness.waitForAnalysisEnd(1, 3000));
    else
        QTest::qWait(100);
}

void TstReportFollowsSelection::undoAndRedoFollowTheList_data()
{
    QTest::addColumn<QStringList>("sites"); // each stored with its report
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("row");      // selected at the end
    QTest::addColumn<QString>("shown"); // whose report shows; none: the no-data box
    const QStringList abc{"a.test", "b.test", "c.test"};
    QTest::newRow("undo of a delete") << abc << 1 << QStringList{"delete", "undo"} << abc << 1 << "b.test";
    QTest::newRow("redo of a delete") << abc << 1 << QStringList{"delete", "undo", "redo"}
                                      << QStringList{"a.test", "c.test"} << 1 << "c.test";
    QTest::newRow("undo of a delete of the last row")
        << abc << 2 << QStringList{"delete", "undo"} << abc << -1 << QString();
    QTest::newRow("undo of an add") << QStringList{"a.test"} << 0 << QStringList{"add b.test", "undo"}
                                    << QStringList{"a.test"} << -1 << QString();
    QTest::newRow("redo of an add") << QStringList{"a.test"} << 0 << QStringList{"add b.test", "undo", "redo"}
                                    << QStringList{"a.test", "b.test"} << -1 << QString();
    QTest::newRow("undo of an add sorted first") << QStringList{"b.test"} << 0 << QStringList{"add a.test", "undo"}
                                                 << QStringList{"b.test"} << 0 << "b.test";
    QTest::newRow("undo of the first add") << QStringList{} << -1 << QStringList{"add a.test", "undo"}
                                           << QStringList{} << -1 << QString();
}

// Undo and redo take back the user's adds and deletes, never a stored
// answer, and the report then follows the list as after a delete.
void TstReportFollowsSelection::undoAndRedoFollowTheList()
{
    QFETCH(QStringList, sites);
    QFETCH(int, selected);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, listed);
    QFETCH(int, row);
    QFETCH(QString, shown);
    AppHarness harness;
    answerEachSiteWithItsReport(harness);
    for (const QString &site : sites)
        harness.addSite(site, reportOf(site));
    if (selected >= 0) {
        harness.selectRow(selected);
        QVERIFY(harness.waitForAnalysisEnd());
    }
    for (const QString &action : actions) {
        act(harness, action);
        if (QTest::currentTestFailed())
            return;
    }

    QStringList domains;
    for (platform::ManagedObject *site : HostsManager::shared().getEntries())
        domains << site->value(QStringLiteral("domain")).value_or(QString());
    QCOMPARE(domains, listed);
    // Every site that is back kept its answer.
    for (const QString &site : listed)
        QCOMPARE(harness.storedAnswer(site), reportOf(site));
    QCOMPARE(harness.form().domainsTable->selectedRow(), row);
    QCOMPARE(harness.form().noDataBox->isHidden(), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(harness.form().reportDomainName->text(), shown);
    else
        QVERIFY(harness.form().reportScoreIndicator->isHidden());
    QCOMPARE(harness.form().noDomainBox->isHidden(), !listed.isEmpty());
}

void TstReportFollowsSelection::newReportStartsAtTop_data()
{
    QTest::addColumn<bool>("otherSite");
    QTest::newRow("another site") << true;
    QTest::newRow("the same site analysed again") << false;
}

// The report of another site opens at its top; a fresh report of the site
// on screen keeps the reader's place.
void TstReportFollowsSelection::newReportStartsAtTop()
{
    QFETCH(bool, otherSite);
    AppHarness harness;
    QVERIFY(harness.showFixtureReport(QSize(1280, 800), {QStringLiteral("other.test")}));
    platform::TableView *report = harness.form().advicesTable;
    QScrollBar *bar = report->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();

    harness.clearConsole();
    if (otherSite)
        harness.selectRow(HostsManager::shared().getEntryByName(QStringLiteral("other.test")));
    else
        QTest::mouseClick(harness.form().updateButton, Qt::LeftButton);
    QVERIFY(harness.waitForAnalysisEnd());
    if (!otherSite) {
        QCOMPARE(bar->value(), place);
        return;
    }
    QCOMPARE(bar->value(), 0);
    // The first row is built and placed at the top of the view.
    QVERIFY(report->viewAtColumn(ReportTableFixture::contentColumn, 0));
    QCOMPARE(report->rowViewAtRow(0)->y(), 0);
}

void TstReportFollowsSelection::embeddedListsStartAtTheirTop_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QString>("list"); // the scroll area in the entry's cell
    QTest::addColumn<bool>("sideways");
    QTest::addColumn<bool>("sameEntry"); // the other site's entry: the same bytes, or others

    const struct {
        const char *name;
        QJsonObject entry;
        const char *list;
        bool sideways;
    } lists[] = {
        {"speed tips", speedTips(200), "tipsScrollView", false},
        {"PageSpeed mobile", pageSpeedRules("mobile", 60), "mobileSpeedScrollView", false},
        {"PageSpeed desktop", pageSpeedRules("desktop", 60), "desktopSpeedScrollView", false},
        {"keyword cloud", keywordCloud(400), "textView", false},
        {"consistency sideways", consistencyKeywords(3), "keywordsTable", true},
        {"deprecated tags", deprecatedTags(60), "tagsTable", false},
    };
    for (const auto &list : lists) {
        for (const bool same : {true, false}) {
            QTest::addRow("%s, %s", list.name, same ? "same entry" : "other entry")
                << list.entry << QString::fromLatin1(list.list) << list.sideways << same;
        }
    }
}

// A list scrolled in one site's report opens at its top in another site's,
// whether its cell is handed over as it was (the same entry) or filled anew.
void TstReportFollowsSelection::embeddedListsStartAtTheirTop()
{
    QFETCH(QJsonObject, entry);
    QFETCH(QString, list);
    QFETCH(bool, sideways);
    QFETCH(bool, sameEntry);
    AppHarness harness;
    // The smallest window, where the consistency table's columns run past its cell.
    harness.app().mainWindow()->resize(harness.app().mainWindow()->minimumSize());
    QJsonObject otherEntry = entry;
    if (!sameEntry)
        otherEntry.insert("title", "Another title");
    harness.addSite(QStringLiteral("a.test"), reportWith(QStringLiteral("a.test"), entry));
    harness.addSite(QStringLiteral("b.test"), reportWith(QStringLiteral("b.test"), otherEntry));
    const auto scrollBarOfList = [&]() -> QScrollBar * {
        const int row = harness.scrollReportTo(entry.value("type").toString());
        auto *cell = harness.form().advicesTable->viewAtColumn(ReportTableFixture::contentColumn, row);
        auto *area = cell ? cell->findChild<QAbstractScrollArea *>(list) : nullptr;
        if (!area)
            return nullptr;
        showTabOf(cell, area);
        QCoreApplication::processEvents();
        return sideways ? area->horizontalScrollBar() : area->verticalScrollBar();
    };

    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    QScrollBar *bar = scrollBarOfList();
    QVERIFY(bar);
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    QVERIFY(bar->value() > 0);

    harness.selectRow(1);
    QVERIFY(harness.waitForAnalysisEnd(2));
    QCOMPARE(harness.form().reportDomainName->text(), QStringLiteral("b.test"));
    bar = scrollBarOfList();
    QVERIFY(bar);
    QCOMPARE(bar->value(), 0);
}

void TstReportFollowsSelection::listsShowNothingOfAnotherSite_data()
{
    QTest::addColumn<QJsonObject>("entry");      // a.test's, which fills the list
    QTest::addColumn<QJsonObject>("otherEntry"); // b.test's, of the same kind, without a usable list
    QTest::addColumn<QString>("list");           // a table in the entry's cell, or on the sheet its button opens
    QTest::addColumn<QString>("opener");         // the cell's button that opens the sheet, if any
    QTest::addColumn<QStringList>("shown");      // the table's rows in b.test's report

    const QStringList noRows;
    const QString tagsHeader = QStringLiteral("Deprecated Tag|Occurences");
    const QString keywordsHeader = QStringLiteral("Keyword|Content|Title|Keywords|Description|Headings");
    const QString anchorsHeader = QStringLiteral("Anchor|Type|Juice");
    QTest::newRow("speed tips without tips")
        << speedTips(3) << without(speedTips(3), "tips") << "tipsTable" << QString() << noRows;
    QTest::newRow("mobile checks without results")
        << mobileChecks() << without(mobileChecks(), "advice") << "infoTable" << QString() << noRows;
    QTest::newRow("keyword consistency without keywords")
        << consistencyKeywords(3) << without(consistencyKeywords(3), "keywords_matrix") << "keywordsTable"
        << QString() << QStringList{keywordsHeader};
    QTest::newRow("deprecated tags without tags")
        << deprecatedTags(3) << without(deprecatedTags(3), "tags") << "tagsTable" << QString()
        << QStringList{tagsHeader};
    QTest::newRow("anchors sheet without anchors")
        << linksWithAnchors() << without(linksWithAnchors(), "anchors") << "anchorsTable" << "showAnchorsBtn"
        << QStringList{anchorsHeader};
    QTest::newRow("anchors sheet with anchors not a list")
        << linksWithAnchors() << without(linksWithAnchors(), "anchors", "none") << "anchorsTable"
        << "showAnchorsBtn" << QStringList{anchorsHeader};
}

// The tables whose rows every cell of one kind shares show nothing of one
// site's report in the next site's, whose entry of that kind has no list.
void TstReportFollowsSelection::listsShowNothingOfAnotherSite()
{
    QFETCH(QJsonObject, entry);
    QFETCH(QJsonObject, otherEntry);
    QFETCH(QString, list);
    QFETCH(QString, opener);
    QFETCH(QStringList, shown);
    AppHarness harness;
    harness.addSite(QStringLiteral("a.test"), reportWith(QStringLiteral("a.test"), entry));
    harness.addSite(QStringLiteral("b.test"), reportWith(QStringLiteral("b.test"), otherEntry));
    const QString type = entry.value("type").toString();
    // What the table shows once the entry's row is in view (and its sheet open).
    const auto rowsShown = [&](QStringList *rows) {
        const int row = harness.scrollReportTo(type);
        QWidget *cell = harness.form().advicesTable->viewAtColumn(ReportTableFixture::contentColumn, row);
        QVERIFY(cell);
        if (!opener.isEmpty()) {
            auto *button = cell->findChild<QPushButton *>(opener);
            QVERIFY(button);
            button->click();
        }
        auto *table = cell->findChild<platform::TableView *>(list);
        if (!table)
            table = harness.app().mainWindow()->findChild<platform::TableView *>(list);
        QVERIFY(table);
        QCoreApplication::processEvents();
        *rows = shownTableRows(table);
        if (!opener.isEmpty()) {
            QTest::keyClick(table->window(), Qt::Key_Escape);
            QVERIFY(!table->window()->isVisible());
        }
    };

    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    QStringList rows;
    rowsShown(&rows);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(rows != shown, "a.test's table shows its rows");

    harness.selectRow(1);
    QVERIFY(harness.waitForAnalysisEnd(2));
    QCOMPARE(harness.form().reportDomainName->text(), QStringLiteral("b.test"));
    rowsShown(&rows);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rows, shown);
}

QTEST_MAIN(TstReportFollowsSelection)
#include "tst_reportfollowsselection.moc"
