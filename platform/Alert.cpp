#include "platform/Alert.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace platform {

namespace {

const char responseProperty[] = "alertResponse";
const int applicationIconSize = 64;

QMessageBox::ButtonRole roleOfButton(qsizetype index)
{
    // The second button is the one Escape presses, as the usual "Cancel".
    if (index == 0)
        return QMessageBox::AcceptRole;
    if (index == 1)
        return QMessageBox::RejectRole;
    return QMessageBox::ActionRole;
}

// QMessageBox makes the informative label in automatic format, which would
// render markup; texts we show may come from anywhere.
void makeLabelsPlain(QMessageBox *box)
{
    box->setTextFormat(Qt::PlainText);
    if (auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
}

// An empty widget of the requested width below the texts: the box lays itself
// out at least that wide. It is added last because QMessageBox rebuilds its
// layout whenever the icon or the informative text changes.
void addAccessory(QMessageBox *box, int width)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid || width <= 0)
        return;
    auto *accessory = new QWidget(box);
    accessory->setObjectName(QStringLiteral("accessoryView"));
    accessory->setFixedSize(width, 0);
    grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QMessageBox *Alert::makeBox(QWidget *parent) const
{
    auto *box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("alert"));
    box->setTextFormat(Qt::PlainText);
    box->setText(m_messageText);
    if (!m_informativeText.isEmpty())
        box->setInformativeText(m_informativeText);
    if (m_icon) {
        box->setIcon(*m_icon);
    } else {
        const QIcon appIcon = QApplication::windowIcon();
        if (!appIcon.isNull())
            box->setIconPixmap(appIcon.pixmap(applicationIconSize, applicationIconSize));
    }
    makeLabelsPlain(box);

    const QStringList titles = m_buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : m_buttons;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QPushButton *button = box->addButton(titles.at(i), roleOfButton(i));
        button->setObjectName(QStringLiteral("alertButton%1").arg(i + 1));
        button->setProperty(responseProperty, int(FirstButtonReturn + i));
        if (i == 0)
            box->setDefaultButton(button);
    }
    addAccessory(box, m_accessoryWidth);
    return box;
}

int Alert::responseOf(const QMessageBox *box)
{
    const QAbstractButton *clicked = box->clickedButton();
    return clicked ? clicked->property(responseProperty).toInt() : CancelResponse;
}

void Alert::beginSheetModalForWindow(QWidget *window, std::function<void(int response)> completion)
{
    QMessageBox *box = makeBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QDialog::finished, box, [box, completion = std::move(completion)](int) {
        if (completion)
            completion(responseOf(box));
    });
    box->open();
}

int Alert::runModal()
{
    const std::unique_ptr<QMessageBox> box(makeBox(nullptr));
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    return responseOf(box.get());
}

} // namespace platform
