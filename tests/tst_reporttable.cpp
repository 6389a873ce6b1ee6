/*
 * Checks how the report table turns advice entries into cell views, row heights and cell contents.
 * AdvicesTableHelper acts as the data source over an AdvicesTableview whose prototypes
 * AdvicesPrototypes registers. The helper reads entries only through AdvicesManager::shared(), so
 * each test sets them before asking for a view or a height. ReportTableFixture pairs a shown table
 * with its helper for tests that need one on screen. Other tests cover the table's look (grid
 * colour, no idle repaint), the WhiteTabView border, the wheel hand-off of LinksScrollView, and
 * the shared og, headings and advices managers.
 */
#include "platform/ImageView.h"
#include "platform/TableCellView.h"
#include "report/AdvicesHeadingsManager.h"
#include "report/AdvicesImagesCell.h"
#include "report/AdvicesMetaCellView.h"
#include "report/AdvicesOgCellView.h"
#include "report/AdvicesOgManager.h"
#include "report/AdvicesPrototypes.h"
#include "report/AdvicesSingleLine.h"
#include "report/AdvicesTableHelper.h"
#include "report/AdvicesTableview.h"
#include "report/AdvicesTitleCellView.h"
#include "report/LinksScrollView.h"
#include "report/WhiteTabView.h"
#include "sites/AdvicesManager.h"
#include "support/ReportTableFixture.h"
#include "ui/SharedColors.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using platform::TableCellView;

namespace {

// The identifiers that the cells still to come are made under; registered as
// plain views here so that the dispatch to them can be seen.
const QStringList laterIdentifiers = {
    "headings_cell",     "links_cell",      "key_cloud_cell",    "key_consistency_cell",
    "deprecated_cell",   "speed_tips_cell", "optimization_cell", "mobile_optimization_cell",
    "pagespeed_insights"};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
  public:
    // Counting starts only once the counter is built, so paints that came before it are not
    // counted.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event, paint events included, go on to the widget, so
        // counting never changes what is drawn.
        return false;
    }
};

// Remembers the areas its border was drawn around.
class RecordingTabView : public WhiteTabView
{
  public:
    QList<QRect> borders;

  protected:
    // Records the rectangle and then draws the normal border, so recording does not change what is
    // painted.
    void drawBorder(QPainter &painter, const QRect &rect) override
    {
        borders.append(rect);
        WhiteTabView::drawBorder(painter, rect);
    }
};

// Rows of a fixed height, each holding one scroll area with long content.
class ScrollingCellsSource : public platform::TableDataSource
{
  public:
    // links picks a LinksScrollView instead of a plain QScrollArea for every cell, so the wheel
    // test can compare the two.
    explicit ScrollingCellsSource(bool links) : m_links(links) {}
    // Twenty rows of 200 make 4000 of content, far taller than the 500-high table, so the table
    // itself can scroll.
    int numberOfRows(platform::TableView *) override { return 20; }
    double heightOfRow(platform::TableView *, int) override { return 200; }
    QWidget *viewFor(platform::TableView *, const QString &, int) override
    {
        auto *cell = new TableCellView;
        QScrollArea *area = m_links ? new LinksScrollView(cell) : new QScrollArea(cell);
        area->setObjectName("area");
        // A hundred lines make the label taller than the scroll area's viewport, so the inner area
        // can scroll as well.
        auto *content = new QLabel(QStringLiteral("line\n").repeated(100));
        content->setObjectName("content");
        area->setWidget(content);
        // The vertical bar is always shown so that the "scroll bar" row has a widget to turn the
        // wheel over.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto *layout = new QVBoxLayout(cell);
        layout->addWidget(area);
        return cell;
    }

  private:
    bool m_links;
};

// Gives the image name a cell shows, or a marker text when the view or its image view is missing.
// Rows can thus tell "no image view" apart from an image view with no named image.
QString imageName(const TableCellView *view)
{
    return view && view->imageView ? view->imageView->image().name() : QStringLiteral("<no image view>");
}

} // namespace

class TestReportTable : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void emptyListHasNoRows();
    void contentDispatch_data();
    void contentDispatch();
    void missingPrototypeGivesEmptyCell();
    void titleColumn_data();
    void titleColumn();
    void entryWithoutStatusShowsNoIcon();
    void rowHeights_data();
    void rowHeights();
    void rowsAreNeverSelected();
    void everyLabelIsPlainText();
    void gridUsesBorderColour();
    void idleTableIsNotRepainted();
    void whiteTabViewBorder();
    void linksScrollViewPassesWheelOn_data();
    void linksScrollViewPassesWheelOn();
    void ogManagerKeepsOrder();
    void headingsManagerStartsWithTagRow();
    void advicesManagerIsShared();
};

void TestReportTable::initTestCase()
{
    // Adds a test image named status_3, so that a numeric status of 3 has an image to show in
    // titleColumn.
    QVERIFY(addTestImages({"status_3"}));
}

void TestReportTable::emptyListHasNoRows()
{
    ReportTableFixture fixture;
    fixture.showEntries(jsonArray(R"([{"type": "https"}, {"type": "images"}])"));
    QCOMPARE(fixture.table.numberOfRows(), 2);
    // After two rows, an empty list must bring both the helper's count and the table's row count
    // to zero.
    fixture.showEntries(QJsonArray());
    QCOMPARE(fixture.helper.numberOfRows(&fixture.table), 0);
    QCOMPARE(fixture.table.numberOfRows(), 0);
}

void TestReportTable::contentDispatch_data()
{
    // Each row gives the entries, the row asked for, the identifier of the expected prototype
    // (empty when the helper builds a bare cell), and the class name of the view expected.
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("identifier"); // empty: a cell made by code
    QTest::addColumn<QByteArray>("cellClass");

    const QByteArray plain = "platform::TableCellView";
    // Builds a one-element list of the given type with status error. For some types, such as
    // document_deprecated, the status decides which cell is used.
    auto one = [](const char *type) {
        return QByteArray(R"([{"type": ")") + type + R"(", "status": "error"}])";
    };

    QTest::newRow("section") << one("section") << 0 << QStringLiteral("header_cell") << plain;
    QTest::newRow("meta") << one("meta") << 0 << QStringLiteral("meta_cell")
                          << QByteArray("AdvicesMetaCellView");
    QTest::newRow("og_meta") << one("og_meta") << 0 << QStringLiteral("og_cell")
                             << QByteArray("AdvicesOgCellView");
    QTest::newRow("headings") << one("headings") << 0 << QStringLiteral("headings_cell") << plain;
    QTest::newRow("images") << one("images") << 0 << QStringLiteral("images_cell")
                            << QByteArray("AdvicesImagesCell");
    QTest::newRow("text_ratio") << one("text_ratio") << 0 << QStringLiteral("images_cell")
                                << QByteArray("AdvicesImagesCell");
    // Every type in oneLineAdviceTypes() gets the single-line text cell.
    for (const QString &type : oneLineAdviceTypes())
        QTest::newRow(qPrintable(type))
            << one(qPrintable(type)) << 0 << QStringLiteral("text_cell") << QByteArray("AdvicesSingleLine");
    QTest::newRow("in_page_links") << one("in_page_links") << 0 << QStringLiteral("links_cell") << plain;
    QTest::newRow("seo_keywords_cloud")
        << one("seo_keywords_cloud") << 0 << QStringLiteral("key_cloud_cell") << plain;
    QTest::newRow("seo_keywords_consistency")
        << one("seo_keywords_consistency") << 0 << QStringLiteral("key_consistency_cell") << plain;
    QTest::newRow("usability_url") << one("usability_url") << 0 << QStringLiteral("images_cell")
                                   << QByteArray("AdvicesImagesCell");
    QTest::newRow("document_doctype")
        << one("document_doctype") << 0 << QStringLiteral("text_cell") << QByteArray("AdvicesSingleLine");
    QTest::newRow("document_w3c") << one("document_w3c") << 0 << QStringLiteral("images_cell")
                                  << QByteArray("AdvicesImagesCell");
    // document_deprecated depends on its status. success gives the text cell, error or a non-text
    // status gives the deprecated cell, and no status at all gives a bare cell.
    QTest::newRow("document_deprecated success")
        << QByteArray(R"([{"type": "document_deprecated", "status": "success"}])") << 0
        << QStringLiteral("text_cell") << QByteArray("AdvicesSingleLine");
    QTest::newRow("document_deprecated error")
        << one("document_deprecated") << 0 << QStringLiteral("deprecated_cell") << plain;
    QTest::newRow("document_deprecated status not text")
        << QByteArray(R"([{"type": "document_deprecated", "status": 1}])") << 0
        << QStringLiteral("deprecated_cell") << plain;
    QTest::newRow("document_deprecated without status")
        << QByteArray(R"([{"type": "document_deprecated"}])") << 0 << QStringLiteral("") << plain;
    QTest::newRow("speed_tips") << one("speed_tips") << 0 << QStringLiteral("speed_tips_cell") << plain;
    QTest::newRow("mobile_optimization")
        << one("mobile_optimization") << 0 << QStringLiteral("mobile_optimization_cell") << plain;
    QTest::newRow("sitemap") << one("sitemap") << 0 << QStringLiteral("optimization_cell") << plain;
    QTest::newRow("robots") << one("robots") << 0 << QStringLiteral("optimization_cell") << plain;
    QTest::newRow("analytics") << one("analytics") << 0 << QStringLiteral("optimization_cell") << plain;
    QTest::newRow("pagespeed_insights")
        << one("pagespeed_insights") << 0 << QStringLiteral("pagespeed_insights") << plain;

    // Type matching is case-sensitive, so Https counts as unknown. Unknown or missing types,
    // non-object entries and rows out of range all give a bare cell.
    QTest::newRow("capitalised Https") << one("Https") << 0 << QStringLiteral("") << plain;
    QTest::newRow("unknown type") << one("newsletter") << 0 << QStringLiteral("") << plain;
    QTest::newRow("no type") << QByteArray(R"([{"title": "Loose", "status": "error"}])") << 0
                             << QStringLiteral("") << plain;
    QTest::newRow("type not text") << QByteArray(R"([{"type": ["https"]}])") << 0 << QStringLiteral("")
                                   << plain;
    QTest::newRow("entry not an object") << QByteArray(R"(["https"])") << 0 << QStringLiteral("") << plain;
    QTest::newRow("row past the end") << one("https") << 1 << QStringLiteral("") << plain;
    QTest::newRow("negative row") << one("https") << -1 << QStringLiteral("") << plain;
}

void TestReportTable::contentDispatch()
{
    QFETCH(QByteArray, entries);
    QFETCH(int, row);
    QFETCH(QString, identifier);
    QFETCH(QByteArray, cellClass);

    AdvicesTableview table;
    // Registers the real prototypes. The later identifiers then get plain views, so a dispatch to
    // them shows up only as the identifier.
    AdvicesPrototypes::registerAll(&table);
    for (const QString &later : laterIdentifiers)
        table.registerPrototype(later, [] { return new TableCellView; });
    AdvicesTableHelper helper;
    AdvicesManager::shared().setEntries(jsonArray(entries));

    QWidget *view = helper.viewFor(&table, QStringLiteral("content"), row);
    // Views made from prototypes belong to the table; the others to us.
    std::unique_ptr<QWidget> made(view && !view->parent() ? view : nullptr);
    auto *cell = qobject_cast<TableCellView *>(view);
    QVERIFY(cell);
    QCOMPARE(cell->identifier(), identifier);
    // The class name shows which prototype built the view, because the later ones are all plain
    // TableCellView.
    QCOMPARE(QByteArray(cell->metaObject()->className()), cellClass);
    if (identifier.isEmpty()) {
        // Made by code: an empty view with nothing in it.
        QVERIFY(cell->children().isEmpty());
        // The bare cell has neither a text field nor an image view.
        QVERIFY(!cell->textField && !cell->imageView);
    }
}

void TestReportTable::missingPrototypeGivesEmptyCell()
{
    // Only the one-line text cell is known to this table.
    AdvicesTableview table;
    table.registerPrototype(QStringLiteral("text_cell"), [] { return new AdvicesSingleLine; });
    AdvicesTableHelper helper;
    AdvicesManager::shared().setEntries(
        jsonArray(R"([{"type": "headings", "title": "Headings", "status": "error"},
                                                      {"type": "https", "title": "HTTPS", "status": "error"}])"));
    // Row 0 is headings, which has no prototype in this table. The content column, an unknown
    // column and an empty name all give a bare cell with no identifier.
    for (const QString &column : {QStringLiteral("content"), QStringLiteral("other"), QString()}) {
        std::unique_ptr<QWidget> view(helper.viewFor(&table, column, 0));
        auto *cell = qobject_cast<TableCellView *>(view.get());
        QVERIFY(cell);
        QVERIFY2(cell->identifier().isEmpty() && cell->children().isEmpty(), qPrintable(column));
    }
    // A column that is neither title nor content is empty for every type.
    std::unique_ptr<QWidget> other(helper.viewFor(&table, QStringLiteral("score"), 1));
    QVERIFY(qobject_cast<TableCellView *>(other.get())->children().isEmpty());

    // A table with no prototypes at all still gives a bare cell for the content column.
    AdvicesTableview bare;
    QWidget *content = helper.viewFor(&bare, QStringLiteral("content"), 1);
    std::unique_ptr<QWidget> made(content);
    QVERIFY(qobject_cast<TableCellView *>(content)->children().isEmpty());
}

void TestReportTable::titleColumn_data()
{
    // Sections use the header view, which has no icon. Entries with a text type, known or not, use
    // entry, and the others use title. The icon is status_ plus the status, so 3 gives status_3. A
    // status with no image gives an empty name, and a non-text title gives empty text.
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon"); // image name; "<no image view>" for section views

    QTest::newRow("section") << QByteArray(R"({"type": "section", "title": "SEO", "status": "error"})")
                             << QStringLiteral("header") << QStringLiteral("SEO")
                             << QStringLiteral("<no image view>");
    QTest::newRow("typed entry") << QByteArray(R"({"type": "images", "title": "Images", "status": "error"})")
                                 << QStringLiteral("entry") << QStringLiteral("Images")
                                 << QStringLiteral("status_error");
    QTest::newRow("unknown type") << QByteArray(R"({"type": "Https", "title": "HTTPS", "status": "success"})")
                                  << QStringLiteral("entry") << QStringLiteral("HTTPS")
                                  << QStringLiteral("status_success");
    QTest::newRow("no type") << QByteArray(R"({"title": "Loose", "status": "success"})")
                             << QStringLiteral("title") << QStringLiteral("Loose")
                             << QStringLiteral("status_success");
    QTest::newRow("type not text") << QByteArray(R"({"type": 7, "title": "Seven", "status": "error"})")
                                   << QStringLiteral("title") << QStringLiteral("Seven")
                                   << QStringLiteral("status_error");
    QTest::newRow("numeric status") << QByteArray(R"({"type": "https", "title": "HTTPS", "status": 3})")
                                    << QStringLiteral("entry") << QStringLiteral("HTTPS")
                                    << QStringLiteral("status_3");
    QTest::newRow("status without image")
        << QByteArray(R"({"type": "https", "title": "HTTPS", "status": "odd"})") << QStringLiteral("entry")
        << QStringLiteral("HTTPS") << QStringLiteral("");
    QTest::newRow("title not text") << QByteArray(R"({"type": "https", "title": 12, "status": "error"})")
                                    << QStringLiteral("entry") << QStringLiteral("")
                                    << QStringLiteral("status_error");
}

void TestReportTable::titleColumn()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, identifier);
    QFETCH(QString, text);
    QFETCH(QString, icon);

    ReportTableFixture fixture;
    fixture.showEntries(jsonArray("[" + entry + "]"));
    TableCellView *cell = fixture.cell(ReportTableFixture::titleColumn, 0);
    QVERIFY(cell);
    QCOMPARE(cell->identifier(), identifier);
    QVERIFY(cell->textField);
    QCOMPARE(cell->textField->text(), text);
    QCOMPARE(imageName(cell), icon);
    // Every title cell except the section header is an AdvicesTitleCellView.
    if (identifier != QLatin1String("header"))
        QVERIFY(qobject_cast<AdvicesTitleCellView *>(cell));
}

void TestReportTable::entryWithoutStatusShowsNoIcon()
{
    ReportTableFixture fixture;
    fixture.showEntries(jsonArray(R"([{"type": "https", "title": "HTTPS", "status": "success"}])"));
    TableCellView *before = fixture.cell(ReportTableFixture::titleColumn, 0);
    QCOMPARE(imageName(before), QStringLiteral("status_success"));

    // The reused view shows nothing of the row it showed before.
    fixture.showEntries(jsonArray(R"([{"type": "flash", "title": "Flash"}])"));
    TableCellView *after = fixture.cell(ReportTableFixture::titleColumn, 0);
    // The same pointer shows that row 0's view is reused for the new list. The previous icon must
    // therefore be cleared, not left behind.
    QCOMPARE(after, before);
    QCOMPARE(after->textField->text(), QStringLiteral("Flash"));
    QCOMPARE(imageName(after), QString());

    // Nor does a title that is not text.
    fixture.showEntries(jsonArray(R"([{"type": "flash", "title": null, "status": "error"}])"));
    // A null title clears the text, while the status still sets the icon.
    QCOMPARE(fixture.cell(ReportTableFixture::titleColumn, 0)->textField->text(), QString());
    QCOMPARE(imageName(fixture.cell(ReportTableFixture::titleColumn, 0)), QStringLiteral("status_error"));
}

void TestReportTable::rowHeights_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("height");

    // base is AdvicesPrototypes::rowHeight, which rowHeights also gives the table as its row
    // height. meta has 80 on error only, and image-style types have 85.
    const double base = AdvicesPrototypes::rowHeight;
    QTest::newRow("no type") << QByteArray(R"([{"title": "x", "status": "error"}])") << 0 << base;
    QTest::newRow("type not text") << QByteArray(R"([{"type": 3}])") << 0 << base;
    QTest::newRow("section") << QByteArray(R"([{"type": "section"}])") << 0 << base;
    QTest::newRow("unknown type") << QByteArray(R"([{"type": "newsletter", "status": "error"}])") << 0
                                  << base;
    QTest::newRow("row past the end") << QByteArray(R"([{"type": "https"}])") << 1 << base;
    QTest::newRow("meta error") << QByteArray(R"([{"type": "meta", "status": "error"}])") << 0 << 80.0;
    QTest::newRow("meta success") << QByteArray(R"([{"type": "meta", "status": "success"}])") << 0 << base;
    QTest::newRow("meta status not text")
        << QByteArray(R"([{"type": "meta", "status": ["error"]}])") << 0 << base;
    // og_meta with four or more text properties is base plus 10 per property, so 4 gives base + 40
    // and 5 gives base + 50, whatever the status. Fewer properties, or properties that are not all
    // text, give 55 on error and base on success. Properties that are not an object give base.
    QTest::newRow("og_meta 4 properties") << QByteArray(R"([{"type": "og_meta", "status": "success",
                          "properties": {"a": "1", "b": "2", "c": "3", "d": "4"}}])")
                                          << 0 << base + 40;
    QTest::newRow("og_meta 5 properties, no status")
        << QByteArray(
               R"([{"type": "og_meta", "properties": {"a": "1", "b": "2", "c": "3", "d": "4", "e": "5"}}])")
        << 0 << base + 50;
    QTest::newRow("og_meta 3 properties, error")
        << QByteArray(
               R"([{"type": "og_meta", "status": "error", "properties": {"a": "1", "b": "2", "c": "3"}}])")
        << 0 << 55.0;
    QTest::newRow("og_meta 3 properties, success")
        << QByteArray(
               R"([{"type": "og_meta", "status": "success", "properties": {"a": "1", "b": "2", "c": "3"}}])")
        << 0 << base;
    QTest::newRow("og_meta properties not all texts") << QByteArray(R"([{"type": "og_meta", "status": "error",
                          "properties": {"a": "1", "b": "2", "c": "3", "d": 4}}])")
                                                      << 0 << 55.0;
    QTest::newRow("og_meta properties not an object")
        << QByteArray(R"([{"type": "og_meta", "properties": ["a", "b", "c", "d"]}])") << 0 << base;
    for (const char *type : {"images", "text_ratio", "usability_url", "document_w3c"})
        QTest::newRow(type) << QByteArray(R"([{"type": ")") + type + R"("}])" << 0 << 85.0;
    // Every one-line type and document_doctype is 55.
    for (const QString &type : oneLineAdviceTypes())
        QTest::newRow(qPrintable(type))
            << QByteArray(R"([{"type": ")") + type.toUtf8() + R"("}])" << 0 << 55.0;
    QTest::newRow("document_doctype") << QByteArray(R"([{"type": "document_doctype"}])") << 0 << 55.0;
    QTest::newRow("capitalised Https") << QByteArray(R"([{"type": "Https"}])") << 0 << base;
    // Row 1 of this list is images, so it is 85; the row index picks the entry.
    QTest::newRow("second row") << QByteArray(R"([{"type": "https"}, {"type": "images"}])") << 1 << 85.0;
}

void TestReportTable::rowHeights()
{
    QFETCH(QByteArray, entries);
    QFETCH(int, row);
    QFETCH(double, height);

    AdvicesTableview table;
    // The table's row height is set to base, the value the expected fallback heights equal.
    table.setRowHeight(AdvicesPrototypes::rowHeight);
    AdvicesTableHelper helper;
    AdvicesManager::shared().setEntries(jsonArray(entries));
    QCOMPARE(helper.heightOfRow(&table, row), height);
}

void TestReportTable::rowsAreNeverSelected()
{
    ReportTableFixture fixture;
    fixture.showEntries(fixtureAdvices(QStringLiteral("report_text_advices.json")));
    // The spy on selectionChanged would count even a selection that is made and then dropped.
    QSignalSpy selections(&fixture.table, &platform::TableView::selectionChanged);
    // Clicks at the centres of rows 0, 1 and 4 must each leave the selection at -1.
    for (int row : {0, 1, 4}) {
        QTest::mouseClick(fixture.table.viewport(), Qt::LeftButton, {},
                          fixture.table.rectOfRow(row).center());
        QCOMPARE(fixture.table.selectedRow(), -1);
    }
    fixture.table.setFocus();
    // Arrow keys must not select a row either.
    QTest::keyClick(&fixture.table, Qt::Key_Down);
    QTest::keyClick(&fixture.table, Qt::Key_Up);
    QCOMPARE(fixture.table.selectedRow(), -1);
    QCOMPARE(selections.count(), 0);
    // The helper itself refuses selection of a row.
    QVERIFY(!fixture.helper.shouldSelectRow(&fixture.table, 0));
}

void TestReportTable::everyLabelIsPlainText()
{
    // Texts come from the analysis service; none may be read as markup.
    AdvicesTableview table;
    AdvicesPrototypes::registerAll(&table);
    const QStringList identifiers = {"header",    "entry",   "title",       "header_cell",
                                     "meta_cell", "og_cell", "images_cell", "text_cell"};
    for (const QString &identifier : identifiers) {
        // Each identifier in the list must give a view with at least one label, and every label in
        // it must use plain text. The failure message names the identifier and the label.
        TableCellView *view = table.makeViewWithIdentifier(identifier, nullptr);
        QVERIFY2(view, qPrintable(identifier));
        const QList<QLabel *> labels = view->findChildren<QLabel *>();
        QVERIFY(!labels.isEmpty());
        for (const QLabel *label : labels)
            QVERIFY2(label->textFormat() == Qt::PlainText,
                     qPrintable(identifier + "/" + label->objectName()));
    }
}

void TestReportTable::gridUsesBorderColour()
{
    ReportTableFixture fixture;
    QCOMPARE(fixture.table.gridColor(), tableBorderColor());
    // Whatever colour the window's form gives the table, the grid is drawn
    // in the border colour.
    fixture.table.setGridColor(Qt::red);
    fixture.showEntries(fixtureAdvices(QStringLiteral("report_text_advices.json")));
    const QImage image = fixture.table.viewport()->grab().toImage();
    QCOMPARE(fixture.table.gridColor(), tableBorderColor());
    // lineY is the bottom pixel of row 0, where the horizontal grid line lies. Half the title
    // column width samples that line, and titleColumnWidth - 1 ten pixels lower samples the
    // vertical line at the title column's edge.
    const int lineY = fixture.table.rectOfRow(0).bottom();
    QCOMPARE(image.pixelColor(AdvicesPrototypes::titleColumnWidth / 2, lineY).rgb(),
             tableBorderColor().rgb());
    QCOMPARE(image.pixelColor(AdvicesPrototypes::titleColumnWidth - 1, lineY + 10).rgb(),
             tableBorderColor().rgb());
}

void TestReportTable::idleTableIsNotRepainted()
{
    ReportTableFixture fixture;
    fixture.showEntries(fixtureAdvices(QStringLiteral("report_text_advices.json")));
    // Lets the first paints from showing the table pass before counting starts.
    QTest::qWait(100);
    PaintCounter paints(fixture.table.viewport());
    // Left alone for 300 ms, the viewport must receive no paint.
    QTest::qWait(300);
    QCOMPARE(paints.count, 0);
    // Another colour given to the table changes nothing on screen, so
    // nothing is repainted either.
    fixture.table.setGridColor(Qt::red);
    QCOMPARE(fixture.table.gridColor(), tableBorderColor());
    QTest::qWait(300);
    QCOMPARE(paints.count, 0);
    // repaint() paints at once, so exactly one paint event is counted.
    fixture.table.viewport()->repaint();
    QTest::qWait(300);
    QCOMPARE(paints.count, 1);
}

void TestReportTable::whiteTabViewBorder()
{
    RecordingTabView tabs;
    tabs.addTab(new QWidget, QStringLiteral("Mobile"));
    tabs.addTab(new QWidget, QStringLiteral("Desktop"));
    tabs.resize(300, 200);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));

    // Clears what showing the widget recorded, so only the grab's own painting is checked.
    tabs.borders.clear();
    const QImage whole = tabs.grab().toImage();
    QVERIFY(!tabs.borders.isEmpty());
    // The last border drawn for the whole-widget grab covers the widget's full rectangle.
    QCOMPARE(tabs.borders.last(), QRect(0, 0, 300, 200));

    // The outline of (0, 0, w, h - 1): a 1-point line on each edge, drawn
    // half inside the widget, so the outermost pixels are tinted grey.
    auto isGreyish = [](const QColor &c) {
        // A pixel counts as grey when its channels lie within 12 of each other and its lightness
        // is under 235. White and coloured pixels fail the test.
        return qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12 && c.lightness() < 235;
    };
    // Beside the tab bar, where the style draws no frame of its own.
    QVERIFY(isGreyish(whole.pixelColor(250, 0)));
    // x = 299 is the rightmost column, where the half-inside line tints the edge.
    QVERIFY(isGreyish(whole.pixelColor(299, 8)));

    // The border follows the area being repainted, not the widget's bounds.
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        tabs.borders.clear();
        // Only a 100 by 60 region at offset 40, 50 is rendered, and the border must be drawn
        // around that region.
        tabs.render(&painter, QPoint(40, 50), QRegion(40, 50, 100, 60), QWidget::DrawWindowBackground);
    }
    QCOMPARE(tabs.borders.value(0), QRect(40, 50, 100, 60));
    // x = 40 and x = 139 are the region's left and right edges. x = 20 lies outside the region and
    // must stay white.
    QVERIFY(isGreyish(canvas.pixelColor(40, 80)));
    QVERIFY(isGreyish(canvas.pixelColor(139, 80)));
    QCOMPARE(canvas.pixelColor(20, 80), QColor(Qt::white));
}

void TestReportTable::linksScrollViewPassesWheelOn_data()
{
    QTest::addColumn<bool>("links");
    QTest::addColumn<QString>("over");
    QTest::newRow("links scroll view, over its content") << true << QStringLiteral("content");
    QTest::newRow("links scroll view, over its scroll bar") << true << QStringLiteral("scroll bar");
    // A plain scroll area keeps the wheel: the table stays where it is.
    QTest::newRow("plain scroll area") << false << QStringLiteral("content");
}

void TestReportTable::linksScrollViewPassesWheelOn()
{
    QFETCH(bool, links);
    QFETCH(QString, over);

    AdvicesTableview table;
    ScrollingCellsSource source(links);
    // One content column 400 wide, in a table 420 by 500.
    table.addColumn(QStringLiteral("content"), 400);
    table.resize(420, 500);
    table.setDataSource(&source);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    // Row 0's cell in column 0 holds the scroll area that ScrollingCellsSource built.
    auto *area = table.viewAtColumn(0, 0)->findChild<QScrollArea *>("area");
    QVERIFY(area);
    // The content is taller than the viewport, so the inner area could scroll on its own.
    QVERIFY(area->widget()->height() > area->viewport()->height());
    QWidget *target = over == QLatin1String("content") ? area->widget() : area->verticalScrollBar();
    turnWheel(target);

    // A links view hands the wheel to the table and stays at 0. A plain area scrolls itself, and
    // the table stays at 0.
    if (links) {
        QVERIFY(table.verticalScrollBar()->value() > 0);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    } else {
        QCOMPARE(table.verticalScrollBar()->value(), 0);
        QVERIFY(area->verticalScrollBar()->value() > 0);
    }
}

void TestReportTable::ogManagerKeepsOrder()
{
    // The shared og manager starts empty, keeps entries in the order they were added, and clears
    // them. It is cleared at the end because the same object serves every test.
    AdvicesOgManager &og = AdvicesOgManager::shared();
    QCOMPARE(&og, &AdvicesOgManager::shared());
    QVERIFY(og.entries().isEmpty());
    og.addEntry(QStringLiteral("og:title"), QStringLiteral("Example"));
    og.addEntry(QStringLiteral("og:type"), QStringLiteral("website"));
    QCOMPARE(og.entries().size(), 2);
    QCOMPARE(og.entries().at(0).property, QStringLiteral("og:title"));
    QCOMPARE(og.entries().at(1).value, QStringLiteral("website"));
    og.clearEntries();
    QVERIFY(og.entries().isEmpty());
    og.replaceEntries(
        {AdvicesOgManager::entry(), {QStringLiteral("og:url"), QStringLiteral("https://a.test/")}});
    QCOMPARE(og.entries().at(0).property, QString(""));
    QCOMPARE(og.entries().at(0).value, QString(""));
    QCOMPARE(og.entries().at(1).property, QStringLiteral("og:url"));
    og.clearEntries();
}

void TestReportTable::headingsManagerStartsWithTagRow()
{
    AdvicesHeadingsManager &headings = AdvicesHeadingsManager::shared();
    QCOMPARE(&headings, &AdvicesHeadingsManager::shared());
    // The shared headings manager starts with one row of the tags H1 to H6. The test puts that row
    // back so later tests find it unchanged.
    const QList<QStringList> initial{{"H1", "H2", "H3", "H4", "H5", "H6"}};
    QCOMPARE(headings.entries(), initial);
    headings.setEntries({{"h1", "Title"}});
    QCOMPARE(headings.entries(), QList<QStringList>({{"h1", "Title"}}));
    headings.setEntries(initial);
}

void TestReportTable::advicesManagerIsShared()
{
    AdvicesManager &advices = AdvicesManager::shared();
    QCOMPARE(&advices, &AdvicesManager::shared());
    // setEntries keeps elements that are not objects as well, so three elements of mixed kinds
    // give a count of 3.
    advices.setEntries(jsonArray(R"([1, "two", {"type": "https"}])"));
    QCOMPARE(advices.entries().size(), 3);
    advices.setEntries(QJsonArray());
    QVERIFY(advices.entries().isEmpty());
}

QTEST_MAIN(TestReportTable)
#include "tst_reporttable.moc"
