#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the user's data folder (XDG_DATA_HOME) at a fresh temporary folder
// for as long as it lives, so that a test's store never touches the real one.
// Make it before anything builds the store. The data folder itself does not
// exist yet, as on a first start.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The temporary folder that holds everything.
    QString root() const { return m_dir.path(); }
    // What XDG_DATA_HOME now names.
    QString dataHome() const;
    // The application's folder in it, and the store file.
    QString storeFolder() const;
    QString storeFile() const;

    // Whole-file helpers for checking what the store left on disk.
    static QByteArray readFile(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);

private:
    QTemporaryDir m_dir;
    bool m_hadDataHome;
    QByteArray m_previousDataHome;
};
