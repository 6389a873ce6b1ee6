/*
 * Exercises Validator in two ways: single checks called by name through a table of member-function
 * pointers, and comma-separated rule strings attached to labelled entries whose run() collects the
 * failure messages. Each *_data slot adds rows and the slot of the same name fetches them and
 * builds a fresh Validator per row, so no entry or state carries from one row to the next. Only
 * entriesAccumulateUntilCleared reuses one instance across several run() calls. Further tests
 * cover shared() being reached from many threads at once, number reading under a comma-decimal C
 * locale, and a subclass whose overridden checks must be picked up by the checks and rules that
 * depend on them.
 */
#include "validation/Validator.h"

#include <QtTest>

#include <QScopeGuard>

#include <array>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

namespace {

using Check = bool (Validator::*)(const QVariant &);

// Every check name used in checks_data must appear here, because QHash::value returns a null
// member pointer for an unknown name and checks() calls through it unconditionally. The table is a
// function-local static, so it is built once on first use.
const QHash<QString, Check> &checksByName()
{
    static const QHash<QString, Check> checks = {
        {"isEmpty", &Validator::isEmpty},
        {"isNumeric", &Validator::isNumeric},
        {"isInteger", &Validator::isInteger},
        {"valid_email", &Validator::valid_email},
        {"alpha_dash_underscore", &Validator::alpha_dash_underscore},
        {"alpha_dash_underscore_dot", &Validator::alpha_dash_underscore_dot},
        {"validDomain", &Validator::validDomain},
        {"validUrl", &Validator::validUrl},
        {"validDirectoryPath", &Validator::validDirectoryPath},
        {"validSize", &Validator::validSize},
        {"validSizeNginx", &Validator::validSizeNginx},
        {"validIpAddress", &Validator::validIpAddress},
        {"validBindIpAddress", &Validator::validBindIpAddress},
        {"validBindIpAddressOld", &Validator::validBindIpAddressOld},
        {"validSubnet", &Validator::validSubnet},
        {"validRangeOfSubnetMasks", &Validator::validRangeOfSubnetMasks},
        {"validRangeOfIpAddresses", &Validator::validRangeOfIpAddresses},
        {"validCronMinute", &Validator::validCronMinute},
        {"validCronHour", &Validator::validCronHour},
        {"validCronDay", &Validator::validCronDay},
        {"validCronMonth", &Validator::validCronMonth},
        {"validCronWeekday", &Validator::validCronWeekday},
    };
    return checks;
}

// Row names show control and non-ASCII characters as \uXXXX.
QString readable(const QString &text)
{
    QString shown;
    for (QChar c : text)
        shown += (c.unicode() >= 0x20 && c.unicode() < 0x7F) ? QString(c) : QString::asprintf("\\u%04X", c.unicode());
    return shown;
}

// Column order must match checks_data: check name, value, expected. The row name uses
// value.toString(), so the number 87.5 is named by its printed text "87.5".
void checkRow(const char *check, const QVariant &value, bool expected)
{
    QTest::addRow("%s(%s)", check, qPrintable(readable(value.toString())))
        << QString::fromLatin1(check) << value << expected;
}

// Builds the message prefix for an entry labelled "X", the label rules() always uses; the(" field
// is required") gives "The X field is required".
QString the(const QString &tail)
{
    return QStringLiteral("The X") + tail;
}

// QTest::newRow keeps the name pointer rather than formatting it, so only string literals are
// passed here.
void ruleRow(const char *name, const QString &rules, const QVariant &value, const QStringList &expected)
{
    QTest::newRow(name) << rules << value << expected;
}

// A locale whose decimal separator is a comma, so that a reader that follows
// the user's locale would misread "1.5".
bool useCommaDecimalLocale()
{
    // Candidates are tried in order; setlocale returns null for a locale that is not installed,
    // and decimal_point is checked because an installed name is not enough to prove a comma
    // separator. On true the matched locale is left active, so the caller must restore the
    // previous one.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",")
            return true;
    }
    return false;
}

// Accepts the host name "localhost" wherever an IPv4 address is accepted.
class LocalhostValidator : public Validator
{
public:
    // The override keyword only compiles if validIpAddress is virtual, and
    // replacedChecksChangeDependentChecksAndRules relies on the bind and range checks reaching
    // this version.
    bool validIpAddress(const QVariant &value) override
    {
        return value.toString() == QLatin1String("localhost") || Validator::validIpAddress(value);
    }
    bool isNumeric(const QVariant &value) override
    {
        // "007" would otherwise read as numeric; forcing it false shows which checks (isInteger,
        // validCronMinute, lessThanEqualTo) and which rules consult isNumeric.
        return value.toString() == QLatin1String("007") ? false : Validator::isNumeric(value);
    }
};

} // namespace

// Each private slot is a test function; QtTest pairs a slot named name_data with the slot name and
// runs the latter once per row.
class TestValidator : public QObject
{
    Q_OBJECT

private slots:
    void sharedIsOneInstance();
    void checks_data();
    void checks();
    void integerBounds_data();
    void integerBounds();
    void rules_data();
    void rules();
    void entriesAccumulateUntilCleared();
    void numbersIgnoreUserLocale();
    void replacedChecksChangeDependentChecksAndRules();
};

// Eight threads each write only their own element of seen, and all are joined before seen is read,
// so the comparison needs no locking; every pointer must equal the instance returned afterwards,
// and that instance must start with no entries.
void TestValidator::sharedIsOneInstance()
{
    // First use from several threads at once still makes a single instance.
    std::array<Validator *, 8> seen{};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Validator::shared(); });
    for (std::thread &thread : threads)
        thread.join();
    for (Validator *instance : seen)
        QCOMPARE(instance, &Validator::shared());
    QVERIFY(Validator::shared().entries.isEmpty());
}

void TestValidator::checks_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");

    // Rows expect isEmpty to treat Unicode blanks such as NEL, no-break space, line separator and
    // ideographic space as empty.
    checkRow("isEmpty", "", true);
    checkRow("isEmpty", " \t\r\n\u000B\u000C\u0085\u00A0\u2028\u3000", true);
    checkRow("isEmpty", "a", false);
    checkRow("isEmpty", "\u200B", false); // zero-width space is format, not a blank

    // Accepted numbers include a sign, exponent, hex prefix, inf and NaN, a bare leading dot and a
    // value too large for a double; any surrounding whitespace, a decimal comma, trailing letters
    // or an embedded NUL makes the text non-numeric.
    checkRow("isNumeric", "12", true);
    checkRow("isNumeric", "-1.5e3", true);
    checkRow("isNumeric", "+7", true);
    checkRow("isNumeric", "0x1A", true);
    checkRow("isNumeric", "inf", true);
    checkRow("isNumeric", "NaN", true);
    checkRow("isNumeric", ".5", true);
    checkRow("isNumeric", "1e999", true);
    checkRow("isNumeric", " 12", false);
    checkRow("isNumeric", "12 ", false);
    checkRow("isNumeric", "\t12", false);
    checkRow("isNumeric", "1,5", false);
    checkRow("isNumeric", "12abc", false);
    checkRow("isNumeric", "", false);
    checkRow("isNumeric", "+", false);
    checkRow("isNumeric", "\u0661\u0662", false); // Arabic-Indic digits
    checkRow("isNumeric", QString("12") + QChar(0) + "3", false);
    checkRow("isNumeric", 87.5, true); // a number value is tested through its printed text

    // "1e3" and "inf" count as integers while "nan" and "2.5" do not, so integer-ness is judged on
    // the value read, not on the spelling.
    checkRow("isInteger", "1e3", true);
    checkRow("isInteger", "4.0", true);
    checkRow("isInteger", "-2", true);
    checkRow("isInteger", "inf", true);
    checkRow("isInteger", "2.5", false);
    checkRow("isInteger", "nan", false);
    checkRow("isInteger", "abc", false);

    // An empty address passes, leaving emptiness to the required rule.
    checkRow("valid_email", "", true);
    checkRow("valid_email", "ann.lee+tag@mail.example.test", true);
    checkRow("valid_email", "ann.example.test", false);
    // The last label is measured in letters: one letter is refused, twenty ("a" to "t") accepted
    // and twenty-one ("a" to "u") refused.
    checkRow("valid_email", "ann@example.t", false);
    checkRow("valid_email", "ann@example.abcdefghijklmnopqrstu", false);
    checkRow("valid_email", "ann@example.abcdefghijklmnopqrst", true);
    checkRow("valid_email", "see ann@example.test", false); // the whole text must match

    checkRow("alpha_dash_underscore", "abc_DEF-09", true);
    checkRow("alpha_dash_underscore", "abc.def", false);
    checkRow("alpha_dash_underscore", "", false);
    checkRow("alpha_dash_underscore_dot", "abc.def-_9", true);
    checkRow("alpha_dash_underscore_dot", "abc def", false);

    // A path after the domain is allowed, but a missing dot, a leading dot or a leading space is
    // refused.
    checkRow("validDomain", "example.test", true);
    checkRow("validDomain", "sub.example.test", true);
    checkRow("validDomain", "example.test/path", true);
    checkRow("validDomain", "example.technology", true);
    checkRow("validDomain", "example", false);
    checkRow("validDomain", ".test", false);
    checkRow("validDomain", " example.test", false);

    // A URL may sit inside longer text, yet a query string or an upper-case top-level label is
    // refused.
    checkRow("validUrl", "https://www.example.test", true);
    checkRow("validUrl", "http://example.test/a/b", true);
    checkRow("validUrl", "go to https://example.test", true);
    checkRow("validUrl", "example.test", false);
    checkRow("validUrl", "https://example.test?q=1", false);
    checkRow("validUrl", "https://example.TEST", false);

    // validSize wants an upper-case K or M suffix or up to eight bare digits; "12345678" passes
    // and the nine-digit "123456789" fails.
    checkRow("validSize", "512M", true);
    checkRow("validSize", "1K", true);
    checkRow("validSize", "12345678", true);
    checkRow("validSize", "512|", true);
    checkRow("validSize", "512m", false);
    checkRow("validSize", "512MB", false);
    checkRow("validSize", "123456789", false);
    // The nginx form takes lower-case m and g but not t.
    checkRow("validSizeNginx", "512m", true);
    checkRow("validSizeNginx", "512g", true);
    checkRow("validSizeNginx", "512t", false);

    // Relative and dot-leading paths are accepted; root alone, an empty segment from "//" and a
    // space are refused.
    checkRow("validDirectoryPath", "/var/www/", true);
    checkRow("validDirectoryPath", "var/www", true);
    checkRow("validDirectoryPath", ".hidden", true);
    checkRow("validDirectoryPath", "/", false);
    checkRow("validDirectoryPath", "/var//www", false);
    checkRow("validDirectoryPath", "/var/my www", false);

    // Octets above 255, fewer than four or more than four parts are refused.
    checkRow("validIpAddress", "192.168.0.1", true);
    checkRow("validIpAddress", "01.2.3.4", true);
    checkRow("validIpAddress", "1.002.3.4", true);
    checkRow("validIpAddress", "255.255.255.255", true);
    checkRow("validIpAddress", "256.1.1.1", false);
    checkRow("validIpAddress", "001.2.3.4", false);
    checkRow("validIpAddress", "1.2.3", false);
    checkRow("validIpAddress", "1.2.3.4.5", false);

    checkRow("validBindIpAddress", "*", true);
    checkRow("validBindIpAddress", "0.0.0.0", true);
    checkRow("validBindIpAddress", "::", true);
    checkRow("validBindIpAddress", "127.0.0.1", true);
    checkRow("validBindIpAddress", "::1", false);
    checkRow("validBindIpAddressOld", "*", false);
    checkRow("validBindIpAddressOld", "::", true);
    checkRow("validBindIpAddressOld", "10.1.1.1", true);

    // Prefix lengths /8, /9, /24 and /30 are accepted here while /12, /15 and /31 are refused, and
    // a subnet without any prefix is refused.
    checkRow("validSubnet", "192.168.1.0/24", true);
    checkRow("validSubnet", "10.0.0.0/8", true);
    checkRow("validSubnet", "205.1.1.0/30", true);
    checkRow("validSubnet", "10.0.0.0/12", false);
    checkRow("validSubnet", "192.168.1.0/31", false);
    checkRow("validSubnet", "0.1.2.3/24", false);
    checkRow("validSubnet", "208.1.1.0/24", false);
    checkRow("validSubnet", "10.0.0.0", false);
    checkRow("validSubnet", "10.0.0.0/9", true);
    checkRow("validSubnet", "10.0.0.0/15", false);

    checkRow("validRangeOfSubnetMasks", "10.0.0.0/255.255.255.0", true);
    checkRow("validRangeOfSubnetMasks", "10.0.0.0/24", false);
    checkRow("validRangeOfSubnetMasks", "10.0.0.0/0.255.255.0", false);
    checkRow("validRangeOfSubnetMasks", "10.0.0.0/255.255.209.0", false);

    // The two ends may be in either order and a doubled dash still parses, but a missing end, a
    // third part or an invalid octet fails.
    checkRow("validRangeOfIpAddresses", "10.0.0.1-10.0.0.9", true);
    checkRow("validRangeOfIpAddresses", "10.0.0.9-10.0.0.1", true);
    checkRow("validRangeOfIpAddresses", "10.0.0.1--10.0.0.9", true);
    checkRow("validRangeOfIpAddresses", "10.0.0.1-", false);
    checkRow("validRangeOfIpAddresses", "10.0.0.1-10.0.0.2-10.0.0.3", false);
    checkRow("validRangeOfIpAddresses", "10.0.0.1-10.0.0.256", false);

    checkRow("validCronMinute", "*", true);
    checkRow("validCronMinute", "0", true);
    checkRow("validCronMinute", "59", true);
    checkRow("validCronMinute", "07", true);
    checkRow("validCronMinute", "+5", true);
    checkRow("validCronMinute", "*/15", true);
    checkRow("validCronMinute", "*/99", true);
    checkRow("validCronMinute", "0-59", true);
    checkRow("validCronMinute", "1,2,3", true);
    checkRow("validCronMinute", "60", false);
    checkRow("validCronMinute", "-1", false);
    checkRow("validCronMinute", "5.0", false);
    checkRow("validCronMinute", "5-5", false);
    checkRow("validCronMinute", "5-1", false);
    checkRow("validCronMinute", "0-60", false);
    checkRow("validCronMinute", "1,60", false);
    checkRow("validCronMinute", "1, 2", false);
    checkRow("validCronMinute", "1-5,10", false);
    checkRow("validCronMinute", "*/5 ", false);
    checkRow("validCronMinute", "", false);
    // The other cron fields use their own bounds: hour up to 23, day 1 to 31, weekday up to 6,
    // month up to 12.
    checkRow("validCronHour", "23", true);
    checkRow("validCronHour", "24", false);
    checkRow("validCronDay", "31", true);
    checkRow("validCronDay", "0", false);
    checkRow("validCronDay", "32", false);
    checkRow("validCronWeekday", "6", true);
    checkRow("validCronWeekday", "7", false);
    checkRow("validCronMonth", "1-12", true);
    checkRow("validCronMonth", "0-12", false);
}

void TestValidator::checks()
{
    QFETCH(QString, check);
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    Validator validator;
    // The extra parentheses are needed because .* binds more loosely than the call; the member
    // pointer comes from checksByName by row name.
    QCOMPARE((validator.*checksByName().value(check))(value), expected);
}

void TestValidator::integerBounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<bool>("atLeast");
    QTest::addColumn<bool>("atMost");

    // greaterThanEqualTo and lessThanEqualTo are both tested against the same qint64 bound in each
    // row.
    QTest::newRow("inside") << "5" << qint64(5) << true << true;
    QTest::newRow("above") << "6" << qint64(5) << true << false;
    QTest::newRow("below") << "-4" << qint64(5) << false << true;
    QTest::newRow("plus sign") << "+5" << qint64(5) << true << true;
    // Numbers that do not read as integers pass every maximum and no minimum.
    QTest::newRow("fraction") << "3.5" << qint64(0) << false << true;
    QTest::newRow("exponent") << "1e3" << qint64(0) << false << true;
    // 9223372036854775808 is one past the largest qint64, so it does not read as an integer and
    // falls under the rule above, while the exact maximum and minimum do read and compare normally
    // against 0.
    QTest::newRow("beyond 64 bits") << "9223372036854775808" << qint64(0) << false << true;
    QTest::newRow("64-bit maximum") << "9223372036854775807" << qint64(0) << true << false;
    QTest::newRow("64-bit minimum") << "-9223372036854775808" << qint64(0) << false << true;
    // A non-number fails both bounds, unlike a number that merely is not an integer.
    QTest::newRow("not a number") << "x" << qint64(0) << false << false;
}

void TestValidator::integerBounds()
{
    QFETCH(QString, text);
    QFETCH(qint64, bound);
    QFETCH(bool, atLeast);
    QFETCH(bool, atMost);
    Validator validator;
    QCOMPARE(validator.greaterThanEqualTo(text, bound), atLeast);
    QCOMPARE(validator.lessThanEqualTo(text, bound), atMost);
}

void TestValidator::rules_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("expected");

    const QString required = the(" field is required");
    const QString domain = the(" field must contain a valid domain name");
    const QString bind = the(" field must contain a valid binding address or placeholder");
    const QString quotes = the(" field must not contain quotes, apostrophes or spaces");

    // Rule names are case-sensitive and pieces are not trimmed, so " valid_domain", "Required" and
    // "valid-domain" name no rule and are skipped without a message.
    ruleRow("required empty", "required,valid_domain", "", {required});
    ruleRow("required blanks", "required,valid_domain", " \t\n", {required});
    ruleRow("domain refused", "required,valid_domain", "example", {domain});
    ruleRow("domain passes", "required,valid_domain", "example.test", {});
    ruleRow("blank after comma names no rule", "required, valid_domain", "example", {});
    ruleRow("unknown and empty pieces", "Required,,valid-domain,required ", "", {});
    ruleRow("brackets never name a plain rule", "required[1]", "", {});
    ruleRow("no keyword in brackets", "foo[1]", "", {});
    // valid_domain fails on "" first, and that plain failure stops the field, so required never
    // adds its message.
    ruleRow("plain failure ends the field", "valid_domain,required", "", {domain});

    // The value is read from its leading number: "abc" reads 0 and fails greater_than[5], "12abc"
    // reads 12 and passes, and leading blanks including a no-break space are skipped.
    ruleRow("greater_than equal", "greater_than[5]", "5", {the(" field must contain a number greater than 5")});
    ruleRow("greater_than above", "greater_than[5]", "6", {});
    ruleRow("greater_than text reads 0", "greater_than[5]", "abc",
            {the(" field must contain a number greater than 5")});
    ruleRow("greater_than leading number", "greater_than[5]", "12abc", {});
    ruleRow("greater_than leading blanks", "greater_than[5]", " \u00A06", {});
    // The message repeats the parameter as written, so "2.5e1" stays in exponent form even though
    // the comparison uses 25.
    ruleRow("greater_than exponent", "greater_than[2.5e1]", "25",
            {the(" field must contain a number greater than 2.5e1")});
    ruleRow("greater_than value overflows", "greater_than[3e38]", "1e39", {});
    // A parameter that is not wholly a number, including one with a trailing blank or unit, or a
    // NaN parameter, makes greater_than pass.
    ruleRow("greater_than parameter not a number", "greater_than[abc]", "1", {});
    ruleRow("greater_than parameter with blank", "greater_than[5 ]", "1", {});
    ruleRow("greater_than parameter 5px", "greater_than[5px]", "1", {});
    ruleRow("greater_than NaN", "greater_than[nan]", "1", {});
    ruleRow("lower_than below", "lower_than[5]", "4.9", {});
    ruleRow("lower_than equal", "lower_than[5]", "5", {the(" field must contain a number lower than 5")});
    ruleRow("lower_than not a number", "lower_than[abc]", "1", {the(" field must contain a number lower than abc")});
    ruleRow("lower_than NaN", "lower_than[nan]", "1", {});
    ruleRow("greater_than_equal_to equal", "greater_than_equal_to[5]", "5", {});
    ruleRow("greater_than_equal_to below", "greater_than_equal_to[5]", "4.9",
            {the(" field must contain a number greater than or equal to 5")});
    ruleRow("greater_than_equal_to NaN", "greater_than_equal_to[NAN]", "-1", {});

    // max_chars counts user-perceived characters: an e with a combining accent counts once, a
    // joined emoji sequence once and CR LF once.
    const QString max3 = the(" field cannot exceed 3 characters in length");
    ruleRow("max_chars over", "max_chars[3]", "abcd", {max3});
    ruleRow("max_chars at", "max_chars[3]", "abc", {});
    ruleRow("max_chars combining accent", "max_chars[3]", "e\u0301bc", {});
    ruleRow("max_chars emoji sequence", "max_chars[1]", "\U0001F469\u200D\U0001F4BB", {});
    ruleRow("max_chars CR LF", "max_chars[1]", "\r\n", {});
    // The parameter is read as an integer, so "+05" gives the limit 5 and the message prints 5; a
    // non-integer parameter like "3a" skips the rule and later rules still run.
    ruleRow("max_chars +05", "max_chars[+05]", "abcdef", {the(" field cannot exceed 5 characters in length")});
    ruleRow("max_chars not an integer", "max_chars[3a],required", "", {required});
    ruleRow("min_chars under", "min_chars[3]", "ab", {the(" must be at least 3 characters in length")});
    ruleRow("min_chars at", "min_chars[3]", "abc", {});
    // abc exceeds two characters, and as with plain rules the failure ends the field before
    // required.
    ruleRow("parameterised failure ends the field", "max_chars[2],required", "abc",
            {the(" field cannot exceed 2 characters in length")});

    // Items are split on "|", empty pieces are dropped from the message ("a, b"), matching is
    // case-sensitive and compares canonically equivalent forms as equal.
    const QString inList = the(" field must contain one of these values a, b");
    ruleRow("in_list absent", "in_list[a|b]", "c", {inList});
    ruleRow("in_list present", "in_list[a|b]", "b", {});
    ruleRow("in_list case", "in_list[a|b]", "A", {inList});
    ruleRow("in_list empty pieces", "in_list[a||b|]", "c", {inList});
    ruleRow("in_list no items", "in_list[]", "", {the(" field must contain one of these values ")});
    ruleRow("in_list canonical equivalence", "in_list[caf\u00E9]", "cafe\u0301", {});
    ruleRow("in_list NFC vs NFD of Hangul", "in_list[\uD55C]", "\u1112\u1161\u11AB", {});

    // Bind-address failures do not end the field, so required still reports on the same empty
    // value.
    ruleRow("bind messages go on", "valid_bind_ip_address,required", "", {bind, required});
    // valid_bind_ip_address_old fails on "*" and adds the bind message, valid_bind_ip_address then
    // accepts "*", and required passes, leaving one message.
    ruleRow("old bind messages go on", "valid_bind_ip_address_old,valid_bind_ip_address,required", "*", {bind});
    ruleRow("numeric then integer", "numeric,integer", "1.5", {the(" field must contain an integer value")});
    ruleRow("numeric", "numeric", "1,5", {the(" field must contain a numeric value")});

    ruleRow("valid_email", "valid_email", "nobody", {the(" field must contain a valid email address")});
    ruleRow("no_quotes_only passes blanks", "no_quotes_only", "a b", {});
    ruleRow("no_quotes_only", "no_quotes_only", "say \"hi\"", {quotes});
    ruleRow("no_quotes apostrophe", "no_quotes", "it's", {quotes});
    ruleRow("no_quotes line separator", "no_quotes", "a\u2028b", {quotes});
    ruleRow("no_quotes next line", "no_quotes", "a\u0085b", {quotes});
    ruleRow("no_quotes passes", "no_quotes", "plain", {});
    ruleRow("no_quotes_space percent", "no_quotes_space", "50%",
            {the(" field must not contain quotes, apostrophes, percents or spaces")});
    ruleRow("valid_size", "valid_size", "512m", {the(" field must contain a valid size")});
    ruleRow("valid_size_nginx", "valid_size_nginx", "512MB", {the(" field must contain a valid size")});
    ruleRow("valid_directory_path", "valid_directory_path", "/",
            {the(" field must contain a valid directory path")});
    ruleRow("valid_url", "valid_url", "example.test", {the(" field must contain a valid URL")});
    ruleRow("alpha_dash_underscore", "alpha_dash_underscore", "a.b",
            {the(" field must contain only letters, digits, dashes or underscores")});
    ruleRow("alpha_dash_underscore_dot", "alpha_dash_underscore_dot", "a/b",
            {the(" field must contain only letters, digits, dashes, underscores or dots")});
    ruleRow("no_consecutive_dots", "no_consecutive_dots", "a..b", {the(" field must not contain consecutive dots")});
    ruleRow("valid_cron_minute", "valid_cron_minute", "60", {the(" field must contain a valid minute setting")});
    ruleRow("valid_cron_hour", "valid_cron_hour", "24", {the(" field must contain a valid hour setting")});
    ruleRow("valid_cron_day", "valid_cron_day", "0", {the(" field must contain a valid day setting")});
    ruleRow("valid_cron_month", "valid_cron_month", "13", {the(" field must contain a valid month setting")});
    ruleRow("valid_cron_weekday", "valid_cron_weekday", "7", {the(" field must contain a valid weekday setting")});
    ruleRow("valid_ip_address", "valid_ip_address", "1.2.3", {the(" field must contain a valid ip address")});
    const QString iptables = the(" field must contain a valid ip address, subnet mask, range of subnet masks or "
                                 "range of ip addresses");
    ruleRow("valid_iptables_ip refused", "valid_iptables_ip", "10.0.0.0/12", {iptables});
    ruleRow("valid_iptables_ip address", "valid_iptables_ip", "10.0.0.1", {});
    ruleRow("valid_iptables_ip subnet", "valid_iptables_ip", "10.0.0.0/8", {});
    ruleRow("valid_iptables_ip range", "valid_iptables_ip", "10.0.0.1-10.0.0.5", {});
    ruleRow("valid_iptables_ip masks", "valid_iptables_ip", "10.0.0.0/255.0.0.0", {});
}

void TestValidator::rules()
{
    QFETCH(QString, rules);
    QFETCH(QVariant, value);
    QFETCH(QStringList, expected);
    Validator validator;
    // Each row adds one entry labelled "X", which is why every expected message is built with
    // the().
    validator.addEntry(QStringLiteral("X"), value, rules);
    QCOMPARE(validator.run(), expected);
}

// run() leaves entries in place: a second run gives the same messages, entries keep their order
// and rules, a new entry's message is appended after the earlier ones, and only clearEntries()
// empties the list.
void TestValidator::entriesAccumulateUntilCleared()
{
    Validator validator;
    validator.addEntry(QStringLiteral("Domain name"), QStringLiteral(""), QStringLiteral("required,valid_domain"));
    validator.addEntry(QStringLiteral("Port"), QStringLiteral("http"), QStringLiteral("integer"));
    validator.addEntry(QStringLiteral("Host"), QStringLiteral("example.test"), QStringLiteral("valid_domain"));
    const QStringList expected = {QStringLiteral("The Domain name field is required"),
                                  QStringLiteral("The Port field must contain an integer value")};
    QCOMPARE(validator.run(), expected);
    QCOMPARE(validator.run(), expected);
    QCOMPARE(validator.entries.size(), 3);
    QCOMPARE(validator.entries.at(1).rules, QStringLiteral("integer"));

    validator.addEntry(QStringLiteral("Name"), QStringLiteral("  "), QStringLiteral("required"));
    QCOMPARE(validator.run(), expected + QStringList{QStringLiteral("The Name field is required")});

    validator.clearEntries();
    QVERIFY(validator.entries.isEmpty());
    QVERIFY(validator.run().isEmpty());
}

void TestValidator::numbersIgnoreUserLocale()
{
    // The current locale name is copied into a std::string before switching, because the pointer
    // setlocale returns may be overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!useCommaDecimalLocale())
        QSKIP("no locale with a decimal comma is installed");
    // The guard restores the saved locale when the function returns, including the early return of
    // a failing QVERIFY or QCOMPARE.
    auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, previous.c_str()); });

    Validator validator;
    QVERIFY(validator.isNumeric(QStringLiteral("1.5")));
    QVERIFY(!validator.isNumeric(QStringLiteral("1,5")));
    QVERIFY(!validator.isInteger(QStringLiteral("2.5")));
    validator.addEntry(QStringLiteral("A"), QStringLiteral("2.7"), QStringLiteral("greater_than[2.5]"));
    validator.addEntry(QStringLiteral("B"), QStringLiteral("2,7"), QStringLiteral("greater_than[2.5]"));
    validator.addEntry(QStringLiteral("C"), QStringLiteral("2.4"), QStringLiteral("greater_than_equal_to[2.5]"));
    validator.addEntry(QStringLiteral("D"), QStringLiteral("0.5"), QStringLiteral("lower_than[1.5]"));
    // A (2.7) and D (0.5) pass; B's "2,7" reads only its leading 2, which is not above 2.5, and
    // C's 2.4 is below 2.5, so only B and C report.
    const QStringList expected = {QStringLiteral("The B field must contain a number greater than 2.5"),
                                  QStringLiteral("The C field must contain a number greater than or equal to 2.5")};
    QCOMPARE(validator.run(), expected);
}

// LocalhostValidator's two overrides must be reached by the checks built on them and by the rule
// runner.
void TestValidator::replacedChecksChangeDependentChecksAndRules()
{
    LocalhostValidator validator;
    QVERIFY(validator.validBindIpAddress(QStringLiteral("localhost")));
    QVERIFY(validator.validBindIpAddressOld(QStringLiteral("localhost")));
    QVERIFY(validator.validRangeOfIpAddresses(QStringLiteral("localhost-10.0.0.1")));
    QVERIFY(!validator.isInteger(QStringLiteral("007")));
    QVERIFY(!validator.validCronMinute(QStringLiteral("007")));
    QVERIFY(!validator.lessThanEqualTo(QStringLiteral("007"), 10));

    // Each rule on "localhost" accepts it through the overridden validIpAddress, so the Bind entry
    // gives no message while Count's "007" fails the numeric rule.
    validator.addEntry(QStringLiteral("Bind"), QStringLiteral("localhost"),
                       QStringLiteral("valid_ip_address,valid_bind_ip_address,valid_iptables_ip"));
    validator.addEntry(QStringLiteral("Count"), QStringLiteral("007"), QStringLiteral("numeric"));
    QCOMPARE(validator.run(), QStringList{QStringLiteral("The Count field must contain a numeric value")});
}

// QTEST_MAIN supplies main(), and the moc file is included because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestValidator)
#include "tst_validator.moc"
