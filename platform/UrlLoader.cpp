#include "platform/UrlLoader.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>

#include <mutex>

namespace platform {

namespace {

UrlLoader *sharedLoader = nullptr;

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Errors that only describe the HTTP status: the server did answer, so the
// caller gets the status code and the body, as with any other answer.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        // Everything else (a broken or cut transfer among them) means the
        // body cannot be trusted.
        return false;
    }
}

} // namespace

QString UrlResponse::description() const
{
    QString text = QStringLiteral("{ URL: %1 } { Status Code: %2, Headers {").arg(url.toString()).arg(statusCode);
    for (const auto &header : headers)
        text += QStringLiteral(" %1: %2;").arg(QString::fromLatin1(header.first), QString::fromLatin1(header.second));
    return text + QStringLiteral(" } }");
}

UrlLoader &UrlLoader::shared()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sharedLoader = new UrlLoader;
        // Stop the thread while the application object still exists.
        qAddPostRoutine(&UrlLoader::shutdown);
    });
    return *sharedLoader;
}

UrlLoader::UrlLoader()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("UrlLoader"));
    m_thread->start();
    m_manager = new QNetworkAccessManager;
    m_manager->moveToThread(m_thread);
}

UrlLoader::~UrlLoader()
{
    QNetworkAccessManager *manager = m_manager;
    // The manager and its replies belong to the loader's thread: delete them
    // there, then let the thread end.
    QMetaObject::invokeMethod(
        manager,
        [manager] {
            delete manager;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // A completion may be waiting for the main thread, which is going away:
    // rather than wait for each other for ever, leave the thread to the exit.
    if (m_thread->wait(3000))
        delete m_thread;
}

void UrlLoader::shutdown()
{
    delete sharedLoader;
    sharedLoader = nullptr;
}

bool UrlLoader::isCallbackThread() const
{
    return QThread::currentThread() == m_thread;
}

void UrlLoader::addCaCertificatesForTesting(const QList<QSslCertificate> &certificates)
{
    QMetaObject::invokeMethod(
        m_manager, [this, certificates] { m_extraCertificates += certificates; }, Qt::BlockingQueuedConnection);
}

void UrlLoader::dataTask(const UrlRequest &request, UrlCompletion completion)
{
    QMetaObject::invokeMethod(
        m_manager, [this, request, completion = std::move(completion)] { start(request, completion); },
        Qt::QueuedConnection);
}

void UrlLoader::start(const UrlRequest &request, UrlCompletion completion)
{
    if (!isWebAddress(request.url)) {
        completion(std::nullopt, std::nullopt, QStringLiteral("unsupported URL: %1").arg(request.url.toString()));
        return;
    }
    QNetworkRequest networkRequest(request.url);
    if (request.timeoutMs > 0)
        networkRequest.setTransferTimeout(request.timeoutMs);
    if (request.reloadIgnoringCache)
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!m_extraCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCertificates);
        networkRequest.setSslConfiguration(ssl);
    }
    if (!request.body.isEmpty() || request.method != "GET") {
        // Without a content type Qt refuses to send a body; a form is what the
        // service reads.
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 QByteArrayLiteral("application/x-www-form-urlencoded"));
    }
    QNetworkReply *reply = m_manager->sendCustomRequest(networkRequest, request.method, request.body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
        finish(reply, completion);
        reply->deleteLater();
    });
}

void UrlLoader::finish(QNetworkReply *reply, const UrlCompletion &completion)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (status.isValid() && (error == QNetworkReply::NoError || isHttpStatusError(error))) {
        UrlResponse response;
        response.url = reply->url();
        response.statusCode = status.toInt();
        response.headers = reply->rawHeaderPairs();
        completion(reply->readAll(), response, std::nullopt);
        return;
    }
    // A transfer time-out ends the reply as "cancelled"; say what happened.
    const QString text = error == QNetworkReply::OperationCanceledError ? QStringLiteral("The request timed out.")
                                                                         : reply->errorString();
    completion(std::nullopt, std::nullopt, text);
}

} // namespace platform
