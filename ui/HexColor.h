#pragma once

#include <QColor>
#include <QString>

// Reads and writes colours as the six hexadecimal digits of their red, green
// and blue bytes ("#dd4b39").
class HexColor
{
public:
    // The opaque colour of the lowest three bytes of the hexadecimal number in
    // `text`. Surrounding blanks and one leading "#" are ignored, a "0x" prefix
    // is allowed, reading stops at the first other character; no digits read
    // as 0 (black) and a number beyond 32 bits as 0xFFFFFFFF (white).
    static QColor initWithHexString(const QString &text);

    // "#" + six lower-case hexadecimal digits of the colour's red, green and
    // blue, each scaled to 0..255 and cut toward zero.
    static QString toHexString(const QColor &color);
};
