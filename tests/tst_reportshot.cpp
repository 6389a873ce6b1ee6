#include "support/ReportTableFixture.h"

#include <QDir>
#include <QImage>
#include <QtTest>

// Renders the report table filled from a sample report into a picture, for
// checking the cells' look by eye.
class TestReportShot : public QObject
{
    Q_OBJECT

  private slots:
    void reportTable();
};

void TestReportShot::reportTable()
{
    ReportTableFixture fixture(960, 400);
    fixture.table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixture.showEntries(fixtureAdvices(QStringLiteral("report_text_advices.json")));
    const int rows = fixture.table.numberOfRows();
    QCOMPARE(rows, 15);
    // Tall enough to show every row at once.
    fixture.table.resize(960, fixture.table.rectOfRow(rows - 1).bottom() + 1);
    QTRY_VERIFY(fixture.table.viewAtColumn(ReportTableFixture::contentColumn, rows - 1));

    QVERIFY(QDir().mkpath(QStringLiteral(VANTREL_SCREENSHOTS)));
    const QString path = QStringLiteral(VANTREL_SCREENSHOTS "/report_table.png");
    const QImage shot = fixture.table.grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(path));
    qInfo("report table picture: %s", qPrintable(path));
}

QTEST_MAIN(TestReportShot)
#include "tst_reportshot.moc"
