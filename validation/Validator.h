#pragma once

#include "validation/fieldEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// True when the whole text is an e-mail address.
bool isValidEmail(const QString &text);

// Checks input fields against rules written as text ("required,valid_domain",
// "max_chars[64]", ...) and answers with finished English messages, and shows
// the application's alerts and questions.
//
// Every check works on the value's printed text. The checks, the rule engine
// and the dialogs are virtual and reach one another virtually, so a subclass
// that replaces one check changes every rule and check built on it.
class Validator
{
public:
    // The one validator of the process, made on first use.
    static Validator &shared();

    Validator() = default;
    virtual ~Validator() = default;
    Validator(const Validator &) = delete;
    Validator &operator=(const Validator &) = delete;

    // The fields added since the last clearEntries, in insertion order.
    QList<fieldEntry> entries;

    virtual void clearEntries();
    virtual void addEntry(const QString &label, const QVariant &value, const QString &rules);
    // One message per refused field, in field order (a bind-address rule may
    // add one more); empty when every field passes.
    virtual QStringList run();

    virtual bool alpha_dash_underscore(const QVariant &value);
    virtual bool alpha_dash_underscore_dot(const QVariant &value);
    virtual bool validDomain(const QVariant &value);
    virtual bool validUrl(const QVariant &value);
    virtual bool isEmpty(const QVariant &value);
    virtual bool isInteger(const QVariant &value);
    virtual bool isNumeric(const QVariant &value);
    virtual bool validDirectoryPath(const QVariant &value);

    // Sheet alert on the window; a list shows each message followed by "\r\n",
    // at least 500 wide.
    virtual void displayAlert(const QStringList &message, QWidget *window);
    virtual void displayAlert(const QString &message, QWidget *window);
    // Sheet alert on the window, returning at once. A list shows each message
    // followed by "\r\n\n". With a main text, the message goes below it.
    virtual void displayAlertForWindow(const QStringList &message, QWidget *window, int width = 400,
                                       const QString &mainText = {});
    virtual void displayAlertForWindow(const QString &message, QWidget *window, int width = 400,
                                       const QString &mainText = {});
    // Application-modal question; true only when the first button was pressed.
    virtual bool confirmationDialog(const QString &title, const QString &text,
                                    const QString &okButton = QStringLiteral("OK"),
                                    const QString &cancelButton = QStringLiteral("Cancel"), int width = 400);

    virtual bool valid_email(const QVariant &value);
    virtual bool greaterThanEqualTo(const QString &text, qint64 min);
    virtual bool lessThanEqualTo(const QString &text, qint64 max);
    virtual bool validCronField(const QString &text, qint64 min, qint64 max);
    virtual bool validCronMinute(const QVariant &value);
    virtual bool validCronHour(const QVariant &value);
    virtual bool validCronDay(const QVariant &value);
    virtual bool validCronMonth(const QVariant &value);
    virtual bool validCronWeekday(const QVariant &value);
    virtual bool validIpAddress(const QVariant &value);
    virtual bool validBindIpAddress(const QVariant &value);
    virtual bool validBindIpAddressOld(const QVariant &value);
    virtual bool validSubnet(const QVariant &value);
    virtual bool validRangeOfSubnetMasks(const QVariant &value);
    virtual bool validRangeOfIpAddresses(const QVariant &value);
    virtual bool validSize(const QVariant &value);
    virtual bool validSizeNginx(const QVariant &value);
};
