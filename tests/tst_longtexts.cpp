/*
 * Checks that service texts of any length end up as bounded text in the report UI: whole lines
 * only, cut with an ellipsis, and never overlapping another label. Helpers build the inputs: long
 * texts broken by spaces, a whole report JSON where every text field carries the long text, and
 * per-cell-kind entry templates with a "%1" slot. Other helpers probe the output: the visible
 * non-empty labels, whether a label's height holds its shown lines, and the tooltip that a
 * synthetic hover raises. Tests drive either the whole application through AppHarness or a bare
 * report table through ReportTableFixture, then read label texts back through
 * ElidedLabel::shownLines. Each data-driven test pairs a _data slot that builds rows with a slot
 * that QFETCHes them.
 */
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/TableCellView.h"
#include "platform/TableView.h"
#include "report/CellReading.h"
#include "report/OneLineCellView.h"
#include "report/StatusLineCellView.h"
#include "ui/ElidedLabel.h"
#include "ui/ElidedText.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

namespace {

// U+2026, the single ellipsis character that every cut text is expected to end with, both in the
// label text and in its last painted line.
const QChar Ellipsis(0x2026);

// Words of eight letters; the first character tells the texts apart.
QString longText(qsizetype length, QChar first)
{
    QString text(length, QLatin1Char('w'));
    text[0] = first;
    // Puts a space at indices 7, 15, 23 and so on. For example, length 20 with first 'A' gives
    // "Awwwwww wwwwwww wwww", so a wrapping label always has break points.
    for (qsizetype i = 7; i < text.size(); i += 8)
        text[i] = QLatin1Char(' ');
    return text;
}

// A report whose every text (and a competitor's domain) is `length` long.
QString longReport(qsizetype length)
{
    const QString text = longText(length, QLatin1Char('A'));
    QJsonArray advices;
    // Five advice kinds, each carrying the long text in title, advice, text and doctype, and in an
    // og:title property, so each cell kind finds it in whatever field it reads.
    for (const char *type : {"https", "meta", "og_meta", "images", "document_doctype"}) {
        QJsonObject entry{{"type", type},  {"title", text},   {"status", "error"}, {"advice", text},
                          {"text", text},  {"doctype", text}, {"total", 3},
                          {"properties", QJsonObject{{"og:title", text}}}};
        advices.append(entry);
    }
    // The competitor's domain and the two Moz link figures also carry the long text, so labels
    // outside the advice table receive it too.
    const QJsonObject semrush{{"competitors", QJsonArray{QJsonObject{{"domain", text}, {"rank", 1}}}}};
    const QJsonObject data{{"domain", text},
                           {"generated_readable", text},
                           {"score", 61},
                           {"advices", advices},
                           {"semrush", semrush},
                           {"moz_ose", QJsonObject{{"external_link_equity", text}, {"links_to_url", text}}}};
    // Serialised compactly, with the report placed under "data" beside a "status" of "SUCCESS".
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"status", "SUCCESS"}, {"data", data}}).toJson(QJsonDocument::Compact));
}

QList<QLabel *> textLabels(QWidget *view)
{
    QList<QLabel *> labels;
    // isVisibleTo(view) keeps labels that are hidden only because the view itself is not shown,
    // and drops those hidden explicitly. Empty labels are skipped, so only labels that actually
    // carry text get checked.
    for (QLabel *label : view->findChildren<QLabel *>()) {
        if (label->isVisibleTo(view) && !label->text().isEmpty())
            labels << label;
    }
    return labels;
}

// A label shows only whole lines: as many as its text area holds.
bool showsWholeLines(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const int lines = int(ElidedLabel::shownLines(label).size());
    // A label showing no lines needs no room, so it passes.
    if (lines == 0)
        return true;
    // The first line takes the font height and each further line takes the larger of line spacing
    // and height. For example, 3 lines with spacing 16 and height 15 need 2 × 16 + 15 = 47 pixels
    // of contents rect.
    const int needed = (lines - 1) * qMax(metrics.lineSpacing(), metrics.height()) + metrics.height();
    return needed <= label->contentsRect().height();
}

// The text a hover shows over the label, as the tooltip window has it.
QString hoverText(QLabel *label)
{
    const QPoint middle = label->rect().center();
    // A ToolTip help event at the label's centre, in local and global coordinates, is what a real
    // hover delivers. sendEvent handles it synchronously, so the tooltip is already up (or not)
    // when the next line reads it.
    QHelpEvent event(QEvent::ToolTip, middle, label->mapToGlobal(middle));
    QApplication::sendEvent(label, &event);
    // An empty string means the label raised no tooltip.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// One entry of each fixed-height cell kind, every text of it "%1".
QList<std::pair<const char *, QByteArray>> longTextEntries()
{
    // Every text field of an entry carries the "%1" slot, so the single QString::arg call in
    // withText fills all of them with one text.
    const QByteArray texts = R"("title": "%1", "advice": "%1", "text": "%1", "doctype": "%1")";
    QList<std::pair<const char *, QByteArray>> entries;
    // Wraps each kind's own keys and the shared text keys in braces, giving one JSON object per
    // cell kind, named for its test row.
    auto add = [&](const char *name, const char *keys) {
        entries.append({name, QByteArray("{") + keys + ", " + texts + "}"});
    };
    add("one-line check", R"("type": "https", "status": "error")");
    add("doctype", R"("type": "document_doctype", "status": "success")");
    // Besides the shared texts, some kinds add keys of their own: a length, Open Graph properties
    // whose values are also "%1", an image total, or a nested data object with a "%1" domain.
    add("meta error", R"("type": "meta", "status": "error", "length": 3000)");
    add("meta success", R"("type": "meta", "status": "success", "length": 3000)");
    add("og error", R"("type": "og_meta", "status": "error", "properties": {"og:title": "%1", "og:url": "%1"})");
    add("og many properties",
        R"("type": "og_meta", "status": "success", "properties": {"a": "%1", "b": "%1", "c": "%1", "d": "%1", "e": "%1"})");
    add("images", R"("type": "images", "status": "error", "total": 3)");
    add("url length", R"("type": "usability_url", "status": "error", "data": {"length": 3000, "domain": "%1"})");
    return entries;
}

QJsonArray withText(const QList<QByteArray> &entries, const QString &text)
{
    QByteArray json = "[";
    for (const QByteArray &entry : entries)
        json += QString::fromUtf8(entry).arg(text).toUtf8() + (&entry == &entries.last() ? "]" : ",");
    return jsonArray(json);
}

} // namespace

// Service texts of any length: a window of megabyte texts shows at once,
// every label holds and shows only what fits, and the fixed-height report
// cells elide instead of overlapping.
class TestLongTexts : public QObject
{
    Q_OBJECT

private slots:
    void hugeTextsShowBounded();
    void plainLabelsElideThroughCellReading();
    void cellsElideLongTexts_data();
    void cellsElideLongTexts();
    void longTextRowsPicture();
    void openGraphErrorHeadingWhole_data();
    void openGraphErrorHeadingWhole();
    void headerAtMinimumSize();
    void cutsEndOnWholeGraphemes_data();
    void cutsEndOnWholeGraphemes();
};

void TestLongTexts::hugeTextsShowBounded()
{
    AppHarness harness;
    // Two million characters for the domain the site is added under, and for every text of its
    // report.
    const QString domain = longText(2000000, QLatin1Char('d'));
    harness.addSite(domain, longReport(2000000));
    QElapsedTimer timer;
    timer.start();
    // The timer spans row selection, the wait for the analysis and a forced repaint, so the logged
    // figure is the whole cost of showing the huge report.
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd(1, 120000));
    harness.app().mainWindow()->repaint();
    qInfo("selection to painted report: %lld ms (150 ms of it the harness's own wait)", timer.elapsed());
    QVERIFY(AppHarness::saveScreenshot(harness.app().mainWindow(), QStringLiteral("huge_texts")));

    Ui::MainWindowForm &f = harness.form();
    // Long figures take the room they can, never the captions' words.
    for (QLabel *caption : f.figuresStrip->findChildren<QLabel *>(QRegularExpression(QStringLiteral("Caption$"))))
        QCOMPARE(ElidedLabel::shownLines(caption).join(QLatin1Char(' ')), caption->text());
    // Four header labels, the first competitor label, the labels of the domains table's first
    // cell, and every label of over 100 characters in the first two columns of the advice rows.
    // value(0) gives nullptr when the competitors view has no text label, which the QVERIFY below
    // catches.
    QList<QLabel *> labels{f.reportDomainName, f.reportDate, f.linksEquity, f.linksToUrl};
    labels << textLabels(f.semCompetitorsView).value(0);
    labels << textLabels(f.domainsTable->viewAtColumn(0, 0));
    for (int row = 0; row < f.advicesTable->numberOfRows(); ++row) {
        for (int column = 0; column < 2; ++column) {
            for (QLabel *label : textLabels(f.advicesTable->viewAtColumn(column, row))) {
                if (label->text().size() > 100)
                    labels << label;
            }
        }
    }
    // The fixed count (4 + 1 + 1 + 5 + 12) pins the set. A label that stops receiving the long
    // text, or one that appears twice, fails here instead of slipping past the checks below.
    QCOMPARE(labels.size(), 4 + 1 + 1 + 5 + 12);
    for (QLabel *label : labels) {
        QVERIFY(label);
        const QString name = label->objectName();
        // A bounded label text is at most MaxLength characters plus the one ellipsis, and the
        // ellipsis must also end the last line actually painted.
        QVERIFY2(label->text().size() <= ElidedText::MaxLength + 1, qPrintable(name));
        QVERIFY2(label->text().endsWith(Ellipsis), qPrintable(name));
        const QStringList shown = ElidedLabel::shownLines(label);
        QVERIFY2(!shown.isEmpty() && shown.last().endsWith(Ellipsis), qPrintable(name));
        QVERIFY2(showsWholeLines(label), qPrintable(name));
    }

    // Hovering shows more of the text, bounded, as plain text.
    const QString tip = hoverText(f.reportDomainName);
    // The text starts with 'A', so the tooltip carries the report's domain text, not the 'd' text
    // the site was added under. It stays under twice MaxToolTipLength however long the domain is.
    QVERIFY(tip.contains(QStringLiteral("Awwwwww wwwwwww")));
    QVERIFY(tip.size() < 2 * ElidedText::MaxToolTipLength);
}

// A form's plain QLabel given a long text through the cells' helpers is
// bounded and painted as an ElidedLabel paints it; markup stays text.
void TestLongTexts::plainLabelsElideThroughCellReading()
{
    // Markup at the front checks that the helper sets plain text, so the tags show as literal
    // characters.
    const QString text = QStringLiteral("<b>bold?</b> ") + longText(100000, QLatin1Char('x'));
    QWidget window;
    window.resize(420, 60);
    QLabel plain(&window);
    ElidedLabel elided(&window);
    for (QLabel *label : std::initializer_list<QLabel *>{&plain, &elided}) {
        // Both labels get the same 200 × 40 size side by side, so their grabs can be compared
        // pixel for pixel.
        label->setGeometry(label == &plain ? 0 : 210, 0, 200, 40);
        cellreading::setText(label, text);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(plain.textFormat(), Qt::PlainText);
    // The 100 000-odd characters are cut to MaxLength plus the ellipsis character.
    QCOMPARE(plain.text().size(), ElidedText::MaxLength + 1);
    const QStringList shown = ElidedLabel::shownLines(&plain);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(QStringLiteral("<b>bold?</b>")));
    QVERIFY(shown.first().endsWith(Ellipsis));
    // The plain QLabel must paint exactly as the ElidedLabel beside it, which holds the same text.
    QCOMPARE(plain.grab().toImage(), elided.grab().toImage());
    const QString tip = hoverText(&plain);
    // The tooltip is rich text, so the literal tags appear in it escaped.
    QVERIFY(tip.contains(QStringLiteral("&lt;b&gt;bold?&lt;/b&gt;")));

    // A text that fits shows whole, with no tooltip of its own.
    cellreading::setText(&plain, QStringLiteral("short"));
    QCOMPARE(ElidedLabel::shownLines(&plain), QStringList{QStringLiteral("short")});
    QCOMPARE(ElidedLabel::toolTipFor(&plain), QString());
}

void TestLongTexts::cellsElideLongTexts_data()
{
    QTest::addColumn<QByteArray>("entry");
    // One row per cell kind, named by its label from longTextEntries.
    for (const auto &[name, entry] : longTextEntries())
        QTest::newRow(name) << entry;
}

// In every fixed-height cell a long text is cut with "…" at the last line
// that fits; no label overlaps another or leaves its cell.
void TestLongTexts::cellsElideLongTexts()
{
    QFETCH(QByteArray, entry);
    // 3000 characters, far more than a fixed-height row can show.
    const QString text = longText(3000, QLatin1Char('L'));
    ReportTableFixture fixture(960, 400);
    fixture.showEntries(withText({entry}, text));
    // Both the title cell and the content cell of the single row are checked.
    for (int column : {ReportTableFixture::titleColumn, ReportTableFixture::contentColumn}) {
        platform::TableCellView *cell = fixture.cell(column, 0);
        QVERIFY(cell);
        const QList<QLabel *> labels = textLabels(cell);
        QVERIFY(!labels.isEmpty());
        for (QLabel *label : labels) {
            const QString name = label->objectName();
            // The label's rect in the cell's coordinates, used for the containment check and for
            // the pairwise overlap check below.
            const QRect rect(label->mapTo(cell, QPoint(0, 0)), label->size());
            QVERIFY2(cell->rect().contains(rect), qPrintable(name));
            // Paints only the lines that fit, rather than its whole text.
            QVERIFY2(qobject_cast<ElidedLabel *>(label), qPrintable(name));
            QVERIFY2(showsWholeLines(label), qPrintable(name));
            // Only labels that carry the long text must end in the ellipsis. Labels with fixed or
            // short texts in the same cell may show whole.
            if (label->text().contains(text.left(100)))
                QVERIFY2(ElidedLabel::shownLines(label).last().endsWith(Ellipsis), qPrintable(name));
            // Every label is compared against all the others in its cell; each pair is checked
            // twice.
            for (QLabel *other : labels) {
                const QRect otherRect(other->mapTo(cell, QPoint(0, 0)), other->size());
                QVERIFY2(other == label || !rect.intersects(otherRect),
                         qPrintable(name + QStringLiteral(" overlaps ") + other->objectName()));
            }
        }
    }
}

// Every kind of row with long texts, in one picture to look at.
void TestLongTexts::longTextRowsPicture()
{
    QList<QByteArray> entries;
    for (const auto &[name, entry] : longTextEntries())
        entries << entry;
    ReportTableFixture fixture(960, 400);
    // There is no vertical scroll bar, and the table is grown to the last row's bottom (+1, since
    // QRect::bottom is inclusive), so every row shows in the screenshot.
    fixture.table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixture.showEntries(withText(entries, longText(3000, QLatin1Char('L'))));
    const int rows = fixture.table.numberOfRows();
    fixture.table.resize(960, fixture.table.rectOfRow(rows - 1).bottom() + 1);
    // Row views are made after layout, so this waits until the last row's content cell exists
    // before grabbing.
    QTRY_VERIFY(fixture.cell(ReportTableFixture::contentColumn, rows - 1));
    QVERIFY(AppHarness::saveScreenshot(&fixture.table, QStringLiteral("long_text_rows")));
}

// The 55-high error row of the Open Graph check keeps its heading whole,
// however large the advice's type: the advice takes what room is left.
void TestLongTexts::openGraphErrorHeadingWhole_data()
{
    QTest::addColumn<int>("advicePoints");
    // 0 keeps the font the form gives; 14 enlarges only the advice label.
    QTest::newRow("default type") << 0;
    QTest::newRow("large type") << 14;
}

void TestLongTexts::openGraphErrorHeadingWhole()
{
    QFETCH(int, advicePoints);
    ReportTableFixture fixture(960, 400);
    const QByteArray entry = R"([{"type": "og_meta", "title": "Open Graph tags", "status": "error",
        "advice": "The page lacks og:image and og:description. Add them so that links shared on social networks show a picture and a summary of the page.",
        "properties": {"og:title": "Demo shop", "og:type": "website", "og:url": "https://demo.test/"}}])";
    fixture.showEntries(jsonArray(entry));
    // The test relies on this error row being 55 pixels high.
    QCOMPARE(fixture.table.rectOfRow(0).height(), 55);
    platform::TableCellView *cell = fixture.cell(ReportTableFixture::contentColumn, 0);
    auto *heading = cell->findChild<QLabel *>("sectionHeading");
    auto *advice = cell->findChild<QLabel *>("textAdvice");
    QVERIFY(heading && advice);
    if (advicePoints > 0) {
        QFont large = advice->font();
        large.setPointSize(advicePoints);
        advice->setFont(large);
        // Runs the cell's layout at once, so the geometries read below reflect the larger advice
        // font.
        cell->layout()->activate();
    }
    QCOMPARE(ElidedLabel::shownLines(heading), QStringList{QStringLiteral("Open Graph tags")});
    // The heading text's size in its own font. The contents rect must cover it in both dimensions,
    // so no part of the heading is clipped.
    const QSize needed = QFontMetrics(heading->font()).size(0, heading->text());
    QVERIFY(heading->contentsRect().width() >= needed.width());
    QVERIFY(heading->contentsRect().height() >= needed.height());
    // The advice yields the room, never the heading: the two must not overlap, and the advice
    // shows only whole lines.
    QVERIFY(!heading->geometry().intersects(advice->geometry()));
    QVERIFY(showsWholeLines(advice));
}

// At the window's smallest size every figure tile has room for its caption
// and its value, laid out whole.
void TestLongTexts::headerAtMinimumSize()
{
    AppHarness harness;
    QFile file(QStringLiteral(VANTREL_FIXTURES "/report_full.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    harness.addSite(QStringLiteral("vantrel-demo.test"), QString::fromUtf8(file.readAll()));
    MainWindow *window = harness.app().mainWindow();
    // Resized before the report is shown, so the test sees whether filling the header forces the
    // window to grow.
    window->resize(window->minimumSize());
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    QTest::qWait(700); // the score bar's fill animation
    // The window still has its minimum size after the report and the animation, so the tiles were
    // laid out in the smallest space.
    QCOMPARE(window->size(), window->minimumSize());
    QWidget *strip = harness.form().figuresStrip;
    // Only the strip's direct QFrame children are tiles: seven of them, each with a caption and a
    // value label.
    const QList<QFrame *> tiles = strip->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(tiles.size(), 7);
    for (QFrame *tile : tiles) {
        QVERIFY2(strip->contentsRect().contains(tile->geometry()), qPrintable(tile->objectName()));
        const QList<QLabel *> labels = tile->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        for (QLabel *label : labels) {
            const QString name = label->objectName();
            QVERIFY2(tile->rect().contains(label->geometry()), qPrintable(name));
            // The joined shown lines equal the text, so nothing in any tile is elided.
            QCOMPARE(ElidedLabel::shownLines(label).join(QLatin1Char(' ')), label->text());
            const QSize hint = label->sizeHint();
            // A wrapping label needs its minimum width and the height its width calls for. A
            // non-wrapping label needs its full size hint.
            if (label->wordWrap()) {
                QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(name));
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(name));
            } else {
                QVERIFY2(label->width() >= hint.width() && label->height() >= hint.height(), qPrintable(name));
            }
        }
    }
    QVERIFY(AppHarness::saveScreenshot(window, QStringLiteral("header_minimum_size")));

}

void TestLongTexts::cutsEndOnWholeGraphemes_data()
{
    // Where the text is cut (a tooltip, a label's bound, a one-line cell
    // or a check line), the grapheme standing across the cut, how many
    // characters before the cut it starts, and what is kept of it.
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("grapheme");
    QTest::addColumn<int>("startsBefore");
    QTest::addColumn<QString>("kept");
    // A combining acute accent, repeated to build graphemes of 51 and 201 UTF-16 units after the
    // "e".
    const QString marks = QStringLiteral("\u0301");
    for (const char *cut : {"tooltip", "label", "one-line cell", "check line"}) {
        const QString name = QString::fromLatin1(cut);
        // Each grapheme starts startsBefore units before the cut and runs past it. The emoji is
        // one surrogate pair starting 1 before; the emoji with skin tone and the flag are two
        // pairs each, starting 2 and 3 before. An empty kept means the whole grapheme must be
        // dropped.
        QTest::addRow("%s: emoji", cut) << name << QStringLiteral("\U0001F600") << 1 << QString();
        QTest::addRow("%s: emoji and skin tone", cut) << name << QStringLiteral("\U0001F44D\U0001F3FD") << 2
                                                      << QString();
        QTest::addRow("%s: letter and marks", cut) << name << QStringLiteral("e\u0301\u0302") << 1 << QString();
        QTest::addRow("%s: flag", cut) << name << QStringLiteral("\U0001F1EB\U0001F1F7") << 3 << QString();
        QTest::addRow("%s: fifty marks", cut) << name << "e" + marks.repeated(50) << 20 << QString();
        // Longer than any written grapheme: cut after a whole character.
        QTest::addRow("%s: two hundred marks", cut) << name << "e" + marks.repeated(200) << 100
                                                    << "e" + marks.repeated(99);
    }
}

void TestLongTexts::cutsEndOnWholeGraphemes()
{
    QFETCH(QString, cut);
    QFETCH(QString, grapheme);
    QFETCH(int, startsBefore);
    QFETCH(QString, kept);
    // The tooltip and label cuts sit at their ElidedText bounds. Both cell kinds are checked with
    // the cut at 1000 characters.
    const qsizetype length = cut == QStringLiteral("tooltip") ? ElidedText::MaxToolTipLength
                             : cut == QStringLiteral("label") ? ElidedText::MaxLength
                                                              : 1000;
    // length − startsBefore x's put the grapheme's first unit startsBefore units before the cut.
    // For a label and the emoji, MaxLength − 1 x's make the emoji fill units MaxLength − 1 and
    // MaxLength, so it straddles the bound.
    const QString before = QString(length - startsBefore, QLatin1Char('x'));
    const QString text = before + grapheme + QStringLiteral(" and more");
    QString shown;
    if (cut == QStringLiteral("tooltip")) {
        shown = ElidedText::toolTip(text, QFont());
        // The tooltip comes wrapped in a paragraph. Its closing tag is chopped off so the cut end
        // itself can be compared.
        QVERIFY(shown.endsWith(QStringLiteral("</p>")));
        shown.chop(4);
    } else if (cut == QStringLiteral("label")) {
        QLabel label;
        cellreading::setText(&label, text);
        shown = label.text();
    } else if (cut == QStringLiteral("one-line cell")) {
        OneLineCellView cell;
        cell.setCellText(text, false);
        shown = cell.textField->text() + Ellipsis; // the label elides what it cannot show
    } else {
        StatusLineCellView cell;
        cell.setLine(text);
        shown = cell.textField->text() + Ellipsis;
    }
    // A cut between the two halves of a surrogate pair would leave a lone surrogate and fail this
    // check.
    QVERIFY(QStringView(shown).isValidUtf16());
    // On failure, the last eight characters of the shown text are printed.
    QVERIFY2(shown.endsWith(QStringLiteral("xxx") + kept + Ellipsis), qPrintable(shown.right(8)));
}

QTEST_MAIN(TestLongTexts)
#include "tst_longtexts.moc"
