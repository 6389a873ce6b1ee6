#pragma once

#include "platform/JsonSpans.h"
#include "platform/SerialQueue.h"
#include "platform/StoredText.h"
#include "platform/UrlLoader.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QJsonObject;
class QUrl;
class QLabel;
class QLineEdit;
class MainWindow;
class ProgressPanel;
class ScoreProgressBar;
class AdvicesTableview;

namespace platform {
class ImageView;
class ManagedObject;
class SpinnerView;
class TableView;
struct Notification;
} // namespace platform

// Controller of the main window: the domain list's actions, the analysis of
// the selected site and the work queue that orders every visible step.
class HostsController : public QObject
{
    Q_OBJECT
public:
    explicit HostsController(QObject *parent = nullptr);
    ~HostsController() override;

    // Outlets, connected by the main interface.
    QPointer<QDialog> domainWindow;
    QPointer<QLineEdit> domainName;
    QPointer<platform::TableView> domainsTable;
    QPointer<ProgressPanel> progressWindow;
    QPointer<platform::TableView> progressTable;
    QPointer<platform::SpinnerView> progressAnimation;
    QPointer<QLabel> reportDomainName;
    QPointer<QLabel> reportDate;
    QPointer<QLabel> reportScore;
    QPointer<ScoreProgressBar> reportScoreIndicator;
    QPointer<platform::ImageView> reportScoreImage;
    QPointer<platform::ImageView> reportSiteThumbnail;
    QPointer<QWidget> noDataBox;
    QPointer<AdvicesTableview> advicesTable;
    QPointer<QLabel> alexaRank;
    QPointer<QLabel> domainAuthority;
    QPointer<QLabel> linksEquity;
    QPointer<QLabel> linksToUrl;
    QPointer<QLabel> mobileSpeed;
    QPointer<QLabel> desktopSpeed;
    QPointer<QLabel> semRanking;
    QPointer<QWidget> semCompetitorsView;
    QPointer<MainWindow> mainWindow;
    // Build the sheets and connect their outlets above; the main interface
    // sets them, and the controller calls them before it first shows a sheet.
    std::function<void()> loadDomainWindow;
    std::function<void()> loadProgressWindow;

    platform::SerialQueue &serialQueue() { return m_serialQueue; }

    // Actions.
    void siteSelect(const platform::Notification &notification);
    void showHelp();
    void updateSite();
    void addDomainAction();
    void addDomainFromMenu();
    void addDomain();
    void cancelDomainWindow();
    void saveDomain();
    void deleteDomain();
    void downloadPdf();
    // After the list of sites changed under the selection (a delete, an
    // undo or a redo): reloads the list and shows the report of the site in
    // the selected row, or the no-data box when no row is selected.
    void reloadDomainsAndFollowSelection();

    // The analysis of one site.
    void loadWebsite(int row, bool update);
    void parseData(const QString &domain, bool update);
    void populateContent(const QString &answer);
    void getImage(const QUrl &url);
    void getDataFromUrl(const QUrl &url, platform::UrlCompletion completion);
    void savePdfFile(const QString &domain);

    // A visible step of a long operation, with the console line printed
    // before it runs (none when empty).
    struct Step
    {
        QString consoleText;
        std::function<void()> body;
    };

    // Queues a step: it runs on the main thread after every step queued
    // before it has finished there, whichever thread queued it.
    void queueStep(std::function<void()> step);
    void queueLoggedStep(const QString &consoleText, std::function<void()> step);
    // Queues several steps in one go: none of them runs before all of them
    // are queued, so steps that they queue in turn come after the last one.
    void queueSteps(QList<Step> steps);

private:
    // Bodies of the queue's work items, run on its thread. They hold the
    // controller only weakly, as it may go away while they wait.
    static void runStepOnMain(const QPointer<HostsController> &controller, const std::function<void()> &step);
    static void runLoggedStepOnMain(const QPointer<HostsController> &controller, const QString &consoleText,
                                    const std::function<void()> &step);

    // Steps of an analysis.
    void ensureProgressWindow();
    void showProgressWindow();
    void startProgressAnimation();
    void parseSite(platform::ManagedObject *site, bool update);
    void completeReceivingStep();
    // An answer read once, for every step that looks at it.
    struct ParsedAnswer
    {
        std::optional<QJsonValue> document;
        QString error; // why it is not JSON, when it is not
        // The bytes read; they may point into the stored text they came from.
        QByteArray utf8;
        // Where the advice entries lie in `utf8`, when they were left out of
        // `document` (whose advice array is then empty).
        std::optional<QList<platform::JsonSpan>> advices;
    };
    static ParsedAnswer parseAnswer(const QByteArray &utf8);
    // True when a report can be built from the answer: "SUCCESS" with a
    // "data" object that holds an "advices" array.
    static bool holdsReport(const ParsedAnswer &parsed);
    // `site` is the domain the answer is for; empty when not known.
    void populateParsedContent(const platform::StoredText &answer, ParsedAnswer parsed, const QString &site);
    bool populateReportData(const platform::StoredText &answer, ParsedAnswer parsed, const QString &site);
    void populateFromCache(const platform::StoredText &answer, ParsedAnswer parsed, const QString &site);
    void storeAndPopulate(const QByteArray &body, int index, const QString &site);
    void completeReportSteps();
    void closeProgressWindow(const QString &consoleText);
    // Shows the site's report when the report table holds the one stored for
    // it, else the no-data box: an analysis that brings no report leaves the
    // site's stored one on screen, and never shows another site's as its.
    void revealReport(const QString &site);
    bool showsStoredReportOf(const QString &site) const;
    void finishAnalysis();
    void showNoData();
    void showNetworkError(const std::optional<QString> &error);
    void showHttpError(const platform::UrlResponse &response);
    void showReadError();
    // The alert of an answer that holds no report and says no more than
    // that, or gives the service's message.
    void showAnalysisError(const std::optional<QString> &message);

    void queueStoredAnswerSteps(const platform::StoredText &answer, std::shared_ptr<ParsedAnswer> parsed,
                                const QString &site);
    void handleAnalysisResponse(const std::optional<QByteArray> &data,
                                const std::optional<platform::UrlResponse> &response,
                                const std::optional<QString> &error, int index, const QString &site);

    // The report header.
    void populateHeader(const QJsonObject &data);
    // Records what the header's text fields show before any report, at the
    // first fill, for every later fill to start from.
    void rememberHeaderTexts();
    // Shows the text, or the field's text from before any report.
    void showHeaderText(QLabel *field, const std::optional<QString> &text);
    void populateThumbnail(const QJsonObject &data);
    void populateRankings(const QJsonObject &data);
    void populateCompetitors(const QJsonValue &competitors);
    void showThumbnail(const std::optional<QByteArray> &data, const std::optional<QString> &error, int generation);
    // The steps that end an analysis whose answer holds no report: the
    // site's stored report, or the no-data box, and one alert.
    void queueReadError(const QString &closeText, const QString &alertText, const QString &site);
    void queueAnalysisFailure(const QString &site, const std::optional<QString> &message);

    // The PDF report.
    void handlePdfRequestResponse(const std::optional<QByteArray> &data,
                                  const std::optional<platform::UrlResponse> &response,
                                  const std::optional<QString> &error, const QString &domain);
    void handlePdfDownload(const std::optional<QByteArray> &data, const std::optional<platform::UrlResponse> &response,
                           const std::optional<QString> &error, const QString &domain);
    void showPdfProgress();
    void completePdfSteps();
    void closePdfProgress();
    void queuePdfFailure(int failedStep, const QString &message, const QString &reason);
    void showPdfFailure(const QString &message, const QString &reason);
    void showSavePanel(const QString &domain, const QByteArray &data);
    void writePdfFile(int response, const QByteArray &data, QFileDialog *panel);

    // Steps and completions of adding a domain.
    void domainSheetEnded();
    void closeDomainWindow();
    void selectDomainRow(int row);
    static QString normalizedDomain(QString text);

    platform::SerialQueue m_serialQueue;
    // Counts the thumbnails asked for, so that a late download never
    // replaces the thumbnail of a report shown after it was asked for.
    std::atomic<int> m_thumbnailGeneration{0};
    // The site whose report the report table holds; none at launch.
    QString m_reportSite;
    // What the header's text fields showed before the first report.
    QHash<const QLabel *, QString> m_headerTexts;
};
