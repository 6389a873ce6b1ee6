/*
 * Tests the validator's alerts and confirmation dialog, and the platform alert, by reading each
 * message box while it is on screen. Window-modal alerts return at once, so the test finds them as
 * children of a window that init creates fresh and cleanup destroys. Application-modal boxes block
 * the caller, so whenModalAlertShows starts a polling timer before the blocking call. Its callback
 * then inspects and answers the box from inside the modal loop. SeenAlert keeps the box's state so
 * that the checks can run after the box has closed.
 */
#include "platform/Alert.h"
#include "validation/Validator.h"

#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// What a shown alert looks like, read while it is on screen.
struct SeenAlert {
    QString text;
    QString informative;
    // Button titles in the order buttonsInOrder finds them; this stays empty when no button
    // carries the expected object name.
    QStringList buttons;
    QString defaultButton;
    // The default is NonModal, so an alert that was never inspected fails every modality check.
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box width in pixels at the moment of inspection, which the tests compare against a lower
    // bound only.
    int width = 0;
    // True only when the main label exists and is plain text, and the informative label, if there
    // is one, is plain text as well.
    bool plainText = false;
};

// Gathers buttons by object name, alertButton1, alertButton2 and so on, and stops at the first
// number that is missing. The order therefore follows the names, not the child list, and a gap in
// the numbering hides every later button.
QList<QPushButton *> buttonsInOrder(QMessageBox *box)
{
    QList<QPushButton *> buttons;
    // The name is built from the current count: with no buttons yet it looks for alertButton1,
    // after one append it looks for alertButton2.
    while (auto *button = box->findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(buttons.size() + 1)))
        buttons.append(button);
    return buttons;
}

SeenAlert inspect(QMessageBox *box)
{
    SeenAlert seen;
    seen.text = box->text();
    seen.informative = box->informativeText();
    for (QPushButton *button : buttonsInOrder(box))
        seen.buttons.append(button->text());
    // A box without a default button records an empty string, which then fails any comparison
    // against a title.
    seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    seen.modality = box->windowModality();
    seen.icon = box->icon();
    seen.width = box->width();
    // Looks up QMessageBox's own label object names; when a label is not found its pointer is null
    // and plainText comes out false.
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    seen.plainText = label && label->textFormat() == Qt::PlainText &&
                     (!informative || informative->textFormat() == Qt::PlainText);
    return seen;
}

// Runs `answer` on the application-modal message box once it is on screen;
// the caller is then waiting inside the box's modal loop.
void whenModalAlertShows(std::function<void(QMessageBox *)> answer)
{
    // Parented to qApp so the timer outlives this function's frame; if no box ever shows, it is
    // removed with the application.
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        // activeModalWidget gives the topmost modal widget; any modal that is not a QMessageBox
        // casts to null and the poll waits for the next tick.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stops and schedules deletion before answering, so the answer runs only once. deleteLater
        // is used because the timer is still inside its own timeout handler.
        poll->stop();
        poll->deleteLater();
        answer(box);
        // An answer that does not end the box fails the test instead of hanging it.
        QTimer::singleShot(2000, box, [box] {
            if (box->isVisible())
                box->done(QDialog::Rejected);
        });
    });
    poll->start();
}

// The first three values double as zero-based button indexes for give: FirstButton is 0 and
// ThirdButton is 2.
enum Answer { FirstButton, SecondButton, ThirdButton, EscapeKey, ReturnKey };

void give(QMessageBox *box, Answer answer)
{
    switch (answer) {
    case EscapeKey:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case ReturnKey:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    default:
        // QList::value returns a null pointer when the box has fewer buttons than the index, for
        // example ThirdButton on a box with two buttons.
        QTest::mouseClick(buttonsInOrder(box).value(int(answer)), Qt::LeftButton);
    }
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sheetAlert_data();
    void sheetAlert();
    void confirmationDialog_data();
    void confirmationDialog();
    void alertResponses_data();
    void alertResponses();

private:
    // A fresh window for each test function: init creates it and cleanup destroys it, together
    // with any alert still parented to it.
    std::unique_ptr<QWidget> window;
};

void TestDialogs::init()
{
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("window"));
    window->resize(900, 500);
    window->show();
    // The window must be exposed before a test opens a window-modal alert on it.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestDialogs::cleanup()
{
    window.reset();
}

void TestDialogs::sheetAlert_data()
{
    // "old" chooses displayAlert over displayAlertForWindow. A width of -1 chooses the overload
    // that takes a main text and the fixed width of 400.
    QTest::addColumn<bool>("old");
    QTest::addColumn<QVariant>("message");
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedInformative");
    QTest::addColumn<int>("minimumWidth");

    const QStringList two = {QStringLiteral("A"), QStringLiteral("B")};
    // Each list item is expected to be followed by "\r\n\n": A and B give "A\r\n\nB\r\n\n". The
    // old rows expect "\r\n" only.
    QTest::newRow("list") << false << QVariant(two) << QString() << -1 << "A\r\n\nB\r\n\n" << QString() << 400;
    QTest::newRow("list of one") << false << QVariant(QStringList{"A"}) << QString() << -1 << "A\r\n\n" << QString()
                                 << 400;
    // An empty list is expected to give an alert with empty text.
    QTest::newRow("empty list") << false << QVariant(QStringList()) << QString() << -1 << QString() << QString()
                                << 400;
    QTest::newRow("text") << false << QVariant(QStringLiteral("Host not found")) << QString() << -1
                          << "Host not found" << QString() << 400;
    // With a main text, the message moves into the informative text and the main text takes its
    // place.
    QTest::newRow("text under main text") << false << QVariant(QStringLiteral("details")) << "Main" << -1 << "Main"
                                          << "details" << 400;
    QTest::newRow("list under main text") << false << QVariant(two) << "Main" << -1 << "Main" << "A\r\n\nB\r\n\n"
                                          << 400;
    // The only row with an explicit width, 650, which is then the minimum width the alert must
    // reach.
    QTest::newRow("wide") << false << QVariant(QStringLiteral("x")) << QString() << 650 << "x" << QString() << 650;
    // The markup must come back verbatim; together with the plainText check this shows it is not
    // rendered as rich text.
    QTest::newRow("markup stays text") << false << QVariant(QStringLiteral("<b>x</b><img src=\"/etc\">"))
                                       << "<i>y</i>" << -1 << "<i>y</i>" << "<b>x</b><img src=\"/etc\">" << 400;
    // The old calls take no width, and their alerts are expected to be at least 500 pixels wide.
    QTest::newRow("old list") << true << QVariant(two) << QString() << -1 << "A\r\nB\r\n" << QString() << 500;
    QTest::newRow("old text") << true << QVariant(QStringLiteral("<b>A</b>")) << QString() << -1 << "<b>A</b>"
                              << QString() << 500;
}

void TestDialogs::sheetAlert()
{
    QFETCH(bool, old);
    QFETCH(QVariant, message);
    QFETCH(QString, mainText);
    QFETCH(int, width);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedInformative);
    QFETCH(int, minimumWidth);

    Validator validator;
    // A QStringList variant picks the list overloads; any other variant is passed on as a string.
    const bool isList = message.typeId() == QMetaType::QStringList;
    // Only the last branch passes the row's width, and it passes no main text.
    if (old && isList)
        validator.displayAlert(message.toStringList(), window.get());
    else if (old)
        validator.displayAlert(message.toString(), window.get());
    else if (isList && width < 0)
        validator.displayAlertForWindow(message.toStringList(), window.get(), 400, mainText);
    else if (width < 0)
        validator.displayAlertForWindow(message.toString(), window.get(), 400, mainText);
    else
        validator.displayAlertForWindow(message.toString(), window.get(), width);

    // The call has returned while the alert waits on the window.
    auto *box = window->findChild<QMessageBox *>(QStringLiteral("alert"));
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // The alert must be parented to the test window, not merely found somewhere under it.
    QCOMPARE(box->parentWidget(), window.get());
    const SeenAlert seen = inspect(box);
    QCOMPARE(seen.modality, Qt::WindowModal);
    QCOMPARE(seen.text, expectedText);
    QCOMPARE(seen.informative, expectedInformative);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
    // On failure, the message shows the actual width.
    QVERIFY2(seen.width >= minimumWidth, qPrintable(QString::number(seen.width)));
    QVERIFY(seen.plainText);

    give(box, FirstButton);
    // Looks for any message box, not only one named "alert", so that no box of any kind is left
    // behind.
    QTRY_VERIFY(!window->findChild<QMessageBox *>());
}

void TestDialogs::confirmationDialog_data()
{
    QTest::addColumn<QString>("okButton");
    QTest::addColumn<QString>("cancelButton");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");

    QTest::newRow("OK") << QString() << QString() << -1 << int(FirstButton) << true;
    QTest::newRow("Cancel") << QString() << QString() << -1 << int(SecondButton) << false;
    // Return is expected to trigger the default first button, so the answer is true; Escape, two
    // rows down, gives false.
    QTest::newRow("Return") << QString() << QString() << -1 << int(ReturnKey) << true;
    QTest::newRow("Escape") << QString() << QString() << -1 << int(EscapeKey) << false;
    QTest::newRow("own titles, first") << "Keep" << "Delete" << 600 << int(FirstButton) << true;
    QTest::newRow("own titles, second") << "Keep" << "Delete" << 600 << int(SecondButton) << false;
}

void TestDialogs::confirmationDialog()
{
    QFETCH(QString, okButton);
    QFETCH(QString, cancelButton);
    QFETCH(int, width);
    QFETCH(int, answer);
    QFETCH(bool, expected);

    SeenAlert seen;
    bool wasActiveModal = false;
    // The callback must be armed before the blocking call. Capturing by reference is sound here
    // because confirmationDialog does not return until the box is answered.
    whenModalAlertShows([&](QMessageBox *box) {
        seen = inspect(box);
        wasActiveModal = QApplication::activeModalWidget() == box;
        give(box, Answer(answer));
    });
    Validator validator;
    // The title holds markup on purpose; plainText and the exact text comparison show that it is
    // shown as typed.
    const QString title = QStringLiteral("Delete <b>example.test</b>?");
    const QString text = QStringLiteral("This cannot be undone.");
    // An empty okButton chooses the two-argument overload; the other overload takes both button
    // titles and a width.
    const bool answered = okButton.isEmpty()
                              ? validator.confirmationDialog(title, text)
                              : validator.confirmationDialog(title, text, okButton, cancelButton, width);

    QCOMPARE(answered, expected);
    QVERIFY(wasActiveModal);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.text, title);
    QCOMPARE(seen.informative, text);
    QVERIFY(seen.plainText);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    const QStringList titles = okButton.isEmpty() ? QStringList{"OK", "Cancel"} : QStringList{okButton, cancelButton};
    QCOMPARE(seen.buttons, titles);
    QCOMPARE(seen.defaultButton, titles.first());
    // A width of -1 stands for the two-argument overload, which is expected to be at least 400
    // wide.
    QVERIFY2(seen.width >= (width < 0 ? 400 : width), qPrintable(QString::number(seen.width)));
    // Once confirmationDialog has returned, no modal widget may remain.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDialogs::alertResponses_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");

    const QStringList three = {"Save", "Cancel", "Don't Save"};
    // Responses are 1000 plus the button's index: the third button gives 1002. With no buttons
    // added, one OK button is expected, which gives 1000.
    QTest::newRow("no buttons: one OK") << false << QStringList() << int(FirstButton) << 1000;
    QTest::newRow("third button") << false << three << int(ThirdButton) << 1002;
    // Escape is expected to act like the second button, so the response is 1001.
    QTest::newRow("Escape presses the second") << false << three << int(EscapeKey) << 1001;
    QTest::newRow("sheet, second button") << true << three << int(SecondButton) << 1001;
    // Return acts like the first button on a sheet as well, giving 1000.
    QTest::newRow("sheet, Return") << true << three << int(ReturnKey) << 1000;
}

void TestDialogs::alertResponses()
{
    QFETCH(bool, sheet);
    QFETCH(QStringList, buttons);
    QFETCH(int, answer);
    QFETCH(int, expected);

    platform::Alert alert;
    alert.setMessageText(QStringLiteral("Save changes?"));
    for (const QString &title : buttons)
        alert.addButton(title);

    if (!sheet) {
        whenModalAlertShows([answer](QMessageBox *box) { give(box, Answer(answer)); });
        // runModal blocks inside its own loop, where the armed callback answers the box.
        QCOMPARE(alert.runModal(), expected);
        return;
    }
    QList<int> responses;
    // This call returns at once; the handler runs only when the box closes.
    alert.beginSheetModalForWindow(window.get(), [&responses](int response) { responses.append(response); });
    auto *box = window->findChild<QMessageBox *>(QStringLiteral("alert"));
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(responses.isEmpty());
    give(box, Answer(answer));
    QTRY_VERIFY(!window->findChild<QMessageBox *>());
    // The handler must have run exactly once, with the response of the chosen button.
    QCOMPARE(responses, QList<int>{expected});
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
