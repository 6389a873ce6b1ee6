#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// A message box described first and shown later, either as a sheet on a
// window (returns at once) or application-modally (returns the answer).
// Texts are always shown as plain text, so markup in them stays literal.
//
// The shown box is a QMessageBox named "alert"; its buttons are named
// "alertButton1", "alertButton2", ... in the order they were added, and the
// empty widget that sets its minimum width is named "accessoryView".
class Alert
{
public:
    enum class Style { Warning = 0, Informational = 1 };

    // Answers: the first added button gives FirstButtonReturn, the next one
    // FirstButtonReturn + 1, and so on. CancelResponse when the box ended
    // without any button being pressed.
    static constexpr int FirstButtonReturn = 1000;
    static constexpr int SecondButtonReturn = 1001;
    static constexpr int ThirdButtonReturn = 1002;
    static constexpr int CancelResponse = 0;

    // The caution sign used by warnings that ask before acting.
    static constexpr QMessageBox::Icon cautionIcon = QMessageBox::Warning;

    void setMessageText(const QString &text) { m_messageText = text; }
    void setInformativeText(const QString &text) { m_informativeText = text; }
    // Without an icon the application's own icon is shown.
    void setIcon(QMessageBox::Icon icon) { m_icon = icon; }
    // Warning and informational alerts look alike.
    void setAlertStyle(Style style) { m_style = style; }
    Style alertStyle() const { return m_style; }
    // The first button added is the default one (Return presses it). With no
    // button added the box has a single "OK" button.
    void addButton(const QString &title) { m_buttons.append(title); }
    // The box is laid out at least this wide (like an empty accessory view).
    void setAccessoryWidth(int width) { m_accessoryWidth = width; }

    // Shows the box window-modal on the window and returns at once; the
    // completion (may be empty) runs with the answer once a button is pressed.
    void beginSheetModalForWindow(QWidget *window, std::function<void(int response)> completion);
    // Shows the box application-modal and returns the answer.
    int runModal();

private:
    QMessageBox *makeBox(QWidget *parent) const;
    static int responseOf(const QMessageBox *box);

    QString m_messageText;
    QString m_informativeText;
    std::optional<QMessageBox::Icon> m_icon;
    Style m_style = Style::Warning;
    QStringList m_buttons;
    int m_accessoryWidth = 0;
};

} // namespace platform
