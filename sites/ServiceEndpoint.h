#pragma once

#include <QString>
#include <QUrl>

// Where the analysis service is reached: "https://" + the built-in host.
class ServiceEndpoint
{
public:
    static QUrl baseUrl();
    // The analysis endpoint, "/api".
    static QUrl apiUrl();
    // "/pdf/" + domain + ".pdf"; the domain is one encoded path segment, so
    // it cannot climb out of the folder or add a query. Invalid when no
    // address can be formed.
    static QUrl pdfUrl(const QString &domain);

    // The form body "uuid=...&domain=..." with every value percent-encoded,
    // so a domain holding "&" or "=" cannot add or change a parameter.
    static QByteArray formBody(const QString &uuid, const QString &domain);

    // Tests point the program at a local stand-in; the application never
    // calls this.
    static void setBaseUrlForTesting(const QUrl &url);
};
