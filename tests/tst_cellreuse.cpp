/*
 * Checks that a cell view the report table hands out again shows its row just as a view built for
 * that row alone would. Each case first fills a fresh ReportTableFixture with only the entry,
 * giving the expected view. A second fixture then shows another row before the entry and must
 * return the same view object. The two views are compared by identifier and by looks(), a
 * line-per-widget dump of each named child's visibility, text, font, colour, image, chart or
 * button state. Rows go in either as parsed JSON lists or as the raw bytes of an answer.
 */
#include "support/ReportTableFixture.h"

#include "platform/ImageView.h"
#include "platform/PieChartView.h"
#include "platform/TableCellView.h"
#include "platform/TableView.h"

#include <QAbstractButton>
#include <QPieSeries>
#include <QLabel>
#include <QTextEdit>
#include <QtTest>

using platform::TableCellView;

namespace {

// Walks up from the widget and stops at the cell view, so only tables nested between the two
// count.
bool insideEmbeddedTable(const QWidget *widget, const QWidget *view)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != view; parent = parent->parentWidget()) {
        if (qobject_cast<const platform::TableView *>(parent))
            return true;
    }
    return false;
}

// What a cell view shows, one line per view of its form: name, visibility,
// text, font and text colour, or the image's name.
QStringList looks(const TableCellView *view)
{
    QStringList lines;
    // Lists every named descendant. Widgets of an embedded table belong to that table's own cells
    // and are left out.
    for (const QWidget *widget : view->findChildren<QWidget *>()) {
        // Skips unnamed widgets and the internal ones whose names start with "qt_".
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")) ||
            insideEmbeddedTable(widget, view))
            continue;
        // Visibility is judged relative to the cell view, so it means something even though the
        // table itself is never shown.
        const bool shown = widget->isVisibleTo(view);
        QString line = widget->objectName() + (shown ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            line += QStringLiteral(" \"%1\" %2 %3")
                        .arg(label->text(), label->font().toString(),
                             label->palette().color(label->foregroundRole()).name());
        else if (const auto *image = qobject_cast<const platform::ImageView *>(widget))
            line += QStringLiteral(" image \"%1\" %2").arg(image->image().name()).arg(image->image().isNull());
        else if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
            line += QStringLiteral(" \"%1\"").arg(edit->toPlainText());
        else if (const auto *chart = qobject_cast<const platform::PieChartView *>(widget))
            line += QStringLiteral(" %1 slices").arg(chart->series()->count());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            line += QStringLiteral(" \"%1\" %2").arg(button->text()).arg(button->isChecked());
        // Widgets of any other type still give their name and visibility.
        lines << line;
    }
    return lines;
}

} // namespace

// A view the report table hands out again shows its row exactly as a view
// built for that row alone would, whatever rows it showed before.
class TestCellReuse : public QObject
{
    Q_OBJECT

  private slots:
    void reusedViewShowsOnlyItsRow_data();
    void reusedViewShowsOnlyItsRow();
    // Uses the same rows as the reuse test.
    void viewOfTheSameRowShowsOnlyItsRow_data() { reusedViewShowsOnlyItsRow_data(); }
    void viewOfTheSameRowShowsOnlyItsRow();
};

void TestCellReuse::reusedViewShowsOnlyItsRow_data()
{
    QTest::addColumn<QByteArray>("before"); // the row the view showed first
    QTest::addColumn<QByteArray>("entry");  // the row it shows again
    QTest::addColumn<int>("column");

    const int title = ReportTableFixture::titleColumn;
    const int content = ReportTableFixture::contentColumn;
    // In each row, the first entry fills in something the second leaves out, such as a status, a
    // title, data, a list or a chart. Anything left over from it would show up in looks().
    QTest::newRow("image count after a URL length")
        << QByteArray(R"({"type": "usability_url", "title": "URL", "status": "success",
                          "data": {"length": 31, "domain": "a.test"}})")
        << QByteArray(R"({"type": "images", "total": 4})") << content;
    QTest::newRow("deprecated tags without status")
        << QByteArray(R"({"type": "document_deprecated", "title": "Deprecated", "status": "success"})")
        << QByteArray(R"({"type": "document_deprecated", "title": "Deprecated"})") << title;
    // The same pair is tried for both columns.
    QTest::newRow("title not text, title column")
        << QByteArray(R"({"type": "https", "title": "HTTPS", "status": "error", "advice": "Use it."})")
        << QByteArray(R"({"type": "https", "title": 5, "advice": "Secure."})") << title;
    QTest::newRow("title not text, content column")
        << QByteArray(R"({"type": "https", "title": "HTTPS", "status": "error", "advice": "Use it."})")
        << QByteArray(R"({"type": "https", "title": 5, "advice": "Secure."})") << content;
    QTest::newRow("meta without text or length")
        << QByteArray(R"({"type": "meta", "title": "Title", "status": "error", "text": "Example", "length": 7,
                          "advice": "Shorter."})")
        << QByteArray(R"({"type": "meta", "advice": "Fine."})") << content;
    QTest::newRow("list of a failed check, then no status")
        << QByteArray(R"({"type": "sitemap", "title": "Sitemap", "status": "error", "advice": "None.",
                          "sitemaps": ["https://a.test/s.xml"]})")
        << QByteArray(R"({"type": "analytics", "title": "Analytics", "scripts": [{"name": "a"}]})") << content;
    QTest::newRow("list of another kind")
        << QByteArray(R"({"type": "robots", "status": "success", "file": "User-agent: *"})")
        << QByteArray(R"({"type": "analytics", "status": "success", "scripts": "none"})") << content;
    QTest::newRow("cloud, then keywords not an object")
        << QByteArray(R"({"type": "seo_keywords_cloud", "title": "Cloud", "status": "success",
                          "keywords": {"shop": {"grade": 3}}})")
        << QByteArray(R"({"type": "seo_keywords_cloud", "keywords": ["shop"]})") << content;
    QTest::newRow("links without shares")
        << QByteArray(R"({"type": "in_page_links", "title": "Links", "status": "success", "advice": "Fine.",
                          "pie_data": {"external_nofollow": 10, "external_dofollow": 20, "internal": 70}})")
        << QByteArray(R"({"type": "in_page_links", "pie_data": "none"})") << content;
    QTest::newRow("section heading")
        << QByteArray(R"({"type": "section", "title": "SEO"})") << QByteArray(R"({"type": "section"})") << content;
}

void TestCellReuse::reusedViewShowsOnlyItsRow()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, entry);
    QFETCH(int, column);

    // Expected view, from a fixture that never showed anything else.
    ReportTableFixture fresh;
    fresh.showEntries(jsonArray("[" + entry + "]"));
    TableCellView *expected = fresh.cell(column, 0);
    QVERIFY(expected);

    // Entries handed over as a list, and kept as an answer's bytes.
    for (const bool fromAnswer : {false, true}) {
        ReportTableFixture fixture;
        // Shows one row either as a parsed list or as answer bytes, whichever this pass of the
        // loop uses.
        const auto show = [&fixture, fromAnswer](const QByteArray &row) {
            if (fromAnswer)
                fixture.showAnswer("[" + row + "]");
            else
                fixture.showEntries(jsonArray("[" + row + "]"));
        };
        show(before);
        TableCellView *view = fixture.cell(column, 0);
        show(entry);
        QCOMPARE(fixture.cell(column, 0), view); // the same view, reused
        // Same identifier, so the reused view is of the kind a fresh one for this row would be.
        QCOMPARE(view->identifier(), expected->identifier());
        QCOMPARE(looks(view), looks(expected));
    }
}

// A report shown again hands each row the view that showed the same entry,
// which the table does not put back to its form first: filled again, it
// must still look as a fresh view of its row does.
void TestCellReuse::viewOfTheSameRowShowsOnlyItsRow()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, entry);
    QFETCH(int, column);

    ReportTableFixture fresh;
    fresh.showAnswer("[" + entry + "]");
    TableCellView *expected = fresh.cell(column, 0);
    QVERIFY(expected);

    ReportTableFixture fixture;
    // The entry is in row 1; its view is kept for the comparisons below.
    fixture.showAnswer("[" + before + "," + entry + "]");
    TableCellView *view = fixture.cell(column, 1);
    // Swapped, the entry moves to row 0 and must get back the view that showed it.
    fixture.showAnswer("[" + entry + "," + before + "]");
    QCOMPARE(fixture.cell(column, 0), view); // the view that showed the entry
    // Shown again on its own, it still gets that view.
    fixture.showAnswer("[" + entry + "]");
    QCOMPARE(fixture.cell(column, 0), view);
    QCOMPARE(looks(view), looks(expected));
}

QTEST_MAIN(TestCellReuse)
#include "tst_cellreuse.moc"
