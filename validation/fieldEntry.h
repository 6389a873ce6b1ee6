#pragma once

#include <QString>
#include <QVariant>

// One input field handed to the validator: its display name, the value to
// test and the comma-separated rules it must satisfy.
struct fieldEntry {
    QString label;
    QVariant value;
    QString rules;
};
