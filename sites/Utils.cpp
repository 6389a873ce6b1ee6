#include "sites/Utils.h"

#include "ui/HexColor.h"
#include "ui/SharedColors.h"

#include <QFile>

#include <iterator>

namespace {

bool isHexDigits(const QString &text)
{
    for (const QChar c : text) {
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

// The UUID in `text`, which holds either 32 bare hexadecimal digits (the
// machine id) or the hyphenated 8-4-4-4-12 form (the firmware's UUID), as
// upper-case 8-4-4-4-12; empty when the text is neither.
QString canonicalUuid(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.size() == 36) {
        for (const int hyphen : {8, 13, 18, 23}) {
            if (digits.at(hyphen) != u'-')
                return {};
        }
        digits.remove(QLatin1Char('-'));
    }
    if (digits.size() != 32 || !isHexDigits(digits))
        return {};
    digits = digits.toUpper();
    for (const int hyphen : {8, 13, 18, 23})
        digits.insert(hyphen, QLatin1Char('-'));
    return digits;
}

} // namespace

QString Utils::getUUID()
{
    // The firmware's UUID is the hardware identifier proper, but the kernel
    // usually lets only root read it; the machine id is readable by everyone.
    return getUUIDFrom({QStringLiteral("/sys/class/dmi/id/product_uuid"), QStringLiteral("/etc/machine-id")});
}

QString Utils::getUUIDFrom(const QStringList &sources)
{
    for (const QString &path : sources) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Both files hold one short line; read no more than that.
        const QString uuid = canonicalUuid(QString::fromLatin1(file.read(64)));
        if (!uuid.isEmpty())
            return uuid;
    }
    return QStringLiteral("00000000-0000-0000-0000-000000000000");
}

QString Utils::translateError(const QString &code)
{
    if (code == QLatin1String("103"))
        return QStringLiteral("The website you are trying to analyze contains bad words!");
    return QStringLiteral("ERROR: ") + code;
}

QList<QColor> Utils::colors(int n)
{
    static const char *const palette[] = {"#fc9b3b", "#46afba", "#3ed692"};
    QList<QColor> result;
    for (int i = 0; i < n && i < int(std::size(palette)); ++i)
        result.append(HexColor::initWithHexString(QLatin1String(palette[i])));
    return result;
}

const QColor &Utils::getScoreColor(int score)
{
    if (score >= 85)
        return scoreGoodColor();
    if (score >= 70)
        return scoreMediumColor();
    return scoreBadColor();
}
