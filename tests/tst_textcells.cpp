/*
 * Checks how report table cells are filled from JSON report entries: which cell identifier each
 * entry type gets, and which labels, grey colours and section icon a fill sets on that cell. The
 * fill test shows one entry, marks every field of the resulting view with stamp(), shows the same
 * entry again and inspects the view the table hands back. Every label not named in a row's texts
 * must then show no text, and every label not named in its grey list must carry no palette of its
 * own. The last two tests reuse one view across different entries to check the bold length font
 * and the ratio icon names.
 */
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/TableCellView.h"
#include "report/AdvicesImagesCell.h"
#include "support/ReportTableFixture.h"
#include "ui/SharedColors.h"

#include <QLabel>
#include <QtTest>

using platform::TableCellView;

namespace {

// No expected text in the data rows equals this, so a label still showing it after the second fill
// was neither set nor reset by that fill.
const QString untouched = QStringLiteral("old");
// initTestCase checks that this image exists, so an icon left over from stamp() has a name of its
// own and cannot pass for the form's icon.
const QString untouchedIcon = QStringLiteral("status_pending");
// Expected icon for views that have no sectionIcon at all; fill() compares against it when
// findChild finds nothing.
const QString noIconOutlet = QStringLiteral("-");
const QString formIcon; // a form's image view shows no image

// Marks every field of a view, so that what a fill leaves alone shows: the
// form's own text, colour and icon, whatever the view showed before.
void stamp(TableCellView *view)
{
    // setPalette also sets Qt::WA_SetPalette on the label, which fill() later requires to be gone
    // on every label the entry does not colour grey.
    for (QLabel *label : view->findChildren<QLabel *>()) {
        label->setText(untouched);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Text, Qt::black);
        label->setPalette(palette);
    }
    // Only views whose form has an image view named sectionIcon get the marker icon; the header
    // cell has none.
    if (auto *icon = view->findChild<platform::ImageView *>(QStringLiteral("sectionIcon")))
        icon->setImage(platform::imageNamed(untouchedIcon));
}

} // namespace

class TestTextCells : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void textCellNames();
    void fill_data();
    void fill();
    void boldLengthFontStaysWithItsRow();
    void ratioIconDropsComparisonWords();
};

void TestTextCells::initTestCase()
{
    // If the marker image were missing, its name could not be told apart in fill(), so the whole
    // case fails here before any test slot runs.
    QVERIFY(!platform::imageNamed(untouchedIcon).isNull());
}

void TestTextCells::textCellNames()
{
    AdvicesTableHelper helper;
    // The helper's list of types shown in one-line text cells must match the list the report code
    // shares.
    QCOMPARE(helper.textCells(), oneLineAdviceTypes());
}

void TestTextCells::fill_data()
{
    // Each entry is a single JSON object; fill() wraps it in brackets to make a one-entry array.
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QVariantMap>("texts"); // outlet -> text; every other field shows the form's
    QTest::addColumn<QStringList>("grey");  // outlets coloured grey; the others take the form's colour
    QTest::addColumn<QString>("icon");      // name of sectionIcon's image

    auto row = [](const char *name, const char *entry, const char *identifier, const QVariantMap &texts,
                  const QStringList &grey, const QString &icon) {
        QTest::newRow(name) << QByteArray(entry) << QString(identifier) << texts << grey << icon;
    };

    // The header cell has no sectionIcon, so the expected icon is noIconOutlet.
    row("section", R"({"type": "section", "title": "SEO", "status": "error"})", "header_cell",
        {{"textField", "SEO"}}, {}, noIconOutlet);

    // The length number is prefixed with "Length: "; sectionHeading and textLength keep the form's
    // colour while siteText and textAdvice turn grey.
    row("meta",
        R"({"type": "meta", "title": "Title Tag", "status": "success", "text": "Example", "length": 57,
                   "advice": "Keep it short."})",
        "meta_cell",
        {{"sectionHeading", "Title Tag"},
         {"siteText", "Example"},
         {"textLength", "Length: 57"},
         {"textAdvice", "Keep it short."}},
        {"siteText", "textAdvice"}, "status_success");
    // A numeric title and an array advice set nothing, a fractional length is shown as 57.5, and
    // no status leaves the form's icon.
    row("meta, fractional length only", R"({"type": "meta", "title": 5, "length": 57.5, "advice": ["x"]})",
        "meta_cell", {{"textLength", "Length: 57.5"}}, {}, formIcon);

    // Each property becomes a bullet line ending in a newline, including the last.
    row("og_meta", R"({"type": "og_meta", "title": "Open Graph", "status": "success", "advice": "Share well.",
                      "properties": {"og:title": "Example", "og:image": "https://a.test/i.png", "og:type": "website"}})",
        "og_cell",
        {{"sectionHeading", "Open Graph"},
         {"textAdvice", "Share well."},
         // In the order the parsed object hands its pairs out: by name.
         {"propertiesLabel",
          "\u2022 og:image: https://a.test/i.png\n\u2022 og:title: Example\n\u2022 og:type: website\n"}},
        {"textAdvice", "propertiesLabel"}, "status_success");
    // Empty properties still colour the label grey, though it shows no text.
    row("og_meta, empty properties", R"({"type": "og_meta", "properties": {}})", "og_cell",
        {{"propertiesLabel", ""}}, {"propertiesLabel"}, formIcon);
    // One non-text property value leaves propertiesLabel as the form built it, while the status
    // still sets the icon.
    row("og_meta, properties not all texts",
        R"({"type": "og_meta", "status": "error", "properties": {"a": "1", "b": 2}})", "og_cell", {}, {},
        "status_error");

    // The count rows expect the total cut toward zero: 2.9 gives 2, -0.5 gives 0 and so the none
    // text, 1e20 prints all its digits; the found texts keep a double space before "on".
    row("images, none",
        R"({"type": "images", "title": "Images", "status": "success", "total": 0, "advice": "Fine."})",
        "images_cell",
        {{"sectionHeading", "Images"},
         {"countLabel", "We did not find any images on this web page."},
         {"adviceLabel", "Fine."}},
        {"countLabel", "adviceLabel"}, "status_success");
    row("images, one", R"({"type": "images", "total": 1})", "images_cell",
        {{"countLabel", "We found one image  on this web page."}}, {"countLabel"}, formIcon);
    row("images, twelve", R"({"type": "images", "total": 12})", "images_cell",
        {{"countLabel", "We found 12 images  on this web page."}}, {"countLabel"}, formIcon);
    row("images, fraction dropped", R"({"type": "images", "total": 2.9})", "images_cell",
        {{"countLabel", "We found 2 images  on this web page."}}, {"countLabel"}, formIcon);
    row("images, negative", R"({"type": "images", "total": -3})", "images_cell",
        {{"countLabel", "We found -3 images  on this web page."}}, {"countLabel"}, formIcon);
    row("images, below one half", R"({"type": "images", "total": -0.5})", "images_cell",
        {{"countLabel", "We did not find any images on this web page."}}, {"countLabel"}, formIcon);
    row("images, beyond any integer", R"({"type": "images", "total": 1e20})", "images_cell",
        {{"countLabel", "We found 100000000000000000000 images  on this web page."}}, {"countLabel"},
        formIcon);
    // A total given as text writes no countLabel, but the advice is still shown.
    row("images, total as text", R"({"type": "images", "total": "5", "advice": "Add alt texts."})",
        "images_cell", {{"adviceLabel", "Add alt texts."}}, {"adviceLabel"}, formIcon);

    // Text ratio entries use the images cell; the comparison word in the status is dropped, so
    // "less_than error" gives status_error.
    row("text_ratio",
        R"({"type": "text_ratio", "title": "Text ratio", "status": "less_than error", "value": 3.5,
                         "advice": "Write more."})",
        "images_cell",
        {{"sectionHeading", "Text ratio"}, {"countLabel", "Ratio: 3.5%"}, {"adviceLabel", "Write more."}},
        {"countLabel", "adviceLabel"}, "status_error");

    row("https", R"({"type": "https", "title": "HTTPS", "status": "success", "advice": "Secure."})",
        "text_cell", {{"sectionHeading", "HTTPS"}, {"textField", "Secure."}}, {"textField"},
        "status_success");
    row("one-line, advice not text", R"({"type": "flash", "title": "Flash", "advice": {"a": 1}})",
        "text_cell", {{"sectionHeading", "Flash"}}, {}, formIcon);
    row("document_deprecated success",
        R"({"type": "document_deprecated", "title": "Deprecated", "status": "success", "advice": "None found."})",
        "text_cell", {{"sectionHeading", "Deprecated"}, {"textField", "None found."}}, {"textField"},
        "status_success");
    // The doctype entry shows its doctype, not its advice.
    row("document_doctype",
        R"({"type": "document_doctype", "title": "Doctype", "status": "success", "doctype": "HTML5",
                               "advice": "Not shown."})",
        "text_cell", {{"sectionHeading", "Doctype"}, {"textField", "HTML5"}}, {"textField"},
        "status_success");

    // URL entries show the data's length and domain instead of the advice; only the domain label
    // turns grey.
    row("usability_url",
        R"({"type": "usability_url", "title": "URL", "status": "success", "advice": "Not shown.",
                            "data": {"length": 18, "domain": "a.test"}})",
        "images_cell", {{"sectionHeading", "URL"}, {"countLabel", "Length: 18"}, {"adviceLabel", "a.test"}},
        {"adviceLabel"}, "status_success");
    // Data that is not an object fills only the heading and the icon.
    row("usability_url, data not an object",
        R"({"type": "usability_url", "title": "URL", "status": "error", "advice": "Not shown.", "data": [18]})",
        "images_cell", {{"sectionHeading", "URL"}}, {}, "status_error");

    row("document_w3c", R"({"type": "document_w3c", "title": "W3C", "status": "error", "advice": "Not shown.",
                           "data": {"errors": 3, "warnings": 0}})",
        "images_cell",
        {{"sectionHeading", "W3C"}, {"countLabel", "Errors: 3"}, {"adviceLabel", "Warnings: 0"}},
        {"countLabel", "adviceLabel"}, "status_error");
    row("document_w3c, data not an object",
        R"({"type": "document_w3c", "title": "W3C", "status": "success", "advice": "Not shown.", "data": "3"})",
        "images_cell", {{"sectionHeading", "W3C"}}, {}, "status_success");
}

void TestTextCells::fill()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, identifier);
    QFETCH(QVariantMap, texts);
    QFETCH(QStringList, grey);
    QFETCH(QString, icon);

    ReportTableFixture fixture;
    const QJsonArray entries = jsonArray("[" + entry + "]");
    fixture.showEntries(entries);
    TableCellView *view = fixture.cell(ReportTableFixture::contentColumn, 0);
    QVERIFY(view);
    QCOMPARE(view->identifier(), identifier);

    // The table hands the same view back for the same row; filled again, it
    // shows which fields this entry sets and which it leaves.
    stamp(view);
    fixture.showEntries(entries);
    // The table must recycle the same view for the same row, otherwise the stamp tells nothing.
    QCOMPARE(fixture.cell(ReportTableFixture::contentColumn, 0), view);

    for (const QLabel *label : view->findChildren<QLabel *>()) {
        const QString name = label->objectName();
        // A label missing from texts yields an empty string through value().toString(), so it must
        // show no text at all.
        QCOMPARE(label->text(), texts.value(name).toString());
        // The colour the label draws its text in, wherever it sits.
        const bool isGrey = label->palette().color(label->foregroundRole()) == grayTextColor();
        // Grey labels must draw in grayTextColor(); all others must carry no palette of their own,
        // so the stamp's black is cleared.
        QVERIFY2(grey.contains(name) ? isGrey : !label->testAttribute(Qt::WA_SetPalette), qPrintable(name));
    }
    // Every expected outlet must exist, so a misspelled name in texts fails instead of passing
    // unnoticed.
    for (const QString &name : texts.keys())
        QVERIFY2(view->findChild<QLabel *>(name), qPrintable(name));
    auto *sectionIcon = view->findChild<platform::ImageView *>(QStringLiteral("sectionIcon"));
    QCOMPARE(sectionIcon ? sectionIcon->image().name() : noIconOutlet, icon);
}

// The length's bold font goes with its row: an images row shown later in
// the same view has the form's font again.
void TestTextCells::boldLengthFontStaysWithItsRow()
{
    ReportTableFixture fixture;
    // An images row is shown first to capture the count label's font as the form built it.
    fixture.showEntries(jsonArray(R"([{"type": "images", "total": 4}])"));
    auto *cell = qobject_cast<AdvicesImagesCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    const QFont formFont = cell->countLabel->font();
    QVERIFY(!formFont.bold());

    // The same view, refilled for a URL entry, draws its length in a bold 13 point font.
    fixture.showEntries(jsonArray(R"([{"type": "usability_url", "data": {"length": 31}}])"));
    QCOMPARE(fixture.cell(ReportTableFixture::contentColumn, 0), cell);
    QVERIFY(cell->countLabel->font().bold());
    QCOMPARE(cell->countLabel->font().pointSize(), 13);

    // Back on an images row, the count label must have the form's font again rather than the bold
    // one.
    fixture.showEntries(jsonArray(R"([{"type": "images", "total": 4}])"));
    QCOMPARE(fixture.cell(ReportTableFixture::contentColumn, 0), cell);
    QCOMPARE(cell->countLabel->text(), QStringLiteral("We found 4 images  on this web page."));
    QCOMPARE(cell->countLabel->font(), formFont);
    QVERIFY(!cell->countLabel->font().bold());
}

void TestTextCells::ratioIconDropsComparisonWords()
{
    // The comparison words are removed wherever they appear and surrounding whitespace is trimmed;
    // what remains follows "status_".
    const QList<QPair<const char *, QString>> cases = {
        {R"("less_than error")", "status_error"},
        {R"(" more_than\nsuccess\t")", "status_success"},
        {R"("successmore_than")", "status_success"},
        {R"("less_thanmore_than")", ""}, // "status_" alone: no such image
    };
    ReportTableFixture fixture;
    for (const auto &[status, icon] : cases) {
        fixture.showEntries(
            jsonArray(QByteArray(R"([{"type": "text_ratio", "value": 12, "status": )") + status + "}]"));
        auto *cell = qobject_cast<AdvicesImagesCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
        QVERIFY(cell);
        QCOMPARE(cell->sectionIcon->image().name(), icon);
        // An integer ratio is shown without decimals.
        QCOMPARE(cell->countLabel->text(), QStringLiteral("Ratio: 12%"));
    }
}

QTEST_MAIN(TestTextCells)
#include "tst_textcells.moc"
