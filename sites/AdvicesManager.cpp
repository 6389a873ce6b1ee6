#include "sites/AdvicesManager.h"

#include "platform/JsonReader.h"

#include <QJsonObject>

namespace {

// The "advices" array of an answer's "data", as the report parser takes it.
QJsonArray advicesOfAnswer(const platform::StoredText &answer)
{
    const std::optional<QJsonValue> document = platform::readJsonFragment(answer.utf8Text());
    if (!document)
        return {};
    const QJsonValue advices =
        document->toObject().value(QLatin1String("data")).toObject().value(QLatin1String("advices"));
    return advices.toArray();
}

} // namespace

AdvicesManager &AdvicesManager::shared()
{
    // Made on first use and kept until exit; only the main thread touches it.
    static AdvicesManager instance;
    return instance;
}

const QJsonArray &AdvicesManager::entries() const
{
    if (m_released) {
        m_entries = advicesOfAnswer(m_answer);
        m_released = false;
    }
    return m_entries;
}

void AdvicesManager::setEntries(const QJsonArray &entries)
{
    m_entries = entries;
    m_answer = platform::StoredText();
    m_fromAnswer = false;
    m_released = false;
}

void AdvicesManager::setEntriesFromAnswer(const QJsonArray &entries, const platform::StoredText &answer)
{
    m_entries = entries;
    m_answer = answer;
    m_fromAnswer = true;
    m_released = false;
}

void AdvicesManager::releaseParsed()
{
    if (!m_fromAnswer || m_released)
        return;
    m_entries = QJsonArray();
    m_released = true;
}
