/*
 * Checks the Qt widgets that stand in for table, row, cell, text-field and image views by painting
 * them and reading back pixels, palettes and rectangles. Recording wraps each bordered class to
 * capture the areas passed to drawBorder, makeBordered builds the three kinds at 300 x 40 with the
 * widget that actually paints, and renderArea paints a region onto a magenta canvas so anything
 * left magenta was not drawn by the view. Colours are compared through pixel(), which drops alpha,
 * against tableBorderColor() and grayTextColor(). Other tests cover the white window background,
 * the vertically centred title rectangle, selection-driven cell text colours and named or
 * byte-loaded images and their SVG artwork.
 */
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/TableRowView.h"
#include "platform/TableView.h"
#include "ui/DetailsWindow.h"
#include "ui/MainMenuCellView.h"
#include "ui/MainWindow.h"
#include "ui/NSTableRowViewRightBorder.h"
#include "ui/NSTableViewRightBorder.h"
#include "ui/NSViewRightBorder.h"
#include "ui/RightBorder.h"
#include "ui/SharedColors.h"
#include "ui/VerticallyCenteredTextField.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <memory>

namespace {

// A bordered view that records the areas its border was drawn for, and can
// replace the line with one of its own colour.
template<class Base>
class Recording : public Base
{
public:
    using Base::Base;
    // One rectangle per drawBorder call, in call order; a single render is expected to add exactly
    // one.
    QList<QRectF> areas;
    // A default QColor is invalid, so the base border is drawn until a test sets this.
    QColor ownLine;

protected:
    // The area is recorded before drawing so the test sees what drawBorder was given even when
    // ownLine replaces the base line.
    void drawBorder(QPainter &painter, const QRectF &rect) override
    {
        areas.append(rect);
        if (ownLine.isValid())
            painter.fillRect(RightBorder::rectFor(rect), ownLine);
        else
            Base::drawBorder(painter, rect);
    }
};

// Chooses which bordered class makeBordered builds; Q_DECLARE_METATYPE below lets it be a test
// column type.
enum class Kind { Plain, Row, Table };

// One of the three bordered views, 300 x 40, and the widget that paints its
// border (a table paints into its viewport).
struct Bordered
{
    // Owns the built widget; surface and areas are non-owning pointers into it and stay valid only
    // while view lives.
    std::unique_ptr<QWidget> view;
    QWidget *surface = nullptr;
    QList<QRectF> *areas = nullptr;
};

// Takes the address of areas before ownership moves into the unique_ptr, then sizes the surface,
// which for a table is the viewport rather than the table itself.
template<class View>
Bordered adopt(Recording<View> *view, QWidget *surface)
{
    Bordered made;
    made.areas = &view->areas;
    made.view.reset(view);
    made.surface = surface;
    made.surface->resize(300, 40);
    return made;
}

// Kind::Table leaves the switch and is built after it, so every path returns a Bordered.
Bordered makeBordered(Kind kind)
{
    switch (kind) {
    case Kind::Plain: {
        auto *view = new Recording<NSViewRightBorder>;
        return adopt(view, view);
    }
    case Kind::Row: {
        auto *view = new Recording<NSTableRowViewRightBorder>;
        return adopt(view, view);
    }
    case Kind::Table:
        break;
    }
    auto *table = new Recording<NSTableViewRightBorder>;
    return adopt(table, table->viewport());
}

QColor pixel(const QImage &image, int x, int y)
{
    // QColor's QRgb constructor ignores the alpha channel, so every pixel comparison in this file
    // is on red, green and blue only.
    return QColor(image.pixel(x, y));
}

const QColor unpainted(Qt::magenta);

// Renders the area `region` of `surface` onto a magenta canvas in view
// coordinates, without the window background, so that only what the view
// draws shows.
QImage renderArea(QWidget *surface, const QRegion &region)
{
    // Drawing only with DrawChildren leaves out the window background, and using the region's
    // top-left as the target offset keeps canvas coordinates equal to view coordinates; an area
    // from x 50 to 150 lands at canvas x 50 to 149.
    QImage canvas(surface->size(), QImage::Format_RGB32);
    canvas.fill(unpainted);
    surface->render(&canvas, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    return canvas;
}

// A table of two rows that uses the domain list's row and cell classes.
class DomainRows : public platform::TableDataSource
{
public:
    // Each cell comes from the prototype registered as "domain"; the static_cast holds only
    // because the test registers a MainMenuCellView factory under that identifier. Row 0 shows
    // "site0.test", row 1 "site1.test".
    int numberOfRows(platform::TableView *) override { return 2; }
    QWidget *viewFor(platform::TableView *table, const QString &, int row) override
    {
        auto *cell = static_cast<MainMenuCellView *>(table->makeViewWithIdentifier(QStringLiteral("domain"), nullptr));
        cell->textField->setText(QStringLiteral("site%1.test").arg(row));
        return cell;
    }
    platform::TableRowView *rowViewForRow(platform::TableView *, int) override
    {
        return new NSTableRowViewRightBorder;
    }
};

// A text field whose text is a fixed height, and whose title rectangle can be
// moved elsewhere.
class FixedHeightField : public VerticallyCenteredTextField
{
public:
    using VerticallyCenteredTextField::VerticallyCenteredTextField;
    // Stands in for the font's text height so the title rectangle does not depend on the installed
    // font.
    double height = 16;
    QPointF shift;

    // Moves the base rectangle by shift, which lets a test check that painting goes through this
    // override.
    QRectF titleRectForBounds(const QRectF &bounds) const override
    {
        return VerticallyCenteredTextField::titleRectForBounds(bounds).translated(shift);
    }

protected:
    QSizeF textSize() const override { return {40, height}; }
};

// Stops at the first pixel that differs from the background, so a single drawn pixel is enough.
bool hasInk(const QImage &image, const QColor &background)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pixel(image, x, y) != background)
                return true;
        }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestViews : public QObject
{
    Q_OBJECT

private slots:
    void windowsAreWhite();
    void borderFollowsTheRedrawnArea_data();
    void borderFollowsTheRedrawnArea();
    void selectedRowIsOneFlatArea();
    void domainListRowsAndCellsFollowTheSelection();
    void titleRectangle_data();
    void titleRectangle();
    void titleRectangleWithTheRealFont();
    void textFieldBackground_data();
    void textFieldBackground();
    void textFieldDrawsIntoItsTitleRectangle();
    void menuCellTextColour_data();
    void menuCellTextColour();
    void namedImagesAreSharedAndSized();
    void imageFromBytesKnowsItsSize();
    void artworkRenders_data();
    void artworkRenders();
};

void TestViews::windowsAreWhite()
{
    MainWindow main;
    main.setWindowTitle(QStringLiteral("Vantrel"));
    main.setCentralWidget(new QWidget);
    main.resize(200, 150);
    // awakeFromNib must set a white Window colour and turn on background filling, and the title
    // set before it must survive; the grabbed centre pixel (100, 75) confirms the fill is actually
    // painted.
    main.awakeFromNib();
    DetailsWindow details;
    details.resize(200, 150);
    details.awakeFromNib();
    for (QWidget *window : {static_cast<QWidget *>(&main), static_cast<QWidget *>(&details)}) {
        QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(window->autoFillBackground());
        const QImage image = window->grab().toImage();
        QCOMPARE(pixel(image, 100, 75), QColor(Qt::white));
    }
    QCOMPARE(main.windowTitle(), QStringLiteral("Vantrel"));
}

void TestViews::borderFollowsTheRedrawnArea_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRectF>("line");
    QTest::addColumn<QList<int>>("bandColumns");
    QTest::addColumn<QList<int>>("clearColumns");
    const std::pair<const char *, Kind> kinds[] = {
        {"plain view", Kind::Plain}, {"row view", Kind::Row}, {"table", Kind::Table}};
    for (const auto &[name, kind] : kinds) {
        // Drawn whole: a band two pixels wide inside the right edge, the
        // rest of the line clipped away.
        QTest::addRow("%s, whole", name) << kind << QRect(0, 0, 300, 40) << QRectF(299, 0, 1, 40)
                                         << QList<int>{298, 299} << QList<int>{297};
        // Only x = 50 to 150 redrawn: the line follows that area's width, not
        // the view's edge, and inside the view both of its sides show.
        QTest::addRow("%s, part", name) << kind << QRect(50, 0, 100, 40) << QRectF(99, 0, 1, 40)
                                        << QList<int>{98, 99, 100} << QList<int>{97, 101, 298, 299};
    }
}

void TestViews::borderFollowsTheRedrawnArea()
{
    QFETCH(Kind, kind);
    QFETCH(QRect, area);
    QFETCH(QRectF, line);
    QFETCH(QList<int>, bandColumns);
    QFETCH(QList<int>, clearColumns);
    const Bordered made = makeBordered(kind);
    const QImage image = renderArea(made.surface, QRegion(area));
    // Exactly one drawBorder call must cover the whole render, with the area passed unchanged.
    QCOMPARE(made.areas->size(), 1);
    QCOMPARE(made.areas->constFirst(), QRectF(area));
    QCOMPARE(RightBorder::rectFor(made.areas->constFirst()), line);
    // rgb() drops alpha so the colour matches what pixel() returns; the sampled rows include the
    // top and bottom two lines to catch a band that stops short.
    const QColor border(tableBorderColor().rgb());
    for (int y : {0, 1, 20, 38, 39}) {
        for (int x : bandColumns)
            QCOMPARE(pixel(image, x, y), border);
        for (int x : clearColumns)
            QVERIFY(pixel(image, x, y) != border);
    }
}

void TestViews::selectedRowIsOneFlatArea()
{
    Recording<NSTableRowViewRightBorder> row;
    row.resize(300, 40);
    // A line of another colour shows that the fill comes after the border.
    row.ownLine = Qt::red;
    const QColor border(tableBorderColor().rgb());

    QImage image = renderArea(&row, QRegion(0, 0, 300, 40));
    // Unselected, only the border is drawn: the red line shows at the right edge and the middle
    // stays magenta.
    QCOMPARE(pixel(image, 299, 20), QColor(Qt::red));
    QCOMPARE(pixel(image, 150, 20), unpainted);

    // Selected, the whole row including the red line becomes the border colour at every sampled
    // point, so the fill is painted after drawBorder.
    row.setSelected(true);
    image = renderArea(&row, QRegion(0, 0, 300, 40));
    for (const QPoint &point : {QPoint(0, 0), QPoint(150, 20), QPoint(299, 20), QPoint(299, 39)})
        QCOMPARE(pixel(image, point.x(), point.y()), border);
}

void TestViews::domainListRowsAndCellsFollowTheSelection()
{
    NSTableViewRightBorder table;
    table.addColumn(QStringLiteral("domain"), 200);
    // The factory gives each cell a QLabel as its text field, which textColour reads back.
    table.registerPrototype(QStringLiteral("domain"), [] {
        auto *cell = new MainMenuCellView;
        cell->textField = new QLabel(cell);
        return cell;
    });
    DomainRows rows;
    table.setDataSource(&rows);
    table.resize(220, 120);
    table.reloadData();
    table.show();
    // The table is shown and exposed before selecting so that row and cell views exist for
    // viewAtColumn and rowViewAtRow.
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    table.selectRowIndexes(1);
    const auto textColour = [&](int row) {
        // A missing cell yields an invalid QColor, which makes the comparison fail rather than
        // crash.
        auto *cell = qobject_cast<MainMenuCellView *>(table.viewAtColumn(0, row));
        return cell ? cell->textField->palette().color(QPalette::WindowText) : QColor();
    };
    QCOMPARE(textColour(1), QColor(Qt::black));
    // The selected row's cell text turns black and the other row's gray, and reselecting row 0
    // swaps them.
    QCOMPARE(textColour(0), grayTextColor());
    QVERIFY(qobject_cast<NSTableRowViewRightBorder *>(table.rowViewAtRow(1)));

    table.selectRowIndexes(0);
    QCOMPARE(textColour(0), QColor(Qt::black));
    QCOMPARE(textColour(1), grayTextColor());
}

void TestViews::titleRectangle_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRectF>("expected");
    // Worked from the rule in titleRectangleWithTheRealFont: x is left + 3 and y is top - 1 +
    // (height - textHeight) / 2, here 0 - 1 + (22 - 16) / 2 = 2.
    QTest::newRow("22 high, text 16") << QRectF(0, 0, 100, 22) << 16.0 << QMargins() << QRectF(3, 2, 100, 22);
    // Offset bounds: x 10 + 3 = 13 and y 5 - 1 + (30 - 20) / 2 = 9, size taken from the bounds,
    // 200 x 30.
    QTest::newRow("offset bounds") << QRectF(10, 5, 200, 30) << 20.0 << QMargins() << QRectF(13, 9, 200, 30);
    // Text taller than the field makes y negative: -1 + (10 - 16) / 2 = -4.
    QTest::newRow("text taller than the field")
        << QRectF(0, 0, 100, 10) << 16.0 << QMargins() << QRectF(3, -4, 100, 10);
    // The position still comes from the bounds (y 2), but the size is the bounds less the contents
    // margins: 100 - 4 - 6 = 90 wide and 22 - 1 - 3 = 18 high.
    QTest::newRow("size from the label's text area")
        << QRectF(0, 0, 100, 22) << 16.0 << QMargins(4, 1, 6, 3) << QRectF(3, 2, 90, 18);
}

void TestViews::titleRectangle()
{
    QFETCH(QRectF, bounds);
    QFETCH(double, textHeight);
    QFETCH(QMargins, margins);
    QFETCH(QRectF, expected);
    FixedHeightField field(QStringLiteral("example.test"));
    field.resize(100, 22);
    field.setContentsMargins(margins);
    field.height = textHeight;
    QCOMPARE(field.titleRectForBounds(bounds), expected);
}

void TestViews::titleRectangleWithTheRealFont()
{
    VerticallyCenteredTextField field(QStringLiteral("Vantrel"));
    field.resize(100, 22);
    const double textHeight = QFontMetricsF(field.font()).height();
    // Same formula with the font's real line height, and the field must show its text as plain
    // text.
    QCOMPARE(field.titleRectForBounds(QRectF(0, 0, 100, 22)), QRectF(3, -1 + (22 - textHeight) / 2, 100, 22));
    QCOMPARE(field.textFormat(), Qt::PlainText);
}

void TestViews::textFieldBackground_data()
{
    QTest::addColumn<bool>("drawsBackground");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("expected");
    // Without auto-fill, or with a fully transparent colour, the corner pixel (95, 1), away from
    // the text, stays magenta; only an opaque colour is painted.
    QTest::newRow("no background") << false << QColor(Qt::blue) << unpainted;
    QTest::newRow("transparent background") << true << QColor(0, 0, 255, 0) << unpainted;
    QTest::newRow("opaque background") << true << QColor(Qt::blue) << QColor(Qt::blue);
}

void TestViews::textFieldBackground()
{
    QFETCH(bool, drawsBackground);
    QFETCH(QColor, color);
    QFETCH(QColor, expected);
    VerticallyCenteredTextField field(QStringLiteral("x"));
    field.resize(100, 22);
    QPalette palette = field.palette();
    palette.setColor(field.backgroundRole(), color);
    field.setPalette(palette);
    field.setAutoFillBackground(drawsBackground);
    const QImage image = renderArea(&field, QRegion(0, 0, 100, 22));
    QCOMPARE(pixel(image, 95, 1), expected);
}

void TestViews::textFieldDrawsIntoItsTitleRectangle()
{
    FixedHeightField field(QStringLiteral("<b>Hg</b>"));
    field.resize(100, 22);
    // With the default shift the text leaves some ink inside the 100 x 22 field.
    QVERIFY(hasInk(renderArea(&field, QRegion(0, 0, 100, 22)), unpainted));
    // Moved out of view through the class's own titleRectForBounds, the
    // text leaves the field blank.
    field.shift = QPointF(0, 40);
    QVERIFY(!hasInk(renderArea(&field, QRegion(0, 0, 100, 22)), unpainted));
}

void TestViews::menuCellTextColour_data()
{
    QTest::addColumn<bool>("inRow");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("expected");
    const int normal = platform::TableCellView::Normal;
    const int emphasized = platform::TableCellView::Emphasized;
    // Only the row's selection counts, not the style written.
    QTest::newRow("selected row") << true << true << emphasized << QColor(Qt::black);
    QTest::newRow("selected row, normal style") << true << true << normal << QColor(Qt::black);
    QTest::newRow("unselected row") << true << false << normal << grayTextColor();
    QTest::newRow("unselected row, emphasized style") << true << false << emphasized << grayTextColor();
    QTest::newRow("outside a row view") << false << false << emphasized << QColor(Qt::red);
}

void TestViews::menuCellTextColour()
{
    QFETCH(bool, inRow);
    QFETCH(bool, selected);
    QFETCH(int, style);
    QFETCH(QColor, expected);
    platform::TableRowView row;
    QWidget plain;
    row.setSelected(selected);
    // The cell is a heap child of row or plain, so it is deleted with that parent at the end of
    // the test.
    auto *cell = new MainMenuCellView(inRow ? static_cast<QWidget *>(&row) : &plain);
    cell->textField = new QLabel(cell);
    QPalette palette = cell->textField->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    cell->textField->setPalette(palette);

    cell->setBackgroundStyle(platform::TableCellView::BackgroundStyle(style));
    QCOMPARE(cell->textField->palette().color(QPalette::WindowText), expected);
    // The base keeps the style it had.
    QCOMPARE(cell->backgroundStyle(), platform::TableCellView::Normal);

    // A cell without a text field is left alone.
    cell->textField = nullptr;
    // Passes only if the call with a null text field returns without touching it.
    cell->setBackgroundStyle(platform::TableCellView::Emphasized);
}

// A name gives one image for the whole run: the same icon (so Qt's cache of
// what it drew serves every view) with the artwork's own size, read once.
void TestViews::namedImagesAreSharedAndSized()
{
    const platform::Image first = platform::imageNamed(QStringLiteral("status_success"));
    const platform::Image again = platform::imageNamed(QStringLiteral("status_success"));
    const platform::Image other = platform::imageNamed(QStringLiteral("status_error"));
    // Equal cache keys show both lookups of one name share the same icon, and a different name
    // gives a different one.
    QCOMPARE(again.icon().cacheKey(), first.icon().cacheKey());
    QVERIFY(other.icon().cacheKey() != first.icon().cacheKey());
    QCOMPARE(first.name(), QStringLiteral("status_success"));
    // The natural size is the SVG's own default size read from the resource, 32 x 32 for this
    // artwork.
    QCOMPARE(first.naturalSize(), QSvgRenderer(QStringLiteral(":/images/status_success.svg")).defaultSize());
    QCOMPARE(first.naturalSize(), QSize(32, 32));
    // An unknown name yields a null image whose natural size is empty.
    QVERIFY(platform::imageNamed(QStringLiteral("no_such_image")).isNull());
    QVERIFY(platform::imageNamed(QStringLiteral("no_such_image")).naturalSize().isEmpty());

    // Shown scaled to fit, as before: a square icon fills a square view.
    platform::ImageView view;
    view.resize(24, 24);
    view.setImage(first);
    const QImage shot = view.grab().toImage();
    // A pixel one or two columns in from the left edge at mid-height is not fully transparent, so
    // the square icon is drawn out to the left edge of the 24 x 24 view.
    QVERIFY(qAlpha(shot.pixel(1, 12)) > 0 || qAlpha(shot.pixel(2, 12)) > 0);
}

void TestViews::imageFromBytesKnowsItsSize()
{
    // The picture is encoded to PNG in memory, so fromData must take the 40 x 20 size from the
    // encoded bytes alone.
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));
    QCOMPARE(platform::Image::fromData(png).naturalSize(), QSize(40, 20));
}

void TestViews::artworkRenders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    const char *const images[] = {"status_pending", "status_success", "status_error", "status_warning",
                                  "score_good",     "score_medium",   "score_bad",    "plaeholder",
                                  "small_ok",       "small_error",    "insight_error", "insight_warning",
                                  "insight_success"};
    // Each named image must resolve through imageNamed and its resource file must render.
    for (const char *name : images)
        QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral(":/images/%1.svg").arg(QLatin1String(name));
    // An empty name skips the imageNamed check, since the application icon is read straight from
    // the source tree through the fixtures path macro.
    QTest::newRow("application icon") << QString() << QStringLiteral(VANTREL_FIXTURES "/../../resources/vantrel.svg");
}

void TestViews::artworkRenders()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    if (!name.isEmpty())
        QVERIFY(!platform::imageNamed(name).isNull());
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter is ended before the pixels are read so all drawing is complete.
    painter.end();
    // Something is drawn, not just a speck.
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    // Integer division gives 64 * 64 / 10 = 409, so more than 409 of the 4096 pixels must have
    // some alpha; the count is printed when it fails.
    QVERIFY2(covered > 64 * 64 / 10, qPrintable(QString::number(covered)));
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
