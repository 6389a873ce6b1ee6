/*
 * Builds the service's addresses from one base: the test override when it is valid, else https
 * with the built-in host. It percent-encodes the form values and the PDF path so that user text
 * stays a single value.
 */
#include "sites/ServiceEndpoint.h"

#include "BuildConfig.h"

namespace {

QUrl &testBaseUrl()
{
    // An empty URL is invalid, so it means no override; passing QUrl() restores the built-in host.
    static QUrl url;
    return url;
}

QByteArray formValue(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

} // namespace

QUrl ServiceEndpoint::baseUrl()
{
    if (testBaseUrl().isValid())
        return testBaseUrl();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromUtf8(BuildConfig::serviceHost));
    return url;
}

QUrl ServiceEndpoint::apiUrl()
{
    QUrl url = baseUrl();
    url.setPath(QStringLiteral("/api"));
    return url;
}

QUrl ServiceEndpoint::pdfUrl(const QString &domain)
{
    if (domain.isEmpty())
        return {};
    QUrl url = baseUrl();
    // For "a/b" the segment is "a%2Fb.pdf", so the slash cannot start a new path level.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(domain + QStringLiteral(".pdf")));
    // StrictMode marks the URL invalid on a malformed path, and an empty QUrl is then returned.
    url.setPath(QStringLiteral("/pdf/") + segment, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QByteArray ServiceEndpoint::formBody(const QString &uuid, const QString &domain)
{
    return "uuid=" + formValue(uuid) + "&domain=" + formValue(domain);
}

void ServiceEndpoint::setBaseUrlForTesting(const QUrl &url)
{
    testBaseUrl() = url;
}
