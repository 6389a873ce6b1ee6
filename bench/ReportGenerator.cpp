/*
 * Builds analysis answers in code as compact JSON bytes. report() wraps a list of advice entries
 * in a success envelope. Entry i takes kind i modulo 31 and seed i, and each kind's helper adds
 * its own fields to the shared type, title and status. Every text comes from prose(), which
 * depends only on its length and seed, so the same arguments always give the same bytes.
 * longListsReport() builds four oversized entries the same way, longInsightRules() makes rule rows
 * directly in memory, and reportOfSize() builds report() three times to find the prose length that
 * meets a byte target.
 */
#include "ReportGenerator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <functional>

namespace ReportGenerator {

namespace {

// Eighteen words mixing quotes, an ampersand, angle brackets, an apostrophe and non-ASCII
// characters, so the generated texts need escaping and Unicode handling wherever they are shown.
const char *const words[] = {"page", "the", "\"quoted\"", "search", "engines", "&", "visitors", "<title>", "links",
                             "content", "it's", "faster", "images", "mobile", "caf\u00e9", "\u2014", "ranking", "tags"};

// Repeats words until at least `length` characters exist, then cuts to exactly `length`, so the
// last word may be cut short or the text may end in a space; a length of 0 gives an empty string.
QString prose(int length, int seed)
{
    QString text;
    // The extra 16 leaves room for the last word and its space, which run past `length` before the
    // truncation.
    text.reserve(length + 16);
    for (int i = 0; text.size() < length; ++i)
        text += QString::fromUtf8(words[(seed * 7 + i * 13) % std::size(words)]) + QLatin1Char(' ');
    text.truncate(length);
    return text;
}

// One word of that many characters: nowhere to break a line, the costliest
// text to lay out.
QString unbrokenText(int length)
{
    // "Heading" is 7 characters. For length 10 it is repeated 10 / 7 + 1 = 2 times, giving 14
    // characters, and the first 10 of these are kept.
    return QStringLiteral("Heading").repeated(length / 7 + 1).left(length);
}

QString status(int seed)
{
    // "success" fills two of the four slots, so seeds whose remainder by 4 is 0 or 3 succeed and
    // the others give error or warning.
    static const char *const statuses[] = {"success", "error", "warning", "success"};
    return QString::fromLatin1(statuses[seed % 4]);
}

// The fields every entry except a section carries; the title reads, for example, "Check 5: meta".
QJsonObject common(const QString &type, int seed)
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("title"), QStringLiteral("Check %1: %2").arg(seed).arg(type)},
            {QStringLiteral("status"), status(seed)}};
}

// Takes the entry by value and returns it with an advice text of `length` characters, so callers
// chain it straight onto common().
QJsonObject withAdvice(QJsonObject entry, int seed, int length)
{
    entry.insert(QStringLiteral("advice"), prose(length, seed));
    return entry;
}

// Each text gets the next seed, so the list's items differ from one another.
QJsonArray texts(int count, int length, int seed)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(prose(length, seed + i));
    return list;
}

// Four tags with four texts each. The total of 16 must stay equal to the sum of the per-tag counts
// if either changes.
QJsonObject headings(int seed, int length)
{
    QJsonObject entry = common(QStringLiteral("headings"), seed);
    QJsonObject counts, lists;
    for (const char *tag : {"h1", "h2", "h3", "h4"}) {
        counts.insert(QLatin1String(tag), 4);
        lists.insert(QLatin1String(tag), texts(4, length / 16, seed));
    }
    entry.insert(QStringLiteral("count"), counts);
    entry.insert(QStringLiteral("total_headings"), 16);
    entry.insert(QStringLiteral("headings"), lists);
    return entry;
}

QJsonObject links(int seed, int length)
{
    // The advice is a quarter of the prose length, and the three pie shares add up to 100.
    QJsonObject entry = withAdvice(common(QStringLiteral("in_page_links"), seed), seed, length / 4);
    entry.insert(QStringLiteral("pie_data"), QJsonObject{{QStringLiteral("external_nofollow"), 12.5},
                                                         {QStringLiteral("external_dofollow"), 30},
                                                         {QStringLiteral("internal"), 57.5}});
    QJsonArray anchors;
    for (int i = 0; i < 12; ++i) {
        // Anchors 0, 3, 6 and 9 are External and the other eight Internal; odd anchors pass juice
        // and even ones are no-follow.
        anchors.append(QJsonObject{{QStringLiteral("title"), prose(length / 24, seed + i)},
                                   {QStringLiteral("type"), i % 3 ? QStringLiteral("Internal") : QStringLiteral("External")},
                                   {QStringLiteral("juice"), i % 2 ? QStringLiteral("Passing Juice") : QStringLiteral("No-follow")}});
    }
    entry.insert(QStringLiteral("anchors"), anchors);
    return entry;
}

QJsonObject keywords(const QString &type, int seed, int length)
{
    QJsonObject entry = common(type, seed);
    QJsonObject members;
    // At least three keywords; beyond that one per 120 characters of prose, so length 1200 gives
    // 10.
    for (int i = 0; i < qMax(3, length / 120); ++i) {
        const QString word = QStringLiteral("keyword%1").arg(i);
        // The cloud variant gives grades 1 to 5 under "keywords". The consistency variant gives
        // counts from 20 down to 1, plus 0/1 flags, under "keywords_matrix".
        if (type == QLatin1String("seo_keywords_cloud"))
            members.insert(word, QJsonObject{{QStringLiteral("grade"), 1 + i % 5}});
        else
            members.insert(word, QJsonObject{{QStringLiteral("count"), 20 - i % 20}, {QStringLiteral("title"), i % 2},
                                             {QStringLiteral("keywords"), 1}, {QStringLiteral("description"), 0},
                                             {QStringLiteral("headings"), i % 3 ? 1 : 0}});
    }
    entry.insert(type == QLatin1String("seo_keywords_cloud") ? QStringLiteral("keywords")
                                                              : QStringLiteral("keywords_matrix"),
                 members);
    return entry;
}

QJsonObject speedTips(int seed, int length)
{
    QJsonObject entry = common(QStringLiteral("speed_tips"), seed);
    QJsonArray tips;
    // Always four tips. Each tip gets its own seed, so its advice and status differ from the
    // entry's.
    for (int i = 0; i < 4; ++i)
        tips.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Tip %1").arg(i)},
                                {QStringLiteral("advice"), prose(length / 4, seed + i)},
                                {QStringLiteral("status"), status(seed + i)}});
    entry.insert(QStringLiteral("tips"), tips);
    return entry;
}

QJsonObject mobile(int seed)
{
    QJsonObject entry = common(QStringLiteral("mobile_optimization"), seed);
    // Here "advice" is an object of per-check statuses rather than prose, so this entry's size
    // does not depend on the prose length.
    entry.insert(QStringLiteral("advice"), QJsonObject{{QStringLiteral("apple_icon"), status(seed)},
                                                       {QStringLiteral("meta_viewport_tag"), status(seed + 1)},
                                                       {QStringLiteral("flash"), status(seed + 2)}});
    return entry;
}

QJsonObject optimization(const QString &type, int seed, int length)
{
    QJsonObject entry = withAdvice(common(type, seed), seed, length / 2);
    // A sitemap gets a list of texts, robots gets one file text, and any other type gets the same
    // two fixed script names.
    if (type == QLatin1String("sitemap"))
        entry.insert(QStringLiteral("sitemaps"), texts(4, length / 16, seed));
    else if (type == QLatin1String("robots"))
        entry.insert(QStringLiteral("file"), prose(length / 2, seed));
    else
        entry.insert(QStringLiteral("scripts"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Analytics")}},
                                                            QJsonObject{{QStringLiteral("name"), QStringLiteral("Tag Manager")}}});
    return entry;
}

QJsonObject ruleGroup(int seed, int length)
{
    QJsonObject group;
    // Three levels with two rules each make six rules. This matches the count_speed_insights of 6
    // set in pageSpeed().
    for (const char *level : {"important", "warning", "success"}) {
        QJsonArray rules;
        // Every rule has exactly one URL block holding two 40-character texts; these are prose,
        // not real addresses.
        for (int i = 0; i < 2; ++i)
            rules.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Rule %1").arg(i)},
                                     {QStringLiteral("summary"), prose(length / 12, seed + i)},
                                     {QStringLiteral("url_blocks"),
                                      QJsonArray{QJsonObject{{QStringLiteral("summary"), prose(length / 24, seed)},
                                                             {QStringLiteral("urls"), texts(2, 40, seed)}}}}});
        group.insert(QLatin1String(level), rules);
    }
    return group;
}

QJsonObject pageSpeed(int seed, int length)
{
    QJsonObject entry = common(QStringLiteral("pagespeed_insights"), seed);
    QJsonObject platforms;
    // Both platforms are built from the same seed, so the mobile and desktop parts are identical.
    // The screenshot data is left as an empty string.
    for (const char *name : {"mobile", "desktop"}) {
        QJsonObject platform{{QStringLiteral("screenshot"), QJsonObject{{QStringLiteral("data"), QString()}}},
                             {QStringLiteral("speed"), 71},
                             {QStringLiteral("usability"), 93},
                             {QStringLiteral("status"), QStringLiteral("success")},
                             {QStringLiteral("count_speed_insights"), 6},
                             {QStringLiteral("count_usability_insights"), 6}};
        // The speed and usability groups differ only by seed, one apart.
        platform.insert(QStringLiteral("details"), QJsonObject{{QStringLiteral("speed"), ruleGroup(seed, length)},
                                                               {QStringLiteral("usability"), ruleGroup(seed + 1, length)}});
        platforms.insert(QLatin1String(name), platform);
    }
    entry.insert(QStringLiteral("pagespeed_insights"), platforms);
    return entry;
}

// One entry of every kind the report table draws, in the table's order.
QJsonObject entry(int kind, int seed, int length)
{
    // Types whose entry is only the common fields plus advice; they are kinds 19 to 30.
    static const char *const oneLine[] = {"iframe",           "flash",         "url_rewrite",
                                          "url_underscore",   "usability_favicon", "usability_print",
                                          "usability_language", "usability_dublin_core", "document_encoding",
                                          "document_email_privacy", "https", "gzip_compression"};
    // Kinds 0 to 18 have their own shape. Every later kind is a one-line type taken modulo the
    // table, so kind 31 would be "iframe" again.
    switch (kind) {
    case 0:
        // A section has only a type and a 20-character title: no status and no advice.
        return {{QStringLiteral("type"), QStringLiteral("section")}, {QStringLiteral("title"), prose(20, seed)}};
    case 1: {
        QJsonObject e = withAdvice(common(QStringLiteral("meta"), seed), seed, length);
        e.insert(QStringLiteral("text"), prose(60, seed + 1));
        e.insert(QStringLiteral("length"), 60);
        return e;
    }
    case 2: {
        QJsonObject e = withAdvice(common(QStringLiteral("og_meta"), seed), seed, length);
        QJsonObject properties;
        for (const char *key : {"og:title", "og:type", "og:url", "og:image", "og:description"})
            properties.insert(QLatin1String(key), prose(40, seed));
        e.insert(QStringLiteral("properties"), properties);
        return e;
    }
    case 3:
        return headings(seed, length);
    case 4: {
        QJsonObject e = withAdvice(common(QStringLiteral("images"), seed), seed, length);
        e.insert(QStringLiteral("total"), seed % 20);
        return e;
    }
    case 5: {
        QJsonObject e = withAdvice(common(QStringLiteral("text_ratio"), seed), seed, length);
        // Overwrites the status set by common(), because insert replaces an existing key.
        e.insert(QStringLiteral("status"), QStringLiteral("less_than error"));
        e.insert(QStringLiteral("value"), 9.5);
        return e;
    }
    case 6:
        return links(seed, length);
    case 7:
        return keywords(QStringLiteral("seo_keywords_cloud"), seed, length);
    case 8:
        return keywords(QStringLiteral("seo_keywords_consistency"), seed, length);
    case 9: {
        QJsonObject e = common(QStringLiteral("usability_url"), seed);
        e.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("length"), 22}, {QStringLiteral("domain"), prose(30, seed)}});
        return e;
    }
    case 10: {
        QJsonObject e = common(QStringLiteral("document_doctype"), seed);
        e.insert(QStringLiteral("doctype"), QStringLiteral("HTML5"));
        return e;
    }
    case 11: {
        QJsonObject e = common(QStringLiteral("document_w3c"), seed);
        e.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("errors"), 14}, {QStringLiteral("warnings"), 3}});
        return e;
    }
    case 12: {
        QJsonObject e = withAdvice(common(QStringLiteral("document_deprecated"), seed), seed, length);
        e.insert(QStringLiteral("tags"), QJsonObject{{QStringLiteral("font"), 3}, {QStringLiteral("center"), 1}});
        return e;
    }
    case 13:
        return speedTips(seed, length);
    case 14:
        return mobile(seed);
    case 15:
        return optimization(QStringLiteral("sitemap"), seed, length);
    case 16:
        return optimization(QStringLiteral("robots"), seed, length);
    case 17:
        return optimization(QStringLiteral("analytics"), seed, length);
    case 18:
        return pageSpeed(seed, length);
    default:
        return withAdvice(common(QString::fromLatin1(oneLine[(kind - 19) % std::size(oneLine)]), seed), seed, length);
    }
}

// Must equal the 19 switch cases plus the 12 one-line types; adding a kind to either means
// changing it, or report() will skip or repeat kinds.
constexpr int kinds = 19 + 12;

// The service's answer around a report's data, as it comes over the wire.
QByteArray successfulAnswer(const QJsonObject &data)
{
    // Compact output leaves out whitespace, so the byte size depends only on the content, which
    // reportOfSize() relies on.
    const QJsonObject answer{{QStringLiteral("status"), QStringLiteral("SUCCESS")}, {QStringLiteral("data"), data}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace

// With 40 advices, kinds 0 to 30 appear once and kinds 0 to 8 again with seeds 31 to 39. Zero or
// fewer advices give an empty list around the same fixed fields.
QByteArray report(const QString &domain, int advices, int textLength)
{
    QJsonArray list;
    for (int i = 0; i < advices; ++i)
        list.append(entry(i % kinds, i, textLength));
    QJsonObject competitors0{{QStringLiteral("domain"), QStringLiteral("rival.example")}, {QStringLiteral("rank"), 20211}};
    QJsonObject data{{QStringLiteral("domain"), domain},
                     {QStringLiteral("generated_readable"), QStringLiteral("14 December 2026, 14:32")},
                     {QStringLiteral("score"), 78},
                     {QStringLiteral("alexa"), QJsonObject{{QStringLiteral("rank"), QStringLiteral("48213")}}},
                     {QStringLiteral("moz_ose"), QJsonObject{{QStringLiteral("domain_authority"), 41},
                                                             {QStringLiteral("external_link_equity"), QStringLiteral("1,284")},
                                                             {QStringLiteral("links_to_url"), QStringLiteral("3,902")}}},
                     {QStringLiteral("mobile_speed"), 64},
                     {QStringLiteral("desktop_speed"), 88},
                     {QStringLiteral("semrush"), QJsonObject{{QStringLiteral("rank"), QStringLiteral("112408")},
                                                             {QStringLiteral("competitors"), QJsonArray{competitors0}}}},
                     {QStringLiteral("advices"), list}};
    return successfulAnswer(data);
}

QByteArray longListsReport(const QString &domain, const LongLists &sizes)
{
    // A headings entry with one h1 whose text has no break points; its count and total are kept at
    // 1 to match.
    QJsonObject heading = common(QStringLiteral("headings"), 0);
    heading.insert(QStringLiteral("count"), QJsonObject{{QStringLiteral("h1"), 1}});
    heading.insert(QStringLiteral("total_headings"), 1);
    heading.insert(QStringLiteral("headings"),
                   QJsonObject{{QStringLiteral("h1"), QJsonArray{unbrokenText(sizes.headingCharacters)}}});

    QJsonObject tips = common(QStringLiteral("speed_tips"), 1);
    QJsonArray tipList;
    // Every tip has 60 characters of advice, so this entry grows with the count alone.
    for (int i = 0; i < sizes.speedTips; ++i)
        tipList.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Tip %1").arg(i)},
                                   {QStringLiteral("advice"), prose(60, i)},
                                   {QStringLiteral("status"), status(i)}});
    tips.insert(QStringLiteral("tips"), tipList);

    QJsonObject speed = common(QStringLiteral("pagespeed_insights"), 2);
    QJsonObject group;
    const char *const levels[] = {"important", "warning", "success"};
    for (int level = 0; level < 3; ++level) {
        QJsonArray rules;
        // Rules are dealt round-robin: rule i goes to level i mod 3. With 16,000 rules that gives
        // 5,334, 5,333 and 5,333, and the names keep the overall index.
        for (int i = level; i < sizes.pageSpeedRules; i += 3)
            rules.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Rule %1").arg(i)},
                                     {QStringLiteral("summary"), prose(60, i)},
                                     {QStringLiteral("url_blocks"),
                                      QJsonArray{QJsonObject{{QStringLiteral("summary"), prose(30, i)},
                                                             {QStringLiteral("urls"), texts(1, 40, i)}}}}});
        group.insert(QLatin1String(levels[level]), rules);
    }
    // Only a mobile platform with only a speed group. Its count_speed_insights equals the number
    // of rules dealt.
    const QJsonObject mobile{{QStringLiteral("speed"), 41},
                             {QStringLiteral("status"), QStringLiteral("success")},
                             {QStringLiteral("count_speed_insights"), sizes.pageSpeedRules},
                             {QStringLiteral("details"), QJsonObject{{QStringLiteral("speed"), group}}}};
    speed.insert(QStringLiteral("pagespeed_insights"), QJsonObject{{QStringLiteral("mobile"), mobile}});

    QJsonObject consistency = common(QStringLiteral("seo_keywords_consistency"), 3);
    QJsonObject matrix;
    // Counts cycle from 0 to 49, and the title flag alternates.
    for (int i = 0; i < sizes.consistencyKeywords; ++i)
        matrix.insert(QStringLiteral("keyword%1").arg(i),
                      QJsonObject{{QStringLiteral("count"), i % 50}, {QStringLiteral("title"), i % 2},
                                  {QStringLiteral("keywords"), 1}, {QStringLiteral("description"), 0},
                                  {QStringLiteral("headings"), i % 3 ? 1 : 0}});
    consistency.insert(QStringLiteral("keywords_matrix"), matrix);

    // The four entries go in the order the header promises: headings, speed tips, PageSpeed,
    // consistency.
    const QJsonObject data{{QStringLiteral("domain"), domain},
                           {QStringLiteral("generated_readable"), QStringLiteral("14 December 2026, 14:32")},
                           {QStringLiteral("score"), 52},
                           {QStringLiteral("advices"), QJsonArray{heading, tips, speed, consistency}}};
    return successfulAnswer(data);
}

QList<mobileInsightsEntry::Ptr> longInsightRules()
{
    // A URL block row: its title gets a leading mark and its text is the addresses as given.
    const auto block = [](const QString &title, const QString &addresses) {
        return std::make_shared<mobileInsightsEntry>(QStringLiteral("\u2022 ") + title, addresses,
                                                     QStringLiteral("url_block"), QString());
    };
    // A rule row with a fixed 60-character summary and the given blocks as children.
    const auto rule = [](const QString &name, const QList<mobileInsightsEntry::Ptr> &blocks) {
        return std::make_shared<mobileInsightsEntry>(name, prose(60, 0), QStringLiteral("entry"), QString(),
                                                     blocks);
    };
    // The prefix is 18 characters, so with 2,000,000 - 18 more the address is exactly 2,000,000
    // characters long.
    const QString longAddress = QStringLiteral("https://long.test/") + unbrokenText(2000000 - 18);

    QList<mobileInsightsEntry::Ptr> manyBlocks;
    // Each block joins ten addresses with newlines; block and address numbers keep all 100,000
    // addresses distinct.
    for (int b = 0; b < 10000; ++b) {
        QStringList addresses;
        for (int i = 0; i < 10; ++i)
            addresses << QStringLiteral("https://long.test/assets/%1/script-%2.js").arg(b).arg(i);
        manyBlocks << block(prose(40, b), addresses.join(QLatin1Char('\n')));
    }
    QList<mobileInsightsEntry::Ptr> sharingBlocks;
    // All twenty blocks receive the same QString object as their text.
    for (int b = 0; b < 20; ++b)
        sharingBlocks << block(prose(40, b), longAddress);
    return {rule(QStringLiteral("One long address"), {block(prose(40, 0), longAddress)}),
            rule(QStringLiteral("Many blocks"), manyBlocks),
            rule(QStringLiteral("Shared long text"), sharingBlocks)};
}

QByteArray reportOfSize(const QString &domain, int advices, qsizetype targetBytes)
{
    // The size grows nearly linearly with the prose length: measure once,
    // then scale.
    const int probe = 400;
    // The answer is built in full twice to measure it: once with 400-character prose and once with
    // none.
    const qsizetype probeSize = report(domain, advices, probe).size();
    const qsizetype fixed = report(domain, advices, 0).size();
    const double perChar = double(probeSize - fixed) / probe;
    // For example, if the empty-prose answer is 20,000 bytes and the probe is 60,000, each
    // character costs 100 bytes, and a target of 1,000,000 gives length 9,800. The result is only
    // close: fixed-length texts and integer divisions such as length / 16 bend the line. A target
    // below the empty-prose size gives length 0 and an answer larger than the target.
    const int length = qMax(0, int((targetBytes - fixed) / perChar));
    return report(domain, advices, length);
}

} // namespace ReportGenerator
