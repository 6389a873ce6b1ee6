#include "ui/HexColor.h"

#include <limits>

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The unsigned 32-bit hexadecimal number at the start of `text`: optional
// blanks, an optional "0x" or "0X", then digits up to the first other
// character. No digits give 0.
quint32 scanHexInt(QStringView text)
{
    qsizetype pos = 0;
    // A scanner skips blanks and line ends before the number it reads.
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    if (pos + 1 < text.size() && text.at(pos) == u'0' && (text.at(pos + 1) == u'x' || text.at(pos + 1) == u'X'))
        pos += 2;

    constexpr quint32 maximum = std::numeric_limits<quint32>::max();
    quint32 number = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hexDigitValue(text.at(pos));
        if (digit < 0)
            break;
        // Once the number no longer fits it stays at the largest value.
        number = number > (maximum >> 4) ? maximum : (number << 4) | quint32(digit);
    }
    return number;
}

} // namespace

QColor HexColor::initWithHexString(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    const quint32 number = scanHexInt(digits);
    return QColor::fromRgb(int((number >> 16) & 0xFF), int((number >> 8) & 0xFF), int(number & 0xFF));
}

QString HexColor::toHexString(const QColor &color)
{
    // Scale the stored 16-bit components exactly: going through floating
    // point can land just below a whole number and cut a byte short, which
    // would break the round trip with initWithHexString.
    const QRgba64 rgb = color.toRgb().rgba64();
    const auto byte = [](quint16 component) { return (quint32(component) * 255u) / 65535u; };
    const quint32 number = byte(rgb.red()) << 16 | byte(rgb.green()) << 8 | byte(rgb.blue());
    return QStringLiteral("#%1").arg(number, 6, 16, QLatin1Char('0'));
}
