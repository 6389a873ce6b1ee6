#include "sites/AdvicesManager.h"

#include "platform/JsonReader.h"

#include <QJsonObject>

namespace {

const QStringList &advicesPath()
{
    static const QStringList path{QStringLiteral("data"), QStringLiteral("advices")};
    return path;
}

// A row is read for its height and for each of its cells in turn; a few
// entries cover that, and the rows in sight.
constexpr int RecentEntries = 8;

// The answer with the advice array's bytes replaced by an empty array.
QByteArray withoutArray(const QByteArray &utf8, platform::JsonSpan array)
{
    QByteArray rest;
    rest.reserve(utf8.size() - array.size + 2);
    rest.append(QByteArrayView(utf8).first(array.offset));
    rest.append("[]");
    rest.append(QByteArrayView(utf8).sliced(array.offset + array.size));
    return rest;
}

bool advicesLeftEmpty(const QJsonValue &document)
{
    const QJsonValue advices =
        document.toObject().value(QLatin1String("data")).toObject().value(QLatin1String("advices"));
    return advices.isArray() && advices.toArray().isEmpty();
}

} // namespace

AdvicesManager &AdvicesManager::shared()
{
    // Made on first use and kept until exit; only the main thread touches it.
    static AdvicesManager instance;
    return instance;
}

std::optional<AdvicesManager::SplitAnswer> AdvicesManager::readAnswerApart(const QByteArray &utf8)
{
    const std::optional<platform::JsonArraySpans> spans = platform::findJsonArray(utf8, advicesPath());
    if (!spans)
        return std::nullopt;
    std::optional<QJsonValue> document = platform::readJsonFragment(withoutArray(utf8, spans->array));
    // The reader keeps the last of members with one name, as the scan does;
    // should they ever disagree, the answer is read whole.
    if (!document || !advicesLeftEmpty(*document))
        return std::nullopt;
    // Most entries are plain JSON, checked without building them; the reader
    // decides the rest.
    for (const platform::JsonSpan &element : spans->elements) {
        const QByteArrayView bytes = QByteArrayView(utf8).sliced(element.offset, element.size);
        if (!platform::isPlainJsonValue(bytes, spans->depth) && !platform::readJsonSpan(utf8, element, spans->depth))
            return std::nullopt;
    }
    return SplitAnswer{std::move(*document), spans->elements};
}

int AdvicesManager::count() const
{
    return int(m_fromAnswer ? m_spans.size() : m_entries.size());
}

QJsonValue AdvicesManager::entry(int index) const
{
    if (index < 0 || index >= count())
        return QJsonValue(QJsonValue::Undefined);
    if (!m_fromAnswer)
        return m_entries.at(index);
    for (const auto &[known, value] : std::as_const(m_recent)) {
        if (known == index)
            return value;
    }
    // Read once already when the answer came, so this only fails if the
    // bytes were changed under us.
    const QJsonValue value = platform::readJsonSpan(m_utf8, m_spans.at(index)).value_or(QJsonValue());
    if (m_recent.size() == RecentEntries)
        m_recent.removeFirst();
    m_recent.append({index, value});
    return value;
}

QByteArrayView AdvicesManager::entryBytes(int index) const
{
    if (!m_fromAnswer || index < 0 || index >= count())
        return {};
    const platform::JsonSpan &span = m_spans.at(index);
    return QByteArrayView(m_utf8).sliced(span.offset, span.size);
}

QJsonArray AdvicesManager::entries() const
{
    if (!m_fromAnswer)
        return m_entries;
    QJsonArray all;
    for (int index = 0; index < count(); ++index)
        all.append(entry(index));
    return all;
}

void AdvicesManager::setEntries(const QJsonArray &entries)
{
    m_entries = entries;
    m_answer = platform::StoredText();
    m_utf8.clear();
    m_spans.clear();
    m_recent.clear();
    m_fromAnswer = false;
    ++m_generation;
}

void AdvicesManager::setEntriesFromAnswer(const platform::StoredText &answer, const QByteArray &utf8,
                                          const QList<platform::JsonSpan> &advices)
{
    m_entries = QJsonArray();
    // Only a text read from the store owns bytes that `utf8` may point into.
    m_answer = answer.hasUtf8() ? answer : platform::StoredText();
    m_utf8 = utf8;
    m_spans = advices;
    m_recent.clear();
    m_fromAnswer = true;
    ++m_generation;
}

void AdvicesManager::releaseParsed()
{
    m_recent.clear();
}
