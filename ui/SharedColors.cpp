#include "ui/SharedColors.h"

#include "ui/HexColor.h"

#include <QColor>

// Function-local statics: built on first use, and C++ guarantees that
// initialisation happens exactly once even with concurrent first callers.

const QColor &tableBorderColor()
{
    static const QColor color = QColor::fromRgbF(0.871f, 0.922f, 0.949f, 1.0f);
    return color;
}

const QColor &grayTextColor()
{
    static const QColor color = QColor::fromRgbF(0.624f, 0.624f, 0.624f, 1.0f);
    return color;
}

const QColor &scoreBadColor()
{
    static const QColor color = HexColor::initWithHexString(QStringLiteral("dd4b39"));
    return color;
}

const QColor &scoreMediumColor()
{
    static const QColor color = HexColor::initWithHexString(QStringLiteral("fda100"));
    return color;
}

const QColor &scoreGoodColor()
{
    static const QColor color = HexColor::initWithHexString(QStringLiteral("009a2d"));
    return color;
}
