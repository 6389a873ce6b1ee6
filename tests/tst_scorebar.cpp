/*
 * Qt Test cases for the score progress bar and its platform base. CountingProgressView subclasses
 * the base to count how often construction and each setter reach the configure, redesign and
 * update hooks. The ScoreProgressBar cases check the frames and colours of the border and fill
 * layers, the animation's timing, resizing after construction, and the rendered pixels. A last
 * case checks that the spinner view starts, changes its picture, and then holds still once
 * stopped. Each slot builds its own widgets, so no case depends on another.
 */
#include "platform/DeterminateProgressView.h"
#include "platform/SpinnerView.h"
#include "ui/ScoreProgressBar.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

namespace {

// Records how the base drives its hooks.
class CountingProgressView : public platform::DeterminateProgressView
{
public:
    // Virtual calls made while the base is being constructed cannot reach these overrides, so the
    // hook is run again here. baseDefaultsAndHooks expects exactly one counted configure and one
    // counted redesign from it.
    CountingProgressView() { configureLayers(); }

    // Plain counters of hook calls, read directly by the tests.
    int configured = 0;
    int redesigned = 0;
    int updates = 0;

protected:
    void configureLayers() override
    {
        ++configured;
        DeterminateProgressView::configureLayers();
    }
    void notifyViewRedesigned() override
    {
        ++redesigned;
        DeterminateProgressView::notifyViewRedesigned();
    }
    // Counts only and skips the base version, so the tests see how often setProgress reaches the
    // hook.
    void updateProgress() override { ++updates; }
};

// QColor built from a QRgb is always opaque, so grabbed pixels compare by their RGB alone.
QColor opaque(const QColor &color)
{
    return QColor(color.rgb());
}

} // namespace

class TestScoreBar : public QObject
{
    Q_OBJECT

private slots:
    void baseDefaultsAndHooks();
    void layersAreConfiguredAtConstruction();
    void fillGeometry_data();
    void fillGeometry();
    void borderColorReappliesTheDesign();
    void foregroundRecoloursTheFill();
    void animatedChangeEasesToTheTarget();
    void formBuiltBarFollowsItsLaterSize();
    void paintsTrackFillAndBorder();
    void spinnerStartsAndStops();
};

void TestScoreBar::baseDefaultsAndHooks()
{
    CountingProgressView view;
    QCOMPARE(view.configured, 1);
    QCOMPARE(view.redesigned, 1);
    QCOMPARE(view.updates, 0);
    QCOMPARE(view.progress(), 0.0);
    QVERIFY(view.animated());
    QCOMPARE(view.cornerRadius(), 5.0);
    QCOMPARE(view.background(), QColor::fromRgbF(0.344921875f, 0.4078125f, 0.462890625f));
    QCOMPARE(view.foreground(), QColor::fromRgbF(0.258984375f, 0.678515625f, 0.415625f));

    // Layer backing is on and the layer carries the design.
    QVERIFY(view.layer());
    QCOMPARE(view.layer()->backgroundColor, view.background());
    QCOMPARE(view.layer()->cornerRadius, 5.0);

    view.setBackground(Qt::blue);
    view.setForeground(Qt::red);
    view.setCornerRadius(2);
    // Each of the three setters redesigns once, on top of the one from construction: 1 + 3 = 4.
    QCOMPARE(view.redesigned, 4);
    QCOMPARE(view.layer()->backgroundColor, QColor(Qt::blue));
    QCOMPARE(view.layer()->cornerRadius, 2.0);

    // Stored as given, then shown.
    view.setProgress(1.7);
    QCOMPARE(view.progress(), 1.7);
    view.setProgress(-0.2);
    QCOMPARE(view.progress(), -0.2);
    // Two setProgress calls give two updates, and neither runs configureLayers again.
    QCOMPARE(view.updates, 2);
    QCOMPARE(view.configured, 1);
}

void TestScoreBar::layersAreConfiguredAtConstruction()
{
    ScoreProgressBar bar(QRect(10, 20, 206, 20));
    QCOMPARE(bar.borderColor(), QColor(Qt::black));
    QVERIFY(bar.layer());
    QCOMPARE(bar.layer()->cornerRadius, 5.0);

    const platform::ShapeLayer &track = bar.borderLayer();
    QCOMPARE(track.frame, QRectF(0, 0, 206, 20));
    QCOMPARE(track.borderWidth, 2.0);
    QCOMPARE(track.cornerRadius, 5.0);
    QCOMPARE(track.borderColor, QColor(Qt::black));

    // A full bar until the first progress change.
    const platform::ShapeLayer &fill = bar.progressLayer();
    // An inset of 3 on each side: 206 - 6 = 200 wide and 20 - 6 = 14 high, which is the whole
    // inner area.
    QCOMPARE(fill.frame, QRectF(3, 3, 200, 14));
    QCOMPARE(fill.cornerRadius, 5.0);
    QCOMPARE(fill.backgroundColor, bar.foreground());
}

void TestScoreBar::fillGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("fillWidth");
    // The fill width is progress times the inner width (width - 6): 0.87 × 200 = 174, 1.2 × 200 =
    // 240 (past the track), and for the narrow bar 0.5 × 100 = 50.
    QTest::newRow("score 87") << 206 << 0.87 << 174.0;
    QTest::newRow("empty") << 206 << 0.0 << 0.0;
    QTest::newRow("full leaves a 3-point margin") << 206 << 1.0 << 200.0;
    QTest::newRow("above 1 is not clamped") << 206 << 1.2 << 240.0;
    QTest::newRow("narrow bar") << 106 << 0.5 << 50.0;
}

void TestScoreBar::fillGeometry()
{
    QFETCH(int, width);
    QFETCH(double, progress);
    QFETCH(double, fillWidth);
    ScoreProgressBar bar(QRect(0, 0, width, 20));
    // With animation off, the frame holds its target as soon as setProgress returns.
    bar.setAnimated(false);
    bar.setProgress(progress);
    QCOMPARE(bar.progress(), progress);
    const QRectF fill = bar.progressLayer().frame;
    QCOMPARE(fill.x(), 3.0);
    QCOMPARE(fill.y(), 3.0);
    QCOMPARE(fill.height(), 14.0);
    QCOMPARE(fill.width(), fillWidth);
}

void TestScoreBar::borderColorReappliesTheDesign()
{
    ScoreProgressBar bar(QRect(0, 0, 206, 20));
    // Disturb the fill colour behind the bar's back.
    platform::ShapeLayer fill = bar.progressLayer();
    fill.backgroundColor = Qt::magenta;
    bar.setProgressLayer(fill);

    // setBorderColor must reapply the whole design, so the magenta fill goes back to the
    // foreground colour and the corner radius is set again.
    bar.setBorderColor(Qt::darkGreen);
    QCOMPARE(bar.borderColor(), QColor(Qt::darkGreen));
    QCOMPARE(bar.borderLayer().borderColor, QColor(Qt::darkGreen));
    QCOMPARE(bar.progressLayer().backgroundColor, bar.foreground());
    QCOMPARE(bar.layer()->cornerRadius, bar.cornerRadius());
}

void TestScoreBar::foregroundRecoloursTheFill()
{
    ScoreProgressBar bar(QRect(0, 0, 206, 20));
    bar.setForeground(Qt::cyan);
    QCOMPARE(bar.progressLayer().backgroundColor, QColor(Qt::cyan));
    bar.setBackground(Qt::yellow);
    QCOMPARE(bar.layer()->backgroundColor, QColor(Qt::yellow));
}

void TestScoreBar::animatedChangeEasesToTheTarget()
{
    ScoreProgressBar bar(QRect(0, 0, 206, 20));
    QVERIFY(bar.animated());
    QElapsedTimer clock;
    clock.start();
    bar.setProgress(0.5);
    // Still on its way right after the change.
    QVERIFY(bar.progressLayer().frame.width() > 100.0);
    QTRY_COMPARE_WITH_TIMEOUT(bar.progressLayer().frame.width(), 100.0, 2000);
    // At least 400 ms must pass before the target is reached, which shows the change was eased
    // rather than jumped.
    QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));

    // A change mid-animation carries on from where the fill is.
    bar.setProgress(1.0);
    QTest::qWait(100);
    const double midway = bar.progressLayer().frame.width();
    // After 100 ms heading towards 200, the width must lie strictly between the old and the new
    // target.
    QVERIFY(midway > 100.0 && midway < 200.0);
    bar.setProgress(0.0);
    // Reversing continues from the current width, with one point of slack, instead of restarting
    // from an earlier value.
    QVERIFY(bar.progressLayer().frame.width() <= midway + 1);
    QTRY_COMPARE_WITH_TIMEOUT(bar.progressLayer().frame.width(), 0.0, 2000);

    // Without the flag the fill jumps, and a pending animation is dropped.
    bar.setProgress(1.0);
    // The animation towards 1.0 is still pending when the flag is turned off. After 600 ms the
    // width must still be 50, so that animation never resumed.
    bar.setAnimated(false);
    bar.setProgress(0.25);
    QCOMPARE(bar.progressLayer().frame.width(), 50.0);
    QTest::qWait(600);
    QCOMPARE(bar.progressLayer().frame.width(), 50.0);
}

void TestScoreBar::formBuiltBarFollowsItsLaterSize()
{
    // A form makes the bar at a default size and sizes it afterwards.
    QWidget window;
    auto *bar = new ScoreProgressBar(&window);
    bar->setAnimated(false);
    bar->setProgress(0.5);
    // The size is set after construction and after progress: a height of 24 gives an 18-high fill,
    // and half of the 200 inner width is 100.
    bar->setGeometry(0, 0, 206, 24);
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(bar->borderLayer().frame, QRectF(0, 0, 206, 24));
    QCOMPARE(bar->progressLayer().frame, QRectF(3, 3, 100, 18));

    // A width of 306 gives an inner width of 300, so half of it is 150.
    bar->resize(306, 24);
    QCOMPARE(bar->borderLayer().frame, QRectF(0, 0, 306, 24));
    QCOMPARE(bar->progressLayer().frame, QRectF(3, 3, 150, 18));
}

void TestScoreBar::paintsTrackFillAndBorder()
{
    ScoreProgressBar bar(QRect(0, 0, 206, 20));
    bar.setAnimated(false);
    bar.setBackground(QColor(200, 200, 200));
    bar.setForeground(QColor(0, 128, 0));
    bar.setBorderColor(QColor(0, 0, 255));
    bar.setProgress(0.5);
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.size(), QSize(206, 20));
    // At 0.5 the fill covers x from 3 to 103, so x 50 falls in the fill and x 150 in the empty
    // track.
    QCOMPARE(opaque(image.pixelColor(50, 10)), QColor(0, 128, 0));    // fill
    QCOMPARE(opaque(image.pixelColor(150, 10)), QColor(200, 200, 200)); // empty track
    QCOMPARE(opaque(image.pixelColor(0, 10)), QColor(0, 0, 255));     // border on the left
    QCOMPARE(opaque(image.pixelColor(1, 10)), QColor(0, 0, 255));
    QCOMPARE(opaque(image.pixelColor(205, 10)), QColor(0, 0, 255));   // and on the right
    QCOMPARE(opaque(image.pixelColor(100, 0)), QColor(0, 0, 255));    // top
    QCOMPARE(opaque(image.pixelColor(100, 19)), QColor(0, 0, 255));   // bottom
    // The border is drawn above the fill, which starts 3 points in.
    QCOMPARE(opaque(image.pixelColor(2, 10)), QColor(200, 200, 200));
    QCOMPARE(opaque(image.pixelColor(3, 10)), QColor(0, 128, 0));
}

void TestScoreBar::spinnerStartsAndStops()
{
    platform::SpinnerView spinner;
    spinner.resize(32, 32);
    QVERIFY(!spinner.isAnimating());
    const QImage resting = spinner.grab().toImage();
    spinner.startAnimation();
    // A second start while already running must leave the spinner animating.
    spinner.startAnimation();
    QVERIFY(spinner.isAnimating());
    QTest::qWait(200);
    // After 200 ms the picture must differ from the resting one.
    QVERIFY(spinner.grab().toImage() != resting);
    spinner.stopAnimation();
    QVERIFY(!spinner.isAnimating());
    const QImage stopped = spinner.grab().toImage();
    // Once stopped, the picture must stay the same over time.
    QTest::qWait(100);
    QCOMPARE(spinner.grab().toImage(), stopped);
}

QTEST_MAIN(TestScoreBar)
#include "tst_scorebar.moc"
