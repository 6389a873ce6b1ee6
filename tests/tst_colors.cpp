/*
 * Tests the shared colours, the hex colour reader and writer, and several Utils helpers: the
 * palette, the score-to-colour thresholds, error texts and the machine UUID. Most checks are
 * data-driven: each _data slot fills a table, and the slot of the same name runs once per row
 * after fetching its columns. The shared colour getters are expected to hand out one object per
 * colour, so both their addresses and their components are compared.
 */
#include "sites/Utils.h"
#include "ui/HexColor.h"
#include "ui/SharedColors.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void sharedColoursAreBuiltOnceAndOpaque();
    void sharedColourComponents_data();
    void sharedColourComponents();
    void hexStringReads_data();
    void hexStringReads();
    void hexStringRoundTrips_data();
    void hexStringRoundTrips();
    void toHexStringCutsTowardZero();
    void paletteTakesTheFirstColours_data();
    void paletteTakesTheFirstColours();
    void scoreColourThresholds_data();
    void scoreColourThresholds();
    void translateError_data();
    void translateError();
    void uuidOfThisMachineHasTheStandardForm();
    void uuidFromSources_data();
    void uuidFromSources();
};

void TestColors::sharedColoursAreBuiltOnceAndOpaque()
{
    using Getter = const QColor &(*)();
    // Each getter is called twice; equal addresses mean the colour is built once and returned by
    // reference, and an alphaF of 1.0 means fully opaque.
    for (Getter getter : {&tableBorderColor, &grayTextColor, &scoreBadColor, &scoreMediumColor, &scoreGoodColor}) {
        QCOMPARE(&getter(), &getter());
        QCOMPARE(getter().alphaF(), 1.0f);
    }
}

void TestColors::sharedColourComponents_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    // The first two colours are given as fractions, and the score colours as bytes over 255, e.g.
    // 221 / 255.0 ≈ 0.8667.
    QTest::newRow("tableBorderColor") << tableBorderColor() << 0.871 << 0.922 << 0.949;
    QTest::newRow("grayTextColor") << grayTextColor() << 0.624 << 0.624 << 0.624;
    QTest::newRow("scoreBadColor") << scoreBadColor() << 221 / 255.0 << 75 / 255.0 << 57 / 255.0;
    QTest::newRow("scoreMediumColor") << scoreMediumColor() << 253 / 255.0 << 161 / 255.0 << 0.0;
    QTest::newRow("scoreGoodColor") << scoreGoodColor() << 0.0 << 154 / 255.0 << 45 / 255.0;
}

void TestColors::sharedColourComponents()
{
    QFETCH(QColor, color);
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    // Colours keep 16 bits a component.
    const double tolerance = 1.0 / 65535;
    QVERIFY(qAbs(color.redF() - red) <= tolerance);
    QVERIFY(qAbs(color.greenF() - green) <= tolerance);
    QVERIFY(qAbs(color.blueF() - blue) <= tolerance);
}

void TestColors::hexStringReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // Expected reading: blanks around the text and after '#' are skipped, and an optional 0x or 0X
    // may follow. Hex digits are then read up to the first other character. Text with no digits
    // gives black.
    QTest::newRow("hash") << "#fc9b3b" << QColor(252, 155, 59);
    QTest::newRow("bare") << "dd4b39" << QColor(221, 75, 57);
    QTest::newRow("upper case") << "DD4B39" << QColor(221, 75, 57);
    QTest::newRow("blanks and line ends") << " \t#dd4b39\n" << QColor(221, 75, 57);
    QTest::newRow("blanks after the hash are skipped") << "# dd4b39" << QColor(221, 75, 57);
    QTest::newRow("0x prefix") << "0x009a2d" << QColor(0, 154, 45);
    QTest::newRow("0X prefix after hash") << "#0X009a2d" << QColor(0, 154, 45);
    QTest::newRow("empty") << "" << black;
    QTest::newRow("blank only") << "  \n" << black;
    QTest::newRow("no hex digits") << "zebra" << black;
    QTest::newRow("hash only") << "#" << black;
    QTest::newRow("two hashes") << "##ffffff" << black;
    QTest::newRow("0x without digits") << "0x" << black;
    // Reading stops at 'g', leaving 0xfd, which lands in the blue byte.
    QTest::newRow("stops at first other character") << "fdg100" << QColor(0, 0, 0xfd);
    // fff reads as the number 0x000fff: red 0, green 0x0f = 15, blue 0xff = 255.
    QTest::newRow("three digits are a number, no short form") << "fff" << QColor(0, 15, 255);
    // The value 0xff102030 keeps only its low three bytes, 0x10, 0x20 and 0x30.
    QTest::newRow("only the low three bytes count") << "ff102030" << QColor(0x10, 0x20, 0x30);
    QTest::newRow("largest 32-bit number") << "ffffffff" << white;
    // A number that overflows 32 bits reads as 0xffffffff, whose low three bytes give white.
    QTest::newRow("beyond 32 bits reads as all bits set") << "100000000" << white;
    QTest::newRow("far beyond 32 bits") << "123456789abcdef0123" << white;
}

void TestColors::hexStringReads()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor color = HexColor::initWithHexString(text);
    QCOMPARE(color, expected);
    // Every row must come back fully opaque, whatever the text.
    QCOMPARE(color.alpha(), 255);
}

void TestColors::hexStringRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The expected output is '#' followed by six lower-case digits, zero-padded, so 0x009a2d stays
    // #009a2d and fff becomes #000fff.
    QTest::newRow("medium score") << "fda100" << "#fda100";
    QTest::newRow("good score keeps leading zeros") << "009a2d" << "#009a2d";
    QTest::newRow("upper case comes back lower") << "#46AFBA" << "#46afba";
    QTest::newRow("black") << "" << "#000000";
    QTest::newRow("white") << "ffffff" << "#ffffff";
    QTest::newRow("short number") << "fff" << "#000fff";
}

void TestColors::hexStringRoundTrips()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(HexColor::toHexString(HexColor::initWithHexString(text)), expected);
}

void TestColors::toHexStringCutsTowardZero()
{
    // Colours made from exact bytes must come back unchanged. tableBorderColor's fractions are cut
    // toward zero: blue 241.995 gives 241 = f1, where rounding would give f2.
    QCOMPARE(HexColor::toHexString(scoreMediumColor()), QStringLiteral("#fda100"));
    QCOMPARE(HexColor::toHexString(scoreGoodColor()), QStringLiteral("#009a2d"));
    QCOMPARE(HexColor::toHexString(scoreBadColor()), QStringLiteral("#dd4b39"));
    // 0.871 * 255 = 222.1, 0.922 * 255 = 235.1, 0.949 * 255 = 241.995.
    QCOMPARE(HexColor::toHexString(tableBorderColor()), QStringLiteral("#deebf1"));
    // Every byte must survive the trip, none cut one short.
    for (int value = 0; value < 256; ++value) {
        // value * 0x010101 repeats the byte in all three places, e.g. 0x7f gives 0x7f7f7f; arg
        // pads it to six hex digits.
        const QColor grey(value, value, value);
        QCOMPARE(HexColor::toHexString(grey), QStringLiteral("#%1").arg(value * 0x010101, 6, 16, QLatin1Char('0')));
    }
}

void TestColors::paletteTakesTheFirstColours_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expectedCount");
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("more than the palette") << 4 << 3;
}

void TestColors::paletteTakesTheFirstColours()
{
    QFETCH(int, count);
    QFETCH(int, expectedCount);
    const QList<QColor> palette{QColor(0xfc, 0x9b, 0x3b), QColor(0x46, 0xaf, 0xba), QColor(0x3e, 0xd6, 0x92)};
    // mid(0, n) takes the first n palette colours, so the expected list is the request clamped to
    // 0 through 3: a negative count gives an empty list, and 4 gives all three.
    QCOMPARE(Utils::colors(count), palette.mid(0, expectedCount));
}

void TestColors::scoreColourThresholds_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("expected");
    // Expected thresholds: 85 and up is good, 70 to 84 is medium, and below 70 is bad, negatives
    // included. The rows sit on both sides of each boundary.
    QTest::newRow("100") << 100 << "#009a2d";
    QTest::newRow("85") << 85 << "#009a2d";
    QTest::newRow("84") << 84 << "#fda100";
    QTest::newRow("70") << 70 << "#fda100";
    QTest::newRow("69") << 69 << "#dd4b39";
    QTest::newRow("0") << 0 << "#dd4b39";
    QTest::newRow("negative") << -5 << "#dd4b39";
}

void TestColors::scoreColourThresholds()
{
    QFETCH(int, score);
    QFETCH(QString, expected);
    const QColor &color = Utils::getScoreColor(score);
    QCOMPARE(HexColor::toHexString(color), expected);
    // It hands out the shared colour itself.
    QVERIFY(&color == &scoreGoodColor() || &color == &scoreMediumColor() || &color == &scoreBadColor());
}

void TestColors::translateError_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bad words") << "103" << "The website you are trying to analyze contains bad words!";
    QTest::newRow("other code") << "104" << "ERROR: 104";
    // Codes are compared as exact text, so " 103" with a leading blank falls through to "ERROR: "
    // followed by the code unchanged.
    QTest::newRow("exact comparison") << " 103" << "ERROR:  103";
    QTest::newRow("empty") << "" << "ERROR: ";
}

void TestColors::translateError()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(Utils::translateError(code), expected);
}

void TestColors::uuidOfThisMachineHasTheStandardForm()
{
    const QString uuid = Utils::getUUID();
    // The expected form is upper-case hex in groups of 8-4-4-4-12, and a second call must give the
    // same text.
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QVERIFY2(form.match(uuid).hasMatch(), qPrintable(uuid));
    QCOMPARE(Utils::getUUID(), uuid);
}

void TestColors::uuidFromSources_data()
{
    QTest::addColumn<QStringList>("contents"); // one file each; "<missing>" for none
    QTest::addColumn<QString>("expected");
    const QString zero = QStringLiteral("00000000-0000-0000-0000-000000000000");
    const QString missing = QStringLiteral("<missing>");
    // The first file holds a hyphenated UUID, taken when well-formed and turned to upper case.
    // Otherwise the second file's 32 hex digits are split into 8-4-4-4-12 groups. If neither can
    // be read, the zero string is expected.
    QTest::newRow("firmware uuid, lower case")
        << QStringList{"4c4c4544-0051-3010-8052-b4c04f4e5a31\n", "0123456789abcdef0123456789abcdef\n"}
        << "4C4C4544-0051-3010-8052-B4C04F4E5A31";
    QTest::newRow("unreadable firmware uuid falls back to the machine id")
        << QStringList{missing, "0123456789abcdef0123456789abcdef\n"} << "01234567-89AB-CDEF-0123-456789ABCDEF";
    QTest::newRow("malformed firmware uuid falls back")
        << QStringList{"not a uuid\n", "0123456789abcdef0123456789abcdef"} << "01234567-89AB-CDEF-0123-456789ABCDEF";
    // A malformed first file with no second file gives the zero string.
    QTest::newRow("hyphens in the wrong places") << QStringList{"4c4c45440-051-3010-8052-b4c04f4e5a31"} << zero;
    QTest::newRow("short machine id") << QStringList{missing, "0123456789abcdef"} << zero;
    QTest::newRow("non-hex machine id") << QStringList{missing, "0123456789abcdef0123456789abcdeg"} << zero;
    // Digits outside ASCII do not count as hex digits.
    QTest::newRow("non-ASCII digits") << QStringList{missing, QString(32, QChar(0x0663))} << zero;
    QTest::newRow("empty files") << QStringList{"", ""} << zero;
    QTest::newRow("nothing readable") << QStringList{missing, missing} << zero;
}

void TestColors::uuidFromSources()
{
    QFETCH(QStringList, contents);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList paths;
    // Each file is named by its place in the list; a "<missing>" entry keeps its path in the list
    // but no file is created there, so the reader finds nothing at that place.
    for (int i = 0; i < contents.size(); ++i) {
        paths.append(dir.filePath(QString::number(i)));
        if (contents.at(i) == QLatin1String("<missing>"))
            continue;
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file closes when it goes out of scope at the end of the loop body, so its contents
        // are on disk before getUUIDFrom reads them.
        file.write(contents.at(i).toUtf8());
    }
    QCOMPARE(Utils::getUUIDFrom(paths), expected);
}

QTEST_MAIN(TestColors)
#include "tst_colors.moc"
