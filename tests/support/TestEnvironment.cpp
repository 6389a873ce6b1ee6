/*
 * Points XDG_DATA_HOME at a path inside a temporary folder for the object's lifetime and derives
 * the store folder and file from it. The destructor puts back the earlier value, or unsets the
 * variable when there was none.
 */
#include "support/TestEnvironment.h"

#include "BuildConfig.h"

#include <QFile>

namespace {
const char dataHomeVariable[] = "XDG_DATA_HOME";
}

TestEnvironment::TestEnvironment()
    : m_hadDataHome(qEnvironmentVariableIsSet(dataHomeVariable)),
      m_previousDataHome(qgetenv(dataHomeVariable))
{
    // The path is only named here, not created.
    qputenv(dataHomeVariable, dataHome().toLocal8Bit());
}

TestEnvironment::~TestEnvironment()
{
    // Whether the variable was set is kept apart from its value, because an unset variable and an
    // empty one differ.
    if (m_hadDataHome)
        qputenv(dataHomeVariable, m_previousDataHome);
    else
        qunsetenv(dataHomeVariable);
}

QString TestEnvironment::dataHome() const
{
    return m_dir.filePath(QStringLiteral("home/.local/share"));
}

QString TestEnvironment::storeFolder() const
{
    return dataHome() + QLatin1Char('/') + QString::fromUtf8(BuildConfig::applicationId);
}

QString TestEnvironment::storeFile() const
{
    return storeFolder() + QStringLiteral("/CocoaAppCD.storedata");
}

QByteArray TestEnvironment::readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestEnvironment::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
