#include "sites/HostsController.h"

#include "BuildConfig.h"
#include "platform/Alert.h"
#include "platform/AtomicFile.h"
#include "platform/Console.h"
#include "platform/DesktopOpener.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/IntegerText.h"
#include "platform/JsonReader.h"
#include "platform/MainThread.h"
#include "platform/ManagedObject.h"
#include "platform/NotificationCenter.h"
#include "platform/PrintedText.h"
#include "platform/Sheet.h"
#include "platform/SpinnerView.h"
#include "platform/TableView.h"
#include "platform/UrlLoader.h"
#include "platform/Whitespace.h"
#include "report/AdvicesTableview.h"
#include "sites/AdvicesManager.h"
#include "sites/HostsManager.h"
#include "sites/ProgressManager.h"
#include "sites/ProgressPanel.h"
#include "sites/ServiceEndpoint.h"
#include "sites/Utils.h"
#include "ui/ElidedLabel.h"
#include "ui/ElidedText.h"
#include "ui/MainWindow.h"
#include "ui/ScoreProgressBar.h"
#include "validation/Validator.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

const char *const LoadSiteData = "loadSiteData";
constexpr int AnalysisTimeoutMs = 120 * 1000;
const char *const ContactUs = "\n\nPlease contact us for more details.";

// Requests that choose no time-out of their own get the usual 60 seconds, so
// a stalled transfer never keeps the progress sheet up for good.
constexpr int DefaultTimeoutMs = 60 * 1000;

// What an alert quotes of the service's message at most: a few lines of the
// alert's width, for a text that may be of any length.
constexpr qsizetype MaxAlertMessageLength = 300;

std::optional<QString> textOf(const QJsonValue &value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The printed value followed by its scale; nothing when the key is missing.
std::optional<QString> figureOf(const QJsonValue &value, const char *scale)
{
    if (value.isUndefined())
        return std::nullopt;
    return platform::printedText(value) + QLatin1String(scale);
}

// "rank" values are texts of an integer: digits with an optional sign.
std::optional<QString> integerTextOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    // One final line break is let through, as a "$" anchor would.
    const QString text = value.toString();
    if (!platform::isIntegerText(text.endsWith(QLatin1Char('\n')) ? QStringView(text).chopped(1) : QStringView(text)))
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return QString::number(number);
}

// The service's own account of a failure, fit for an alert: its blanks and
// line breaks made single blanks, and a long text cut short; nothing when the
// answer gives none.
std::optional<QString> failureMessageOf(const QJsonObject &answer)
{
    const QJsonValue message = answer.value(QStringLiteral("message"));
    if (!message.isString())
        return std::nullopt;
    // Collapsed before it is cut, so that blanks and line breaks before the
    // words do not take the place of the words.
    const QString line = ElidedText::bounded(message.toString().simplified(), MaxAlertMessageLength);
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

// Base64 that skips every character outside its alphabet (line breaks
// included); nothing when what is left does not decode.
std::optional<QByteArray> decodeLenientBase64(const QString &text)
{
    QByteArray alphabet;
    alphabet.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/' || u == '=')
            alphabet.append(char(u));
    }
    const auto result = QByteArray::fromBase64Encoding(alphabet, QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok || result.decoded.isEmpty())
        return std::nullopt;
    return result.decoded;
}

void makeCompetitorLabel(QWidget *container, const QRect &frame, const QString &text)
{
    auto *label = new ElidedLabel(container);
    ElidedLabel::setPlainText(label, text);
    label->setGeometry(frame);
    label->show();
}

void logUnexpectedStatus(const platform::UrlResponse &response)
{
    platform::consoleLog(QStringLiteral("statusCode should be 200, but is ") + QString::number(response.statusCode));
    platform::consoleLog(QStringLiteral("response = ") + response.description());
}

// Why a transfer brought no usable answer, after the console lines that say
// so; nothing when the server answered with status 200.
std::optional<QString> transferFailure(const std::optional<QByteArray> &data,
                                       const std::optional<platform::UrlResponse> &response,
                                       const std::optional<QString> &error)
{
    if (!data || error) {
        platform::consoleLog(QStringLiteral("error=") + error.value_or(QStringLiteral("nil")));
        return QStringLiteral("Network error: ") + error.value_or(QStringLiteral("no data was received."));
    }
    if (response && response->statusCode != 200) {
        logUnexpectedStatus(*response);
        return QStringLiteral("The service answered with HTTP status %1.").arg(response->statusCode);
    }
    return std::nullopt;
}

// The name offered for a saved report. A domain may hold characters that
// no file name can ("/" would even name a folder); they become "_".
QString proposedPdfName(const QString &domain)
{
    QString name = QStringLiteral("SEO Report ") + domain + QStringLiteral(".pdf");
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QChar(0))
            c = QLatin1Char('_');
    }
    return name;
}

// Where a report is saved unless the user goes elsewhere: the Documents
// folder, or the home folder when there is none.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The host of a typed web address, as typed: Qt folds a host to lower case,
// but the stored domain keeps the user's case. Nothing when the text does
// not parse as an address with a host.
std::optional<QString> hostAsTyped(const QString &text)
{
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const qsizetype start = text.indexOf(QLatin1String("://"));
    if (start >= 0) {
        static const QRegularExpression authorityEnd(QStringLiteral("[/?#]"));
        QString authority = text.mid(start + 3);
        authority.truncate(authority.indexOf(authorityEnd) < 0 ? authority.size() : authority.indexOf(authorityEnd));
        authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
        const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0 && !authority.contains(QLatin1Char(']')))
            authority.truncate(colon);
        if (authority.compare(url.host(), Qt::CaseInsensitive) == 0)
            return authority;
    }
    return url.host();
}

QString printedPointer(const QObject *object)
{
    if (!object)
        return QStringLiteral("(null)");
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromLatin1(object->metaObject()->className()))
        .arg(quintptr(object), 0, 16);
}

// True only for a stored answer that is a JSON object with "status" equal to
// the text "SUCCESS".
bool isSuccessfulAnswer(const QJsonValue &document)
{
    return document.isObject() && document.toObject().value(QStringLiteral("status")) == QJsonValue(QStringLiteral("SUCCESS"));
}


} // namespace

HostsController::HostsController(QObject *parent) : QObject(parent), m_serialQueue(QStringLiteral("vantrelQueue"))
{
    platform::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(LoadSiteData), this, [this](const platform::Notification &n) { siteSelect(n); });
}

HostsController::~HostsController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- The step mechanism ---------------------------------------------------

void HostsController::queueStep(std::function<void()> step)
{
    queueSteps({Step{QString(), std::move(step)}});
}

void HostsController::queueLoggedStep(const QString &consoleText, std::function<void()> step)
{
    queueSteps({Step{consoleText, std::move(step)}});
}

void HostsController::queueSteps(QList<Step> steps)
{
    QPointer<HostsController> self(this);
    m_serialQueue.async([self, steps = std::move(steps)] {
        for (const Step &step : steps) {
            if (step.consoleText.isEmpty())
                runStepOnMain(self, step.body);
            else
                runLoggedStepOnMain(self, step.consoleText, step.body);
        }
    });
}

void HostsController::runStepOnMain(const QPointer<HostsController> &controller, const std::function<void()> &step)
{
    // The controller is only looked at on the main thread, where it is
    // destroyed, so the check cannot race with its destruction.
    platform::runOnMainSync([&controller, &step] {
        if (controller)
            step();
    });
}

void HostsController::runLoggedStepOnMain(const QPointer<HostsController> &controller, const QString &consoleText,
                                          const std::function<void()> &step)
{
    platform::consoleLog(consoleText);
    runStepOnMain(controller, step);
}

// ---- Actions ----------------------------------------------------------------

void HostsController::siteSelect(const platform::Notification &notification)
{
    if (reportScoreIndicator)
        reportScoreIndicator->setHidden(true);
    if (notification.object.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap object = notification.object.toMap();
    for (const QVariant &value : object) {
        if (value.typeId() != QMetaType::QString)
            return;
    }
    if (!object.contains(QStringLiteral("server")))
        return;
    bool ok = false;
    const int row = object.value(QStringLiteral("server")).toString().toInt(&ok, 10);
    if (!ok || row < 0)
        return;
    loadWebsite(row, false);
}

void HostsController::showHelp()
{
    const QUrl url(QStringLiteral("https://") + QString::fromUtf8(BuildConfig::productSite) + QStringLiteral("/"),
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        platform::consoleLog(QStringLiteral("error"));
        return;
    }
    platform::DesktopOpener::open(url, this, [this, url](bool opened) {
        if (opened) {
            platform::consoleLog(QStringLiteral("ok"));
            return;
        }
        // Without a browser (or one that fails) nothing would show at all:
        // the user gets the address to open by hand.
        Validator::shared().displayAlertForWindow(
            QStringLiteral("Open this address in a web browser:\n") + url.toString(), mainWindow, 400,
            QStringLiteral("Unable to open the product web site."));
    });
}

void HostsController::updateSite()
{
    if (!domainsTable)
        return;
    const int row = domainsTable->selectedRow();
    if (row >= 0)
        loadWebsite(row, true);
}

// ---- The analysis -----------------------------------------------------------

void HostsController::loadWebsite(int row, bool update)
{
    platform::ManagedObject *site = HostsManager::shared().getEntry(row);
    ProgressManager::shared().setEntries(
        {QStringLiteral("Receiving data"), QStringLiteral("Preparing report"), QStringLiteral("Done")});
    queueStep([this] { showProgressWindow(); });
    queueStep([this] { startProgressAnimation(); });
    queueLoggedStep(QStringLiteral("parsing data..."), [this, site, update] { parseSite(site, update); });
}

void HostsController::parseSite(platform::ManagedObject *site, bool update)
{
    const std::optional<QString> domain = site ? site->value(QStringLiteral("domain")) : std::nullopt;
    if (!domain || site->isDeleted()) {
        // The site went away (or never had a domain): nothing to analyse, and
        // the sheet must not stay up for ever.
        closeProgressWindow(QStringLiteral("no site to analyse"));
        return;
    }
    parseData(*domain, update);
}

void HostsController::parseData(const QString &domain, bool update)
{
    HostsManager &hosts = HostsManager::shared();
    const int index = hosts.getEntryByName(domain);
    platform::ManagedObject *site = hosts.getEntry(index);

    if (!update) {
        // Read straight from the stored UTF-8 bytes: the answer is never
        // turned into UTF-16 on the way.
        const std::optional<platform::StoredText> cache =
            site ? site->storedValue(QStringLiteral("cache")) : std::nullopt;
        if (!cache) {
            platform::consoleLog(QStringLiteral("no cache, continuing...."));
        } else {
            // Read once: the steps show the report from this reading.
            AdvicesManager::shared().releaseParsed();
            ParsedAnswer parsed = parseAnswer(cache->utf8Text());
            if (!parsed.document) {
                platform::consoleLog(QStringLiteral("Error while reading ") + parsed.error);
            } else if (isSuccessfulAnswer(*parsed.document)) {
                platform::consoleLog(QStringLiteral("LOADING FROM CACHE"));
                queueStoredAnswerSteps(*cache, std::make_shared<ParsedAnswer>(std::move(parsed)), domain);
                return;
            }
        }
    }

    platform::consoleLog(QStringLiteral("API CALL"));
    platform::UrlRequest request;
    request.url = ServiceEndpoint::apiUrl();
    request.method = "POST";
    request.timeoutMs = AnalysisTimeoutMs;
    request.body = ServiceEndpoint::formBody(Utils::getUUID(), domain);
    if (update)
        request.body += "&update=1";
    QPointer<HostsController> self(this);
    platform::UrlLoader::shared().dataTask(request, [self, index, domain](const auto &data, const auto &response,
                                                                         const auto &error) {
        if (self)
            self->handleAnalysisResponse(data, response, error, index, domain);
    });
}

void HostsController::queueStoredAnswerSteps(const platform::StoredText &answer, std::shared_ptr<ParsedAnswer> parsed,
                                             const QString &site)
{
    // The step takes the reading over, so it is let go of as soon as the
    // report is shown rather than when the queue drops the step.
    queueSteps({{QString(), [this] { completeReceivingStep(); }},
                {QStringLiteral("started populate data"),
                 [this, answer, parsed, site] { populateFromCache(answer, std::move(*parsed), site); }},
                {QStringLiteral("refresh data 1"), [this] { completeReportSteps(); }},
                {QString(), [this] { closeProgressWindow(QStringLiteral("near the end")); }},
                {QStringLiteral("almost there..."), [this, site] { revealReport(site); }},
                {QStringLiteral("das ende!!!"), [this] { finishAnalysis(); }}});
}

// Runs on the loader's thread: it only prints and queues steps, all of them in
// one go.
void HostsController::handleAnalysisResponse(const std::optional<QByteArray> &data,
                                             const std::optional<platform::UrlResponse> &response,
                                             const std::optional<QString> &error, int index, const QString &site)
{
    QList<Step> steps{{QString(), [this] { completeReceivingStep(); }}};
    if (!data || error) {
        platform::consoleLog(QStringLiteral("error=") + error.value_or(QStringLiteral("nil")));
        steps.append({QString(), [this] { closeProgressWindow(QStringLiteral("dead error 1")); }});
        steps.append({QStringLiteral("network error dead 1"), [this, error] { showNetworkError(error); }});
    } else if (response && response->statusCode != 200) {
        logUnexpectedStatus(*response);
        const platform::UrlResponse failed = *response;
        steps.append({QString(), [this] { closeProgressWindow(QStringLiteral("http error 1")); }});
        steps.append({QStringLiteral("http error 1 message"), [this, failed] { showHttpError(failed); }});
    } else {
        const QByteArray body = *data;
        steps.append({QStringLiteral("started populate data"),
                      [this, body, index, site] { storeAndPopulate(body, index, site); }});
        steps.append({QStringLiteral("refresh data 1"), [this] { completeReportSteps(); }});
        steps.append({QString(), [this] { closeProgressWindow(QStringLiteral("near the end")); }});
        steps.append({QStringLiteral("almost there..."), [this, site] { revealReport(site); }});
        steps.append({QStringLiteral("das ende!!!"), [this] { finishAnalysis(); }});
    }
    queueSteps(std::move(steps));
}

void HostsController::ensureProgressWindow()
{
    if (!progressWindow && loadProgressWindow)
        loadProgressWindow();
}

void HostsController::showProgressWindow()
{
    ensureProgressWindow();
    if (progressTable)
        progressTable->reloadData();
    platform::beginSheet(mainWindow, progressWindow);
}

void HostsController::startProgressAnimation()
{
    if (progressAnimation)
        progressAnimation->startAnimation();
}

void HostsController::completeReceivingStep()
{
    ProgressManager::shared().setStatus(0, QStringLiteral("success"));
    if (progressTable)
        progressTable->reloadData();
    platform::consoleLog(QStringLiteral("reloaded progress 1"));
}

void HostsController::populateFromCache(const platform::StoredText &answer, ParsedAnswer parsed, const QString &site)
{
    populateParsedContent(answer, std::move(parsed), site);
}

void HostsController::storeAndPopulate(const QByteArray &body, int index, const QString &site)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString answer = decoder(body);
    if (decoder.hasError()) {
        // Not text: nothing is stored, and the analysis failed.
        queueAnalysisFailure(site, std::nullopt);
        return;
    }
    // The body is valid UTF-8, so it is read as it came, less the byte order
    // mark that the decoding drops too.
    const QByteArray utf8 = body.startsWith("\xEF\xBB\xBF") ? body.sliced(3) : body;
    // Only an answer that a report can be built from replaces the stored
    // one: any other must not destroy the site's last good report.
    ParsedAnswer parsed = parseAnswer(utf8);
    if (holdsReport(parsed))
        HostsManager::shared().setCache(index, answer);
    populateParsedContent(answer, std::move(parsed), site);
}

void HostsController::completeReportSteps()
{
    ProgressManager::shared().setStatus(1, QStringLiteral("success"));
    ProgressManager::shared().setStatus(2, QStringLiteral("success"));
    if (progressTable)
        progressTable->reloadData();
}

void HostsController::closeProgressWindow(const QString &consoleText)
{
    if (progressAnimation)
        progressAnimation->stopAnimation();
    platform::consoleLog(consoleText);
    platform::endSheet(mainWindow, progressWindow);
}

void HostsController::revealReport(const QString &site)
{
    if (!showsStoredReportOf(site)) {
        showNoData();
        return;
    }
    if (reportScoreIndicator)
        reportScoreIndicator->setHidden(false);
    if (noDataBox)
        noDataBox->setHidden(true);
}

bool HostsController::showsStoredReportOf(const QString &site) const
{
    if (site.isNull() || site != m_reportSite)
        return false;
    HostsManager &hosts = HostsManager::shared();
    const platform::ManagedObject *record = hosts.getEntry(hosts.getEntryByName(site));
    return record && record->values().contains(QStringLiteral("cache"));
}

void HostsController::finishAnalysis()
{
    platform::endSheet(mainWindow, progressWindow);
    platform::consoleLog(printedPointer(mainWindow));
}

void HostsController::showNoData()
{
    if (reportScoreIndicator)
        reportScoreIndicator->setHidden(true);
    if (noDataBox)
        noDataBox->setHidden(false);
}

void HostsController::showNetworkError(const std::optional<QString> &error)
{
    Validator::shared().displayAlertForWindow(
        QStringLiteral("Network error: ") + error.value_or(QString()) + QLatin1String(ContactUs), mainWindow);
}

void HostsController::showHttpError(const platform::UrlResponse &response)
{
    Validator::shared().displayAlertForWindow(
        QStringLiteral("Unable to read data: ") + QString::number(response.statusCode) + QLatin1String(ContactUs),
        mainWindow);
}

void HostsController::showReadError()
{
    Validator::shared().displayAlertForWindow(
        QStringLiteral("Unable to read site data.\nPlease contact us for more details."), mainWindow);
}

void HostsController::showAnalysisError(const std::optional<QString> &message)
{
    const QString reason = message ? QStringLiteral(": ") + *message : QStringLiteral(".");
    Validator::shared().displayAlertForWindow(QStringLiteral("The analysis failed") + reason + QLatin1String(ContactUs),
                                              mainWindow);
}

// ---- The report header ----------------------------------------------------

HostsController::ParsedAnswer HostsController::parseAnswer(const QByteArray &utf8)
{
    ParsedAnswer parsed;
    parsed.utf8 = utf8;
    // The advice entries make most of a report: they are kept as bytes
    // rather than as a parsed tree.
    if (std::optional<AdvicesManager::SplitAnswer> split = AdvicesManager::readAnswerApart(utf8)) {
        parsed.document = std::move(split->document);
        parsed.advices = std::move(split->advices);
        return parsed;
    }
    parsed.document = platform::readJsonFragment(utf8, &parsed.error);
    return parsed;
}

bool HostsController::holdsReport(const ParsedAnswer &parsed)
{
    if (!parsed.document || !isSuccessfulAnswer(*parsed.document))
        return false;
    const QJsonValue data = parsed.document->toObject().value(QStringLiteral("data"));
    return data.isObject() && (parsed.advices || data.toObject().value(QStringLiteral("advices")).isArray());
}

void HostsController::populateContent(const QString &answer)
{
    populateParsedContent(answer, parseAnswer(answer.toUtf8()), QString());
}

void HostsController::populateParsedContent(const platform::StoredText &answer, ParsedAnswer parsed,
                                            const QString &site)
{
    // The parsed answer is gone by the time the table is built: the table
    // reads the entries from their compact copy.
    if (!populateReportData(answer, std::move(parsed), site) || !advicesTable)
        return;
    // Another site's report starts at its top; a fresh report of the site
    // the table shows keeps the reader's place.
    if (site.isNull() || site != m_reportSite)
        advicesTable->reloadDataFromTop();
    else
        advicesTable->reloadData();
    m_reportSite = site;
}

// Fills the header and the advice entries; true when the report table is to
// show them. An answer that holds no report changes neither, so that the
// report on screen stays as it was.
bool HostsController::populateReportData(const platform::StoredText &answer, ParsedAnswer parsed,
                                         const QString &site)
{
    const std::optional<QJsonValue> &document = parsed.document;
    if (!document) {
        platform::consoleLog(QStringLiteral("Error while reading ") + parsed.error);
        queueAnalysisFailure(site, std::nullopt);
        return false;
    }
    const QJsonObject report = document->toObject();
    if (!document->isObject() || !report.contains(QStringLiteral("status"))) {
        platform::consoleLog(QStringLiteral("Unknown server response ") + answer.text());
        queueAnalysisFailure(site, failureMessageOf(report));
        return false;
    }
    if (report.value(QStringLiteral("status")) != QJsonValue(QStringLiteral("SUCCESS"))) {
        // Printed whole, advice entries included.
        const QJsonValue whole =
            parsed.advices ? platform::readJsonFragment(parsed.utf8).value_or(*document) : *document;
        const QString printed = platform::printedText(whole);
        platform::consoleLog(printed);
        platform::consoleLog(QStringLiteral("API: ") + printed);
        queueAnalysisFailure(site, failureMessageOf(report));
        return false;
    }
    const QJsonValue data = report.value(QStringLiteral("data"));
    const bool hasKeys = (data.isObject() && !data.toObject().isEmpty()) || (data.isArray() && !data.toArray().isEmpty());
    if (!hasKeys) {
        queueReadError(QStringLiteral("pd1"), QStringLiteral("pd2"), site);
        return false;
    }
    // A non-empty array holds none of the keys, the advice list included.
    const QJsonObject fields = data.toObject();
    const QJsonValue advices = fields.value(QStringLiteral("advices"));
    if (!parsed.advices && !advices.isArray()) {
        queueReadError(QStringLiteral("pd3"), QStringLiteral("pd4"), site);
        return false;
    }
    populateHeader(fields);
    if (parsed.advices)
        AdvicesManager::shared().setEntriesFromAnswer(answer, parsed.utf8, *parsed.advices);
    else
        AdvicesManager::shared().setEntries(advices.toArray());
    return true;
}

void HostsController::queueReadError(const QString &closeText, const QString &alertText, const QString &site)
{
    queueSteps({{QString(), [this, closeText] { closeProgressWindow(closeText); }},
                {QString(), [this, site] { revealReport(site); }},
                {alertText, [this] { showReadError(); }}});
}

void HostsController::queueAnalysisFailure(const QString &site, const std::optional<QString> &message)
{
    queueSteps({{QString(), [this, site] { revealReport(site); }},
                {QString(), [this, message] { showAnalysisError(message); }}});
}

// Fills every header field from the report. A field whose key is missing or
// unusable shows what it showed before any report, never what an earlier
// report (another site's, maybe) put there.
void HostsController::populateHeader(const QJsonObject &data)
{
    rememberHeaderTexts();
    const QJsonValue scoreValue = data.value(QStringLiteral("score"));
    const double score = scoreValue.isDouble() ? scoreValue.toDouble() : 0;
    if (reportScoreIndicator) {
        if (scoreValue.isDouble())
            reportScoreIndicator->setHidden(false);
        reportScoreIndicator->setProgress(double(float(score)) / 100.0);
    }
    showHeaderText(reportScore, scoreValue.isDouble() ? std::optional<QString>(platform::printedText(scoreValue))
                                                      : std::nullopt);
    showHeaderText(reportDomainName, textOf(data.value(QStringLiteral("domain"))));
    showHeaderText(reportDate, textOf(data.value(QStringLiteral("generated_readable"))));
    populateThumbnail(data);

    const double whole = std::trunc(score);
    const char *scoreImage = whole >= 80 ? "score_good" : whole >= 50 ? "score_medium" : "score_bad";
    if (reportScoreImage)
        reportScoreImage->setImage(platform::imageNamed(QString::fromLatin1(scoreImage)));

    populateRankings(data);
}

void HostsController::rememberHeaderTexts()
{
    if (!m_headerTexts.isEmpty())
        return;
    for (const QLabel *field : {reportScore.data(), reportDomainName.data(), reportDate.data(), alexaRank.data(),
                                domainAuthority.data(), linksEquity.data(), linksToUrl.data(), mobileSpeed.data(),
                                desktopSpeed.data(), semRanking.data()}) {
        if (field)
            m_headerTexts.insert(field, field->text());
    }
}

void HostsController::showHeaderText(QLabel *field, const std::optional<QString> &text)
{
    if (field)
        ElidedLabel::setPlainText(field, text ? *text : m_headerTexts.value(field));
}

void HostsController::populateThumbnail(const QJsonObject &data)
{
    const QJsonValue inlineImage = data.value(QStringLiteral("thumb_desktop"));
    if (inlineImage.isString() && !inlineImage.toString().isEmpty()) {
        const std::optional<QByteArray> bytes = decodeLenientBase64(inlineImage.toString());
        if (bytes) {
            ++m_thumbnailGeneration;
            if (reportSiteThumbnail)
                reportSiteThumbnail->setImage(platform::Image::fromData(*bytes));
            return;
        }
    }
    const QJsonValue address = data.value(QStringLiteral("thumbnail"));
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (address.isString() && url.isValid() && !url.isEmpty()) {
        getImage(url);
        return;
    }
    // No picture: the placeholder, and a download still under way for an
    // earlier report must not land here.
    ++m_thumbnailGeneration;
    if (reportSiteThumbnail)
        reportSiteThumbnail->setImage(platform::imageNamed(QStringLiteral("plaeholder")));
}

void HostsController::populateRankings(const QJsonObject &data)
{
    // Objects of another kind read as empty ones: every figure is missing.
    showHeaderText(alexaRank, integerTextOf(data.value(QStringLiteral("alexa")).toObject().value(QStringLiteral("rank"))));

    const QJsonObject moz = data.value(QStringLiteral("moz_ose")).toObject();
    showHeaderText(domainAuthority, figureOf(moz.value(QStringLiteral("domain_authority")), " /100"));
    showHeaderText(linksEquity, textOf(moz.value(QStringLiteral("external_link_equity"))));
    showHeaderText(linksToUrl, textOf(moz.value(QStringLiteral("links_to_url"))));

    showHeaderText(mobileSpeed, figureOf(data.value(QStringLiteral("mobile_speed")), " / 100"));
    showHeaderText(desktopSpeed, figureOf(data.value(QStringLiteral("desktop_speed")), " / 100"));

    const QJsonObject semrush = data.value(QStringLiteral("semrush")).toObject();
    showHeaderText(semRanking, integerTextOf(semrush.value(QStringLiteral("rank"))));
    populateCompetitors(semrush.value(QStringLiteral("competitors")));
}

// One row of two labels per competitor, the first at the top. The rows are
// placed as on a canvas whose origin is the bottom left corner: row i lies at
// y = 58 - 18 i from the bottom.
void HostsController::populateCompetitors(const QJsonValue &competitors)
{
    if (!semCompetitorsView)
        return;
    for (QWidget *child : semCompetitorsView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    const QJsonArray elements = competitors.toArray();
    // Only an array made wholly of objects gives rows.
    if (!std::all_of(elements.begin(), elements.end(), [](const QJsonValue &v) { return v.isObject(); }))
        return;
    int row = 0;
    for (const QJsonValue &element : elements) {
        const QJsonObject competitor = element.toObject();
        const QJsonValue domain = competitor.value(QStringLiteral("domain"));
        const QJsonValue rank = competitor.value(QStringLiteral("rank"));
        if (domain.isUndefined() || !rank.isDouble())
            continue;
        const int bottomY = 58 - 18 * row;
        const int top = semCompetitorsView->height() - bottomY - 17;
        makeCompetitorLabel(semCompetitorsView, QRect(-2, top, 154, 17),
                            QStringLiteral("\u2022 ") + platform::printedText(domain) + QStringLiteral(":"));
        // The whole part in decimal, without a conversion that a huge rank
        // would overflow; adding 0 turns a negative zero into 0.
        makeCompetitorLabel(semCompetitorsView, QRect(156, top, 166, 17),
                            QString::number(std::trunc(rank.toDouble()) + 0.0, 'f', 0));
        ++row;
    }
}

void HostsController::getImage(const QUrl &url)
{
    const int generation = ++m_thumbnailGeneration;
    QPointer<HostsController> self(this);
    getDataFromUrl(url, [self, generation](const auto &data, const auto &, const auto &error) {
        if (self)
            self->showThumbnail(data, error, generation);
    });
}

void HostsController::getDataFromUrl(const QUrl &url, platform::UrlCompletion completion)
{
    platform::consoleLog(QStringLiteral("Inceput descarcare...."));
    if (reportSiteThumbnail)
        reportSiteThumbnail->setImage(platform::imageNamed(QStringLiteral("plaeholder")));
    platform::UrlRequest request;
    request.url = url;
    request.timeoutMs = DefaultTimeoutMs;
    platform::UrlLoader::shared().dataTask(request, [completion](const auto &data, const auto &response, const auto &error) {
        platform::consoleLog(QStringLiteral("descarcare...."));
        completion(data, response, error);
    });
}

// Runs on the loader's thread; the image is set on the main thread.
void HostsController::showThumbnail(const std::optional<QByteArray> &data, const std::optional<QString> &error,
                                    int generation)
{
    platform::consoleLog(QStringLiteral("Inceput listare...."));
    if (!data || error)
        return;
    const QByteArray bytes = *data;
    QPointer<HostsController> self(this);
    platform::runOnMainSync([self, bytes, generation] {
        if (!self || generation != self->m_thumbnailGeneration)
            return;
        platform::consoleLog(QStringLiteral("Afisare poza...."));
        if (self->reportSiteThumbnail)
            self->reportSiteThumbnail->setImage(platform::Image::fromData(bytes));
    });
}

// ---- The PDF report ---------------------------------------------------------

void HostsController::downloadPdf()
{
    if (!domainsTable || domainsTable->selectedRow() < 0)
        return;
    platform::ManagedObject *site = HostsManager::shared().getEntry(domainsTable->selectedRow());
    const std::optional<QString> domain = site ? site->value(QStringLiteral("domain")) : std::nullopt;
    if (!domain)
        return;
    platform::UrlRequest request;
    request.url = ServiceEndpoint::apiUrl();
    request.method = "POST";
    request.timeoutMs = DefaultTimeoutMs;
    request.body = ServiceEndpoint::formBody(Utils::getUUID(), *domain) + "&pdf=1";
    ProgressManager::shared().setEntries({QStringLiteral("Generating PDF Report..."), QStringLiteral("Done")});
    queueStep([this] { showPdfProgress(); });
    QPointer<HostsController> self(this);
    const QString name = *domain;
    platform::UrlLoader::shared().dataTask(request, [self, name](const auto &data, const auto &response, const auto &error) {
        if (self)
            self->handlePdfRequestResponse(data, response, error, name);
    });
}

void HostsController::showPdfProgress()
{
    ensureProgressWindow();
    if (progressTable)
        progressTable->reloadData();
    if (progressAnimation)
        progressAnimation->startAnimation();
    platform::beginSheet(mainWindow, progressWindow);
}

// Runs on the loader's thread.
void HostsController::handlePdfRequestResponse(const std::optional<QByteArray> &data,
                                               const std::optional<platform::UrlResponse> &response,
                                               const std::optional<QString> &error, const QString &domain)
{
    if (const std::optional<QString> failure = transferFailure(data, response, error)) {
        queuePdfFailure(0, QStringLiteral("The PDF report could not be generated."), *failure);
        return;
    }
    savePdfFile(domain);
}

void HostsController::savePdfFile(const QString &domain)
{
    const QUrl url = ServiceEndpoint::pdfUrl(domain);
    if (!url.isValid()) {
        queuePdfFailure(1, QStringLiteral("The PDF report could not be downloaded."),
                        QStringLiteral("No download address can be formed from the domain \u201C%1\u201D.").arg(domain));
        return;
    }
    platform::UrlRequest request;
    request.url = url;
    request.timeoutMs = DefaultTimeoutMs;
    request.reloadIgnoringCache = true;
    QPointer<HostsController> self(this);
    platform::UrlLoader::shared().dataTask(request, [self, domain](const auto &data, const auto &response, const auto &error) {
        if (self)
            self->handlePdfDownload(data, response, error, domain);
    });
}

// Runs on the loader's thread.
void HostsController::handlePdfDownload(const std::optional<QByteArray> &data,
                                        const std::optional<platform::UrlResponse> &response,
                                        const std::optional<QString> &error, const QString &domain)
{
    if (const std::optional<QString> failure = transferFailure(data, response, error)) {
        queuePdfFailure(1, QStringLiteral("The PDF report could not be downloaded."), *failure);
        return;
    }
    const QByteArray pdf = *data;
    queueSteps({{QString(), [this] { completePdfSteps(); }},
                {QString(), [this, domain, pdf] { showSavePanel(domain, pdf); }}});
}

void HostsController::completePdfSteps()
{
    ProgressManager::shared().setStatus(0, QStringLiteral("success"));
    ProgressManager::shared().setStatus(1, QStringLiteral("success"));
    closePdfProgress();
}

void HostsController::closePdfProgress()
{
    if (progressTable)
        progressTable->reloadData();
    if (progressAnimation)
        progressAnimation->stopAnimation();
    platform::endSheet(mainWindow, progressWindow);
}

// Allowed from any thread: the steps before the failed one did their part,
// the failed one is marked, the sheet closes and the user is told why.
void HostsController::queuePdfFailure(int failedStep, const QString &message, const QString &reason)
{
    queueStep([this, failedStep, message, reason] {
        for (int step = 0; step < failedStep; ++step)
            ProgressManager::shared().setStatus(step, QStringLiteral("success"));
        ProgressManager::shared().setStatus(failedStep, QStringLiteral("error"));
        closePdfProgress();
        showPdfFailure(message, reason);
    });
}

void HostsController::showPdfFailure(const QString &message, const QString &reason)
{
    platform::Alert alert;
    alert.setIcon(platform::Alert::cautionIcon);
    alert.setMessageText(message);
    alert.setInformativeText(reason);
    alert.setAccessoryWidth(400); // as wide as the window's other alerts
    alert.beginSheetModalForWindow(mainWindow, {});
}

void HostsController::showSavePanel(const QString &domain, const QByteArray &data)
{
    platform::consoleLog(QStringLiteral("Generate url"));
    auto *panel = new QFileDialog(mainWindow, QStringLiteral("Save Report as PDF"));
    panel->setObjectName(QStringLiteral("savePanel"));
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setFilter(panel->filter() | QDir::Hidden);
    panel->setDirectory(documentsFolder());
    panel->selectFile(proposedPdfName(domain));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::finished, this, [this, data, panel](int result) { writePdfFile(result, data, panel); });
    panel->open();
}

void HostsController::writePdfFile(int response, const QByteArray &data, QFileDialog *panel)
{
    if (response != QDialog::Accepted || panel->selectedFiles().isEmpty())
        return;
    const QString path = panel->selectedFiles().constFirst();
    // Written whole or not at all: a failed write keeps the file it would
    // have replaced.
    QString error;
    if (!platform::writeFileAtomically(path, data, &error)) {
        showPdfFailure(QStringLiteral("The PDF report could not be saved."), error);
        return;
    }
    // Without a PDF viewer (or one that fails) nothing would show at all:
    // the user learns where the report is.
    platform::DesktopOpener::open(QUrl::fromLocalFile(path), this, [this, path](bool opened) {
        if (!opened)
            showPdfFailure(QStringLiteral("The PDF report was saved but could not be opened."),
                           QStringLiteral("It was saved as:\n") + path);
    });
}

// ---- Adding and deleting domains ------------------------------------------

void HostsController::addDomainAction()
{
    if (!domainWindow && loadDomainWindow)
        loadDomainWindow();
    platform::beginSheet(mainWindow, domainWindow, [this](int) { domainSheetEnded(); });
    if (domainName)
        domainName->setFocus();
}

void HostsController::addDomainFromMenu()
{
    addDomainAction();
}

void HostsController::addDomain()
{
    addDomainFromMenu();
}

void HostsController::cancelDomainWindow()
{
    platform::endSheet(mainWindow, domainWindow);
}

QString HostsController::normalizedDomain(QString text)
{
    for (const char *piece : {"http://", "https://", "www."})
        text.remove(QLatin1String(piece), Qt::CaseSensitive);
    text = platform::trimWhitespaceAndNewlines(text);
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

void HostsController::saveDomain()
{
    if (!domainName)
        return;
    Validator &validator = Validator::shared();
    QString text = domainName->text();

    if (validator.validUrl(text)) {
        if (!validator.confirmationDialog(
                QStringLiteral("Vantrel will only analyze the home page. Everything else will be ignored"),
                QStringLiteral("Do you wish to continue with the analysis?")))
            return;
        if (const std::optional<QString> host = hostAsTyped(text))
            text = *host;
    }
    text = normalizedDomain(text);

    HostsManager &hosts = HostsManager::shared();
    if (hosts.getEntryByName(text) >= 0) {
        validator.displayAlertForWindow(QStringLiteral("This domain already exists in the list"), domainWindow);
        return;
    }
    validator.clearEntries();
    validator.addEntry(QStringLiteral("Domain name"), text, QStringLiteral("required,valid_domain"));
    const QStringList messages = validator.run();
    if (!messages.isEmpty()) {
        validator.displayAlertForWindow(messages, domainWindow);
        return;
    }

    hosts.addEntry(text);
    const int row = hosts.getEntryByName(text);
    QList<Step> steps{{QString(), [this] { closeDomainWindow(); }}};
    if (row >= 0)
        steps.append({QString(), [this, row] { selectDomainRow(row); }});
    queueSteps(std::move(steps));
}

void HostsController::domainSheetEnded()
{
    if (domainName)
        domainName->setText(QString());
    if (domainsTable)
        domainsTable->reloadData();
}

void HostsController::closeDomainWindow()
{
    // Ending the sheet runs domainSheetEnded at once, so the list already
    // holds the new site when the next step selects its row.
    platform::endSheet(mainWindow, domainWindow);
}

void HostsController::selectDomainRow(int row)
{
    if (!domainsTable)
        return;
    // The row may already be selected while it now holds another site (a new
    // one sorted into it, or the one after a deleted site); selecting it
    // again would change nothing and leave that site unanalysed, so the
    // selection is cleared first.
    if (domainsTable->selectedRow() == row)
        domainsTable->deselectAll();
    domainsTable->selectRowIndexes(row);
}

void HostsController::deleteDomain()
{
    if (!domainsTable || domainsTable->selectedRow() < 0)
        return;
    if (!Validator::shared().confirmationDialog(QStringLiteral("Are you sure?"),
                                                QStringLiteral("This will delete this domain from the list.")))
        return;
    HostsManager::shared().deleteEntry(domainsTable->selectedRow());
    reloadDomainsAndFollowSelection();
}

void HostsController::reloadDomainsAndFollowSelection()
{
    if (!domainsTable)
        return;
    domainsTable->reloadData();
    // The report on screen may be of a site that went away or moved to
    // another row. A row still selected may hold another site now, which
    // is analysed as if the user had chosen it; with no row selected the
    // no-data box shows, as at launch.
    const int row = domainsTable->selectedRow();
    if (row >= 0)
        selectDomainRow(row);
    else
        showNoData();
}
