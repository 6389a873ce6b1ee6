#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 standing in for the analysis service.
// Each test installs a handler that answers the requests it expects; every
// request is recorded.
class FakeService : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Reply
    {
        Reply(int status = 200, QByteArray body = {}, QByteArray contentType = "application/json")
            : status(status), body(std::move(body)), contentType(std::move(contentType))
        {
        }
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool hang = false;         // never answer (for time-outs)
        bool dropConnection = false; // close without answering
        QByteArray raw;              // when set, sent as it is instead of a built answer
    };
    using Handler = std::function<Reply(const Request &)>;

    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    bool listen();
    QUrl baseUrl() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Answers every request with this status and body.
    void answerAll(int status, const QByteArray &body);

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Decodes an application/x-www-form-urlencoded body.
    static QMap<QString, QString> formFields(const QByteArray &body);

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
