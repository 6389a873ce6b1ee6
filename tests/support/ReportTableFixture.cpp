/*
 * Sets up the report table as the application's main window would, and offers free helpers for
 * report tests. The helpers parse JSON literals, load fixture reports, find rows by advice type,
 * read back the texts a table shows, turn the mouse wheel and register placeholder images. The
 * fixture hands advices to the shared AdvicesManager, shows the table once and then reloads it, so
 * cells come from live views. rowOfType reads those same shared entries.
 */
#include "support/ReportTableFixture.h"

#include "platform/TableCellView.h"
#include "platform/TableView.h"
#include "report/AdvicesPrototypes.h"
#include "sites/AdvicesManager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

ReportTableFixture::ReportTableFixture(int width, int height)
{
    // The application's own table setup is reused, so the cells built here are the kind the
    // application builds.
    AdvicesPrototypes::setUpTable(&table);
    table.setFrameShape(QFrame::NoFrame); // as in the main window
    table.resize(width, height);
    // The table keeps only a pointer to helper, which is why helper is declared first in the
    // class.
    table.setDataSource(&helper);
}

void ReportTableFixture::showEntries(const QJsonArray &entries)
{
    // The entries go into the shared manager, which rowOfType also reads, and they stay there
    // until replaced.
    AdvicesManager::shared().setEntries(entries);
    reload();
}

void ReportTableFixture::showAnswer(const QByteArray &advices)
{
    // Wraps the test's array in a success envelope: for example, "[]" becomes {"status":
    // "SUCCESS", "data": {"advices": []}}.
    const QByteArray utf8 = R"({"status": "SUCCESS", "data": {"advices": )" + advices + "}}";
    const std::optional<AdvicesManager::SplitAnswer> parsed = AdvicesManager::readAnswerApart(utf8);
    // On failure, QVERIFY records it and returns from this void function, so the table is not
    // reloaded.
    QVERIFY(parsed);
    // Both the decoded text and the raw bytes are passed on, together with the advices split from
    // them.
    AdvicesManager::shared().setEntriesFromAnswer(QString::fromUtf8(utf8), utf8, parsed->advices);
    reload();
}

void ReportTableFixture::reload()
{
    // The table is shown only the first time. The test blocks until the window is exposed, since
    // live, reusable cell views need the table on screen.
    if (!table.isVisible()) {
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
    }
    table.reloadData();
}

platform::TableCellView *ReportTableFixture::cell(int column, int row) const
{
    // Returns null when there is no live view at that place or the view is of another class.
    return qobject_cast<platform::TableCellView *>(table.viewAtColumn(column, row));
}

const QStringList &oneLineAdviceTypes()
{
    // A function-local static, built on the first call and shared afterwards.
    static const QStringList types = {"iframe",
                                      "flash",
                                      "url_rewrite",
                                      "url_underscore",
                                      "usability_favicon",
                                      "usability_print",
                                      "usability_language",
                                      "usability_dublin_core",
                                      "document_encoding",
                                      "document_email_privacy",
                                      "https",
                                      "gzip_compression"};
    return types;
}

QJsonArray jsonArray(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // qFatal ends the whole run, because a malformed literal is a mistake in the test. A valid
    // document of the wrong kind prints the parser's no-error text.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        qFatal("bad JSON array in a test: %s", qPrintable(error.errorString()));
    return document.array();
}

QJsonObject jsonObject(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad JSON object in a test: %s", qPrintable(error.errorString()));
    return document.object();
}

QJsonArray fixtureAdvices(const QString &fileName)
{
    // VANTREL_FIXTURES is a folder path fixed at build time, and the file name is appended after a
    // slash.
    QFile file(QStringLiteral(VANTREL_FIXTURES "/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(fileName));
    // An unparsable file or a missing "data" or "advices" key yields an empty array instead of
    // failing.
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    return report.value(QLatin1String("data")).toObject().value(QLatin1String("advices")).toArray();
}

int rowOfType(const QString &type)
{
    // The first match wins: for types [a, b, a], type a gives row 0.
    const QJsonArray entries = AdvicesManager::shared().entries();
    for (int row = 0; row < entries.size(); ++row) {
        if (entries.at(row).toObject().value(QLatin1String("type")).toString() == type)
            return row;
    }
    return -1;
}

QStringList shownTableRows(const platform::TableView *table)
{
    QStringList rows;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        QStringList texts;
        for (int column = 0; column < table->columns().size(); ++column) {
            auto *view = qobject_cast<platform::TableCellView *>(table->viewAtColumn(column, row));
            texts << (view && view->textField ? view->textField->text() : QStringLiteral("<none>"));
        }
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

void turnWheel(QWidget *target)
{
    // The middle of the widget, in its own coordinates; the global point is mapped from it.
    const QPointF position(target->width() / 2.0, target->height() / 2.0);
    // An angle delta of (0, -120) is one standard notch toward the user, with no pixel delta, as
    // from a plain wheel mouse.
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only wheel events from the window system travel up to the parents;
    // sendEvent() would clear the flag again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // The event lives on the stack, and notify delivers it synchronously, so it is finished with
    // before the function returns.
    qApp->notify(target, &event);
}

bool addTestImages(const QStringList &names)
{
    // The folder is static, so the rcc file registered from it lasts for the rest of the run.
    // Later calls write into the same folder.
    static QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    // Each name becomes /images/<name>.svg in the resource tree; for example, "star" gives
    // :/images/star.svg.
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/images\">");
    for (const QString &name : names) {
        QFile svg(folder.filePath(name + QStringLiteral(".svg")));
        if (!svg.open(QIODevice::WriteOnly))
            return false;
        svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                  "<rect width=\"16\" height=\"16\" fill=\"#888\"/></svg>");
        qrc += QStringLiteral("<file>") + name + QStringLiteral(".svg</file>");
    }
    qrc += QStringLiteral("</qresource></RCC>");
    const QString qrcPath = folder.filePath(QStringLiteral("images.qrc"));
    QFile qrcFile(qrcPath);
    if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc.toUtf8()) < 0)
        return false;
    // The file is closed so its whole content is on disk before rcc reads it.
    qrcFile.close();

    // The compiler is taken from the running Qt's own executables folder.
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
    const QString rccPath = folder.filePath(QStringLiteral("images.rcc"));
    QProcess compiler;
    compiler.start(rcc, {QStringLiteral("--binary"), qrcPath, QStringLiteral("-o"), rccPath});
    // Waits up to 30 seconds. A timeout, a crash or a nonzero exit code all count as failure.
    if (!compiler.waitForFinished(30000) || compiler.exitStatus() != QProcess::NormalExit ||
        compiler.exitCode() != 0)
        return false;
    // Once registered, the compiled file stays mapped for the rest of the process.
    return QResource::registerResource(rccPath);
}
