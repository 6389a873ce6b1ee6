#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;

namespace platform {

struct UrlRequest
{
    QUrl url;
    QByteArray method = "GET";
    QByteArray body;
    int timeoutMs = 0;                // 0: the loader's default
    bool reloadIgnoringCache = false; // never answer from a local copy
};

struct UrlResponse
{
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    // A one-line description for the console: URL, status code and headers.
    QString description() const;
};

// Data and response are present when the server answered, whatever its
// status code; the error (a readable text) when the transfer itself failed.
using UrlCompletion = std::function<void(const std::optional<QByteArray> &data,
                                         const std::optional<UrlResponse> &response,
                                         const std::optional<QString> &error)>;

// The process's one HTTP client. Its network manager lives on a thread of its
// own; completions run on that thread and must not touch views.
class UrlLoader
{
public:
    static UrlLoader &shared();

    // Starts the transfer at once; allowed from any thread. Only http and
    // https addresses are fetched; anything else fails with an error.
    void dataTask(const UrlRequest &request, UrlCompletion completion);

    // True on the loader's own thread (where completions run).
    bool isCallbackThread() const;

    // Tests trust a certificate they made themselves.
    void addCaCertificatesForTesting(const QList<QSslCertificate> &certificates);

private:
    UrlLoader();
    ~UrlLoader();
    void start(const UrlRequest &request, UrlCompletion completion);
    static void finish(QNetworkReply *reply, const UrlCompletion &completion);
    static void shutdown();

    QThread *m_thread = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    QList<QSslCertificate> m_extraCertificates;
};

} // namespace platform
