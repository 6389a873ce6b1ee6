/*
 * Checks form field values against comma-separated rule names, builds the error messages and shows
 * messages in alert dialogs. Callers queue fields with addEntry, then run walks each field in
 * order, prints its value to text once, and tries its rules left to right: a rule holding a
 * bracket goes to the parameterised table, any other to the plain table by exact name. A field's
 * rules stop at the first failure, except for the two bind-address rules, which report and
 * continue. Patterns are compiled once and shared, and numbers are read as ASCII in the C locale.
 */
#include "validation/Validator.h"

#include "platform/Alert.h"
#include "platform/PrintedText.h"
#include "platform/Whitespace.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// ---- Patterns ---------------------------------------------------------------

enum Pattern {
    // Indexes patternSources and the compiled table; the order here must match the order of the
    // sources, and PatternCount sizes both arrays.
    AlphaDashUnderscorePattern,
    AlphaDashUnderscoreDotPattern,
    DomainPattern,
    UrlPattern,
    DirectoryPathPattern,
    SizePattern,
    SizeNginxPattern,
    IpAddressPattern,
    SubnetPattern,
    RangeOfSubnetMasksPattern,
    EmailPattern,
    CronStepPattern,
    CronRangePattern,
    CronListPattern,
    PatternCount
};

// ICU syntax. Only the anchors written here bind: the domain pattern accepts
// any text that begins with a domain, the web-address pattern any text that
// ends with an address.
const std::array<const char16_t *, PatternCount> patternSources = {
    uR"(^([a-zA-Z0-9_-]+)$)",
    uR"(^([a-zA-Z0-9_\-.]+)$)",
    uR"(^([a-zA-Z0-9\-_]+\.)?[a-zA-Z0-9\-_]+\.[a-zA-Z]{2,5})",
    uR"((http|https):\/\/[-a-zA-Z0-9@:%._\+~#=]{2,256}\.[a-z]{2,6}\b([-a-zA-Z0-9@:%_\+.~#&//=]*)$)",
    uR"(^\/?([\.a-zA-Z0-9_-]+)(\/[\.a-zA-Z0-9_-]+)*\/?$)",
    uR"(^\d{1,8}[K|M|G]?$)",
    uR"(^\d{1,8}[k|m|g|K|M|G]?$)",
    uR"(^(25[0-5]|2[0-4][0-9]|[1]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$)",
    uR"(^(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[1-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\/(1[6-9]|2[0-9]|30|[0-9])$)",
    uR"(^(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[1-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\/(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[1-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])\.(([1][0-9][0-9])|([2][0-5][0-5])|[1-9][0-9]|[0-9])$)",
    uR"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,20})",
    uR"(^\*/([0-9]){1,2}$)",
    uR"(^\d{1,2}-\d{1,2}$)",
    uR"(^([0-9]{1,2})(,([0-9]{1,2}))*$)",
};

// Compiled once, on first use, and shared: a compiled ICU pattern may be used
// from several threads at once, each with its own matcher.
const icu::RegexPattern &compiled(Pattern which)
{
    // Built inside a lambda so the whole table is compiled under one thread-safe static
    // initialisation; a pattern that fails to compile stops the program, so later lookups never
    // meet a null pointer.
    static const auto patterns = [] {
        std::array<std::unique_ptr<icu::RegexPattern>, PatternCount> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError where;
            all[i].reset(icu::RegexPattern::compile(icu::UnicodeString(patternSources[i]), 0, where, status));
            if (U_FAILURE(status) || !all[i])
                qFatal("Validator: pattern %zu does not compile (%s)", i, u_errorName(status));
        }
        return all;
    }();
    // The enum value indexes the array directly, so only values below PatternCount are valid.
    return *patterns[which];
}

// A read-only ICU view of the text, valid while the text lives.
icu::UnicodeString icuView(const QString &text)
{
    // The not-terminated flag with an explicit length makes ICU alias the QString's UTF-16 buffer
    // instead of copying it, so the returned string must not outlive the QString.
    return icu::UnicodeString(false, reinterpret_cast<const char16_t *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

enum class Reach { Anywhere, WholeText };

// A search finds a match anywhere in the text (only the pattern's own anchors
// bind); a whole-text match must cover all of it.
bool patternMatches(Pattern which, const QString &text, Reach reach)
{
    const icu::UnicodeString input = icuView(text);
    UErrorCode status = U_ZERO_ERROR;
    // A matcher holds per-search state, so each call makes its own and frees it on return; a
    // failure to create one counts as no match.
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled(which).matcher(input, status));
    if (U_FAILURE(status))
        return false;
    const bool matched = reach == Reach::Anywhere ? matcher->find(status) : matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

bool containsMatch(Pattern which, const QString &text)
{
    return patternMatches(which, text, Reach::Anywhere);
}

// ---- Characters and lengths -------------------------------------------------

// Every whitespace-or-newline character lies in the BMP, so UTF-16 units can
// be tested one by one.
using platform::isWhitespaceOrNewline;

bool containsWhitespaceOrNewline(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isWhitespaceOrNewline(c.unicode()); });
}

// User-perceived characters: a letter with combining accents, an emoji
// sequence or CR LF counts once.
qint64 graphemeCount(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    // A character break iterator in the root locale marks grapheme cluster boundaries; if ICU
    // cannot make one, UTF-16 units are counted instead.
    const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return text.size();
    const icu::UnicodeString input = icuView(text);
    breaks->setText(input);
    qint64 count = 0;
    // Counting the boundaries after the first one gives the number of clusters; an empty text has
    // no next boundary and counts 0.
    breaks->first();
    while (breaks->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

// Canonically equivalent texts (a precomposed letter and the same letter with
// a combining accent) are the same text.
bool sameUnicodeText(const QString &a, const QString &b)
{
    // Equal code units skip normalisation.
    if (a == b)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    // NFD decomposes both sides, so "é" as one code point and as "e" plus a combining accent
    // become the same units; the instance belongs to ICU and is not freed here, and any ICU
    // failure reports the texts as different.
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return false;
    const icu::UnicodeString left = nfd->normalize(icuView(a), status);
    const icu::UnicodeString right = nfd->normalize(icuView(b), status);
    return U_SUCCESS(status) && left == right;
}

// ---- Numbers ----------------------------------------------------------------

// Numbers in field values are always written with a decimal point, whatever
// the user's locale says.
locale_t cLocale()
{
    // Made once; the C locale's decimal separator is '.', so "1.5" reads the same whatever the
    // user's locale.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The C library would skip leading blanks and read locale digits; a number
// here is plain ASCII without any blank.
bool mayBeWholeNumber(const QString &text)
{
    // Rejects any non-ASCII unit and the space and \t to \r controls, which the reader would
    // otherwise skip at the start; example: " 12" is refused here though strtod_l alone would take
    // it.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() > 0x7F || c == u' ' || (c >= u'\t' && c <= u'\r');
    });
}

// The whole text read by strtod_l or strtof_l: the hexadecimal form and the
// words for infinity and not-a-number included, a value beyond the range read
// as infinity (or zero) like the reader gives it.
template <typename Number>
std::optional<Number> readWholeNumber(const QString &text, Number (*reader)(const char *, char **, locale_t))
{
    if (!mayBeWholeNumber(text))
        return std::nullopt;
    // The text is pure ASCII by now, so the UTF-8 string has one byte per code unit and its size
    // can be compared with where the reader stopped.
    const std::string ascii = text.toStdString();
    const char *begin = ascii.c_str();
    char *end = nullptr;
    const Number number = reader(begin, &end, cLocale());
    // Nothing read, or characters left after the number, means the text is not wholly a number:
    // "12px" stops at 'p' and is refused.
    if (end == begin || end != begin + ascii.size())
        return std::nullopt;
    return number;
}

std::optional<double> wholeDouble(const QString &text)
{
    return readWholeNumber<double>(text, strtod_l);
}

std::optional<float> wholeFloat(const QString &text)
{
    // Read as a 32-bit float so that limits compare with leadingFloat's 32-bit result.
    return readWholeNumber<float>(text, strtof_l);
}

// An optional sign and decimal digits, nothing else, within 64 bits.
std::optional<qint64> wholeInteger(const QString &text)
{
    qsizetype i = 0;
    // One leading sign is allowed; a sign alone gives nothing.
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    // Accumulate negatively so that the most negative value fits too.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isAsciiDigit(c))
            return std::nullopt;
        // Each step multiplies by ten and subtracts the digit, so "-42" passes through 0, -4 and
        // -42; either overflow check refuses the whole text.
        if (qMulOverflow(value, qint64(10), &value) || qSubOverflow(value, qint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    if (negative)
        return value;
    // The minimum has no positive counterpart, so "+9223372036854775808" is refused here instead
    // of wrapping.
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

// The number a text begins with, as a 32-bit float: leading blanks skipped,
// then the longest decimal prefix (sign, digits, point, exponent); 0 when the
// text does not begin with a number, infinity on overflow.
float leadingFloat(const QString &text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && isWhitespaceOrNewline(text.at(i).unicode()))
        ++i;
    std::string number;
    auto takeDigits = [&] {
        const qsizetype start = i;
        for (; i < size && isAsciiDigit(text.at(i)); ++i)
            number += char(text.at(i).unicode());
        return i - start;
    };
    // The accepted prefix is copied into an ASCII buffer piece by piece, so strtof_l later sees
    // only what was accepted here.
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-'))
        number += char(text.at(i++).unicode());
    qsizetype digits = takeDigits();
    if (i < size && text.at(i) == u'.') {
        number += '.';
        ++i;
        digits += takeDigits();
    }
    // A sign or point with no digit on either side, as in "-." or "abc", is no number and gives 0.
    if (digits == 0)
        return 0.0f;
    // The exponent marker is taken only when a digit follows it, after an optional sign: "2e5x"
    // gives 200000, while "2e" or "2e+" stop before the 'e' and give 2.
    if (i + 1 < size && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype exponent = i + 1;
        if (text.at(exponent) == u'+' || text.at(exponent) == u'-')
            ++exponent;
        if (exponent < size && isAsciiDigit(text.at(exponent))) {
            // Copies the 'e' and any sign, then takeDigits appends the exponent digits.
            for (; i < exponent; ++i)
                number += char(text.at(i).unicode());
            takeDigits();
        }
    }
    return strtof_l(number.c_str(), nullptr, cLocale());
}

// ---- Rules --------------------------------------------------------------------

QString message(const QString &label, const QString &tail)
{
    // Example: label "Port" and tail " field is required" give "The Port field is required".
    return QStringLiteral("The ") + label + tail;
}

QString parameterOf(const QString &rule, const QString &keyword)
{
    // Strips the keyword and every bracket wherever they appear, so "max_chars[32]" gives "32";
    // any other leftover text stays in the parameter.
    QString parameter = rule;
    parameter.remove(keyword);
    parameter.remove(u'[');
    parameter.remove(u']');
    return parameter;
}

// Each test answers the message tail when the text fails it, or nothing.
using ParameterTest = std::optional<QString> (*)(const QString &parameter, const QString &text);

// A rule is handled by every entry whose keyword it contains, not only by one with the exact name.
struct ParameterisedRule {
    const char16_t *keyword;
    ParameterTest test;
};

// Tried in this order. "greater_than" is also found inside
// "greater_than_equal_to", where its parameter is never a number, so it passes.
const ParameterisedRule parameterisedRules[] = {
    {u"greater_than",
     [](const QString &p, const QString &text) -> std::optional<QString> {
         // The limit is read strictly, the value only by its leading number: with
         // "greater_than[10]", "10" fails and "10.5kb" passes; an unreadable limit lets every
         // value pass.
         const std::optional<float> limit = wholeFloat(p);
         if (limit && *limit >= leadingFloat(text))
             return QStringLiteral(" field must contain a number greater than ") + p;
         return std::nullopt;
     }},
    {u"lower_than",
     [](const QString &p, const QString &text) -> std::optional<QString> {
         const std::optional<float> limit = wholeFloat(p);
         // Here an unreadable limit fails every value, and a text with no leading number reads as
         // 0, so "abc" passes lower_than[5].
         if (!limit || leadingFloat(text) >= *limit)
             return QStringLiteral(" field must contain a number lower than ") + p;
         return std::nullopt;
     }},
    {u"max_chars",
     [](const QString &p, const QString &text) -> std::optional<QString> {
         const std::optional<qint64> count = wholeInteger(p);
         // Counts user-perceived characters, so a three-letter word with combining accents passes
         // max_chars[3]; a parameter that is not a whole number leaves the rule passing.
         if (count && graphemeCount(text) > *count)
             return QStringLiteral(" field cannot exceed %1 characters in length").arg(*count);
         return std::nullopt;
     }},
    {u"min_chars",
     [](const QString &p, const QString &text) -> std::optional<QString> {
         const std::optional<qint64> count = wholeInteger(p);
         if (count && graphemeCount(text) < *count)
             return QStringLiteral(" must be at least %1 characters in length").arg(*count);
         return std::nullopt;
     }},
    {u"greater_than_equal_to",
     [](const QString &p, const QString &text) -> std::optional<QString> {
         // Equal values pass: with greater_than_equal_to[10], "10" passes and "9.9" fails.
         const std::optional<float> limit = wholeFloat(p);
         if (limit && *limit > leadingFloat(text))
             return QStringLiteral(" field must contain a number greater than or equal to ") + p;
         return std::nullopt;
     }},
    {u"in_list",
     [](const QString &p, const QString &text) -> std::optional<QString> {
         // Items are split on '|' with empty pieces dropped, so "in_list[a||b]" allows a and b; an
         // empty list fails every value and names nothing.
         const QStringList items = p.split(u'|', Qt::SkipEmptyParts);
         const bool listed = std::any_of(items.cbegin(), items.cend(),
                                         [&](const QString &item) { return sameUnicodeText(text, item); });
         if (!listed)
             return QStringLiteral(" field must contain one of these values ") + items.join(QStringLiteral(", "));
         return std::nullopt;
     }},
};

std::optional<QString> parameterisedFailure(const QString &rule, const QString &text)
{
    // Every matching entry is tried in table order and the first failure wins; if none fails, the
    // rule passes.
    for (const ParameterisedRule &candidate : parameterisedRules) {
        const QString keyword = QString::fromUtf16(candidate.keyword);
        if (!rule.contains(keyword))
            continue;
        // The parameter is derived per entry, so each candidate sees the rule with its own keyword
        // removed.
        if (std::optional<QString> tail = candidate.test(parameterOf(rule, keyword), text))
            return tail;
    }
    return std::nullopt;
}

using RuleTest = bool (*)(Validator &validator, const QVariant &value, const QString &text);

// The rule fails when the named check refuses the value. The check is reached
// virtually, so a replaced check changes the rule too.
template <bool (Validator::*check)(const QVariant &)>
bool refusedBy(Validator &validator, const QVariant &value, const QString &)
{
    return !(validator.*check)(value);
}

bool containsQuote(const QString &text)
{
    return text.contains(u'\'') || text.contains(u'"');
}

bool required(Validator &validator, const QVariant &value, const QString &)
{
    // Fails for empty text as well as text made only of blanks and line ends.
    return validator.isEmpty(value);
}

bool quoted(Validator &, const QVariant &, const QString &text)
{
    return containsQuote(text);
}

bool quotedOrSpaced(Validator &, const QVariant &, const QString &text)
{
    return containsQuote(text) || containsWhitespaceOrNewline(text);
}

bool quotedSpacedOrPercent(Validator &, const QVariant &, const QString &text)
{
    return text.contains(u'%') || containsQuote(text) || containsWhitespaceOrNewline(text);
}

bool consecutiveDots(Validator &, const QVariant &, const QString &text)
{
    // Any run of two or more dots fails.
    return text.contains(QStringLiteral(".."));
}

bool notForIptables(Validator &validator, const QVariant &value, const QString &)
{
    return !validator.validIpAddress(value) && !validator.validSubnet(value) &&
           !validator.validRangeOfIpAddresses(value) && !validator.validRangeOfSubnetMasks(value);
}

struct PlainRule {
    const char16_t *name;
    // True when the value breaks this rule.
    RuleTest fails;
    const char16_t *tail;
    // The bind-address rules report and let the field's next rules run too.
    bool entryGoesOn;
};

// Shared tails: the two quote rules that ban spaces and the two size rules give the same messages.
const char16_t quotesTail[] = u" field must not contain quotes, apostrophes or spaces";
const char16_t sizeTail[] = u" field must contain a valid size";
const char16_t bindTail[] = u" field must contain a valid binding address or placeholder";

// Looked up by exact name; a name absent from this table and without a bracket is passed over in
// run.
const PlainRule plainRules[] = {
    {u"required", required, u" field is required", false},
    {u"valid_email", refusedBy<&Validator::valid_email>, u" field must contain a valid email address", false},
    {u"no_quotes_only", quoted, quotesTail, false},
    {u"no_quotes", quotedOrSpaced, quotesTail, false},
    {u"no_quotes_space", quotedSpacedOrPercent, u" field must not contain quotes, apostrophes, percents or spaces",
     false},
    {u"numeric", refusedBy<&Validator::isNumeric>, u" field must contain a numeric value", false},
    {u"integer", refusedBy<&Validator::isInteger>, u" field must contain an integer value", false},
    {u"valid_size", refusedBy<&Validator::validSize>, sizeTail, false},
    {u"valid_size_nginx", refusedBy<&Validator::validSizeNginx>, sizeTail, false},
    {u"valid_directory_path", refusedBy<&Validator::validDirectoryPath>,
     u" field must contain a valid directory path", false},
    {u"valid_domain", refusedBy<&Validator::validDomain>, u" field must contain a valid domain name", false},
    {u"valid_url", refusedBy<&Validator::validUrl>, u" field must contain a valid URL", false},
    {u"alpha_dash_underscore", refusedBy<&Validator::alpha_dash_underscore>,
     u" field must contain only letters, digits, dashes or underscores", false},
    {u"alpha_dash_underscore_dot", refusedBy<&Validator::alpha_dash_underscore_dot>,
     u" field must contain only letters, digits, dashes, underscores or dots", false},
    {u"no_consecutive_dots", consecutiveDots, u" field must not contain consecutive dots", false},
    {u"valid_cron_minute", refusedBy<&Validator::validCronMinute>, u" field must contain a valid minute setting",
     false},
    {u"valid_cron_hour", refusedBy<&Validator::validCronHour>, u" field must contain a valid hour setting", false},
    {u"valid_cron_day", refusedBy<&Validator::validCronDay>, u" field must contain a valid day setting", false},
    {u"valid_cron_month", refusedBy<&Validator::validCronMonth>, u" field must contain a valid month setting",
     false},
    {u"valid_cron_weekday", refusedBy<&Validator::validCronWeekday>,
     u" field must contain a valid weekday setting", false},
    {u"valid_ip_address", refusedBy<&Validator::validIpAddress>, u" field must contain a valid ip address", false},
    {u"valid_bind_ip_address", refusedBy<&Validator::validBindIpAddress>, bindTail, true},
    {u"valid_bind_ip_address_old", refusedBy<&Validator::validBindIpAddressOld>, bindTail, true},
    {u"valid_iptables_ip", notForIptables,
     u" field must contain a valid ip address, subnet mask, range of subnet masks or range of ip addresses",
     false},
};

const PlainRule *findPlainRule(const QString &rule)
{
    for (const PlainRule &candidate : plainRules) {
        // Linear, case-sensitive search; the first entry with the same name wins.
        if (rule == QStringView(candidate.name))
            return &candidate;
    }
    return nullptr;
}

// ---- Dialogs ------------------------------------------------------------------

QString eachFollowedBy(const QStringList &items, const QString &separator)
{
    // Unlike join, the separator also follows the last item, so the alert text ends with it.
    QString joined;
    for (const QString &item : items)
        joined += item + separator;
    return joined;
}

void showSheetAlert(const QString &body, QWidget *window, int width, const QString &mainText)
{
    platform::Alert alert;
    // With no main text the body becomes the message itself; otherwise it moves to the informative
    // text under the main text.
    if (mainText.isEmpty()) {
        alert.setMessageText(body);
    } else {
        alert.setMessageText(mainText);
        alert.setInformativeText(body);
    }
    alert.setAccessoryWidth(width);
    alert.beginSheetModalForWindow(window, {});
}

// Width given to the alerts of the displayAlert overloads, which take none from the caller.
const int oldAlertWidth = 500;

} // namespace

bool isValidEmail(const QString &text)
{
    // Unlike the rules that search, the whole text must be one address.
    return patternMatches(EmailPattern, text, Reach::WholeText);
}

Validator &Validator::shared()
{
    // One instance, made on first call; its entries are shared by every caller that uses it.
    static Validator instance;
    return instance;
}

void Validator::clearEntries()
{
    // Entries stay until cleared, so without this call a later run checks the earlier fields
    // again.
    entries.clear();
}

void Validator::addEntry(const QString &label, const QVariant &value, const QString &rules)
{
    // Entries are kept in call order, which is also the order of the messages run returns.
    entries.append(fieldEntry{label, value, rules});
}

QStringList Validator::run()
{
    QStringList messages;
    // A copy, so that a check replaced by a subclass cannot disturb the walk.
    const QList<fieldEntry> fields = entries;
    for (const fieldEntry &field : fields) {
        // The value is printed once per field; plain tests receive both the raw value and this
        // text.
        const QString text = platform::printedText(field.value);
        // Rule texts are taken as written: an empty piece or one with a blank names no rule.
        const QStringList rules = field.rules.split(u',');
        for (const QString &rule : rules) {
            // Any rule with an opening bracket is parameterised; its failure ends the field's
            // rules, and a pass moves on to the next rule.
            if (rule.contains(u'[')) {
                if (const std::optional<QString> tail = parameterisedFailure(rule, text)) {
                    messages.append(message(field.label, *tail));
                    break;
                }
                continue;
            }
            const PlainRule *plain = findPlainRule(rule);
            // An unknown name or a passing value moves on to the next rule.
            if (!plain || !plain->fails(*this, field.value, text))
                continue;
            messages.append(message(field.label, QString::fromUtf16(plain->tail)));
            // Example: rules "required,valid_bind_ip_address,integer" with value "x": required
            // passes, the bind rule reports and goes on, integer reports and stops, so the field
            // gives two messages.
            if (!plain->entryGoesOn)
                break;
        }
    }
    return messages;
}

bool Validator::alpha_dash_underscore(const QVariant &value)
{
    // The pattern is anchored at both ends, so the whole text must be letters, digits, '_' or '-';
    // an empty text fails since at least one character is needed.
    return containsMatch(AlphaDashUnderscorePattern, platform::printedText(value));
}

bool Validator::alpha_dash_underscore_dot(const QVariant &value)
{
    return containsMatch(AlphaDashUnderscoreDotPattern, platform::printedText(value));
}

bool Validator::validDomain(const QVariant &value)
{
    // A name needs at least one dot followed by two to five letters, so "localhost" fails and
    // "example.com" passes.
    return containsMatch(DomainPattern, platform::printedText(value));
}

bool Validator::validUrl(const QVariant &value)
{
    return containsMatch(UrlPattern, platform::printedText(value));
}

bool Validator::isEmpty(const QVariant &value)
{
    const QString text = platform::printedText(value);
    // True for empty text as well as text made only of blanks and line ends.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isWhitespaceOrNewline(c.unicode()); });
}

bool Validator::isInteger(const QVariant &value)
{
    // Only texts isNumeric accepts reach the whole-value test; "3.0" and "1e3" count as integers
    // because only the value's fraction is checked.
    if (!isNumeric(value))
        return false;
    const std::optional<double> number = wholeDouble(platform::printedText(value));
    return number && *number == std::floor(*number);
}

bool Validator::isNumeric(const QVariant &value)
{
    // Whole-text reading in the C locale: "1.5" and "0x1A" pass, "1,5" and " 1" fail.
    return wholeDouble(platform::printedText(value)).has_value();
}

bool Validator::validDirectoryPath(const QVariant &value)
{
    // Optional leading and trailing slash, each segment letters, digits, dots, '_' or '-':
    // "/var/www/" passes and "a//b" fails.
    return containsMatch(DirectoryPathPattern, platform::printedText(value));
}

void Validator::displayAlert(const QStringList &message, QWidget *window)
{
    showSheetAlert(eachFollowedBy(message, QStringLiteral("\r\n")), window, oldAlertWidth, QString());
}

void Validator::displayAlert(const QString &message, QWidget *window)
{
    showSheetAlert(message, window, oldAlertWidth, QString());
}

void Validator::displayAlertForWindow(const QStringList &message, QWidget *window, int width,
                                      const QString &mainText)
{
    // A blank line follows each item here, where displayAlert uses a single line break.
    showSheetAlert(eachFollowedBy(message, QStringLiteral("\r\n\n")), window, width, mainText);
}

void Validator::displayAlertForWindow(const QString &message, QWidget *window, int width, const QString &mainText)
{
    showSheetAlert(message, window, width, mainText);
}

bool Validator::confirmationDialog(const QString &title, const QString &text, const QString &okButton,
                                   const QString &cancelButton, int width)
{
    platform::Alert alert;
    alert.setMessageText(title);
    alert.setInformativeText(text);
    alert.setIcon(platform::Alert::cautionIcon);
    alert.setAlertStyle(platform::Alert::Style::Warning);
    alert.addButton(okButton);
    alert.addButton(cancelButton);
    alert.setAccessoryWidth(width);
    // Blocks until a button is pressed; true only for the first-added button, the OK one.
    return alert.runModal() == platform::Alert::FirstButtonReturn;
}

bool Validator::valid_email(const QVariant &value)
{
    const QString text = platform::printedText(value);
    // An empty value passes, so a field needs required as well to demand an address.
    return text.isEmpty() || isValidEmail(text);
}

bool Validator::greaterThanEqualTo(const QString &text, qint64 min)
{
    // The text must be numeric and also a whole integer: "5.0" is numeric but not an integer here,
    // so it fails.
    if (!isNumeric(text))
        return false;
    const std::optional<qint64> number = wholeInteger(text);
    return number && *number >= min;
}

bool Validator::lessThanEqualTo(const QString &text, qint64 max)
{
    if (!isNumeric(text))
        return false;
    const std::optional<qint64> number = wholeInteger(text);
    return !number || *number <= max;
}

bool Validator::validCronField(const QString &text, qint64 min, qint64 max)
{
    // A lone '*' allows every value.
    if (text == u'*')
        return true;
    if (isNumeric(text) && greaterThanEqualTo(text, min) && lessThanEqualTo(text, max))
        return true;
    if (containsMatch(CronStepPattern, text))
        return true;
    // A range needs both ends in bounds and the first strictly below the last: for minutes "5-10"
    // passes, while "10-5" and "5-5" fall through.
    if (containsMatch(CronRangePattern, text)) {
        const QStringList bounds = text.split(u'-', Qt::SkipEmptyParts);
        if (bounds.size() == 2 && greaterThanEqualTo(bounds.at(0), min) && lessThanEqualTo(bounds.at(1), max)) {
            const std::optional<qint64> first = wholeInteger(bounds.at(0));
            const std::optional<qint64> last = wholeInteger(bounds.at(1));
            if (first && last && *first < *last)
                return true;
        }
    }
    if (containsMatch(CronListPattern, text)) {
        // Every comma-separated item must lie within bounds: for hours "1,5,23" passes and "1,24"
        // fails.
        const QStringList items = text.split(u',', Qt::SkipEmptyParts);
        return std::all_of(items.cbegin(), items.cend(), [&](const QString &item) {
            return greaterThanEqualTo(item, min) && lessThanEqualTo(item, max);
        });
    }
    return false;
}

bool Validator::validCronMinute(const QVariant &value)
{
    // Minutes 0 to 59; the other cron checks differ only in their bounds.
    return validCronField(platform::printedText(value), 0, 59);
}

bool Validator::validCronHour(const QVariant &value)
{
    return validCronField(platform::printedText(value), 0, 23);
}

bool Validator::validCronDay(const QVariant &value)
{
    return validCronField(platform::printedText(value), 1, 31);
}

bool Validator::validCronMonth(const QVariant &value)
{
    return validCronField(platform::printedText(value), 1, 12);
}

bool Validator::validCronWeekday(const QVariant &value)
{
    // Weekdays 0 to 6, so 7 is refused.
    return validCronField(platform::printedText(value), 0, 6);
}

bool Validator::validIpAddress(const QVariant &value)
{
    return containsMatch(IpAddressPattern, platform::printedText(value));
}

bool Validator::validBindIpAddress(const QVariant &value)
{
    const QString text = platform::printedText(value);
    return text == u'*' || text == QLatin1String("0.0.0.0") || text == QLatin1String("::") || validIpAddress(value);
}

bool Validator::validBindIpAddressOld(const QVariant &value)
{
    const QString text = platform::printedText(value);
    // Like validBindIpAddress, but without the '*' placeholder.
    return text == QLatin1String("0.0.0.0") || text == QLatin1String("::") || validIpAddress(value);
}

bool Validator::validSubnet(const QVariant &value)
{
    return containsMatch(SubnetPattern, platform::printedText(value));
}

bool Validator::validRangeOfSubnetMasks(const QVariant &value)
{
    return containsMatch(RangeOfSubnetMasksPattern, platform::printedText(value));
}

bool Validator::validRangeOfIpAddresses(const QVariant &value)
{
    const QStringList addresses = platform::printedText(value).split(u'-', Qt::SkipEmptyParts);
    return addresses.size() == 2 && validIpAddress(addresses.at(0)) && validIpAddress(addresses.at(1));
}

bool Validator::validSize(const QVariant &value)
{
    // One to eight digits with an optional unit letter, as in "512M"; the nginx form below also
    // takes lower-case units such as "512m".
    return containsMatch(SizePattern, platform::printedText(value));
}

bool Validator::validSizeNginx(const QVariant &value)
{
    return containsMatch(SizeNginxPattern, platform::printedText(value));
}
