/*
 * Serves HTTP/1.1 on the loopback address for tests. Each connection's bytes gather in a
 * per-socket buffer until a complete request is there: the headers plus a Content-Length body.
 * That request is then recorded, announced by requestReceived and passed to the installed handler.
 * The handler's Reply chooses whether to answer, hang, drop the connection or send raw bytes.
 * Every path ends after the first complete request. The read and disconnect handlers share the
 * buffer map, and the destructor removes the sockets still open before that map is destroyed.
 */
#include "support/FakeService.h"

#include <QTcpSocket>
#include <QUrlQuery>

FakeService::FakeService(QObject *parent) : QObject(parent)
{
    // Accepted sockets only arrive through this signal, so it is connected before listen() can be
    // called.
    connect(&m_server, &QTcpServer::newConnection, this, &FakeService::onNewConnection);
    // Until a test installs its own handler, every request gets a plain-text 404.
    m_handler = [](const Request &) { return Reply{404, "not found", "text/plain"}; };
}

// The sockets belong to the server, which outlives the buffer map that their
// disconnect handler uses: a connection still open (a request left hanging)
// would otherwise reach the map after it was destroyed.
FakeService::~FakeService()
{
    // Closing first stops new connections from arriving while the open ones are torn down.
    m_server.close();
    // Accepted sockets are children of the server, so this finds every connection still open,
    // including ones a hanging reply left behind.
    const auto sockets = m_server.findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets) {
        // Cutting the sockets' connections to this object keeps the disconnected lambda, which
        // touches m_buffers, from running during the delete.
        socket->disconnect(this);
        delete socket;
    }
}

bool FakeService::listen()
{
    // Port 0 lets the system choose a free port, and baseUrl reads it back, so listen() must
    // succeed before baseUrl is used.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl FakeService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void FakeService::answerAll(int status, const QByteArray &body)
{
    // Only the status and body are captured, so the content type stays the Reply default.
    setHandler([status, body](const Request &) { return Reply{status, body}; });
}

QMap<QString, QString> FakeService::formFields(const QByteArray &body)
{
    QMap<QString, QString> fields;
    // For example, "a=b+c&d" gives a mapped to "b c" and d mapped to an empty string. A repeated
    // name keeps its last value, since insert replaces.
    for (const QByteArray &pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // Plus signs become spaces before percent-decoding, so an encoded "%2B" still comes out as
        // a literal '+'.
        value.replace('+', ' ');
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}

void FakeService::onNewConnection()
{
    // One signal can stand for several pending connections, so all of them are drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Drops the connection's unread bytes. deleteLater is used because this runs inside
            // the socket's own signal.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeService::onReadyRead(QTcpSocket *socket)
{
    // operator[] creates an empty buffer on a socket's first data.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Lines are split on '\n' only; the trimming below removes each trailing '\r'.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        // Header names are lower-cased so the content-length lookup matches any case. A line with
        // no colon, or one starting with a colon, is skipped.
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing or unreadable Content-Length counts as 0, since toInt returns 0 on failure.
        const int length = request.headers.value("content-length", "0").toInt();
        // For example, headers ending at offset 100 with Content-Length 20 need 124 buffered
        // bytes: 100, plus 4 for the blank line, plus 20.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // The request is recorded and announced before the handler runs, so a hanging or dropped
        // reply still counts as received.
        m_requests.append(request);
        emit requestReceived();

        const Reply reply = m_handler(request);
        if (reply.hang)
            return;
        if (reply.dropConnection) {
            // abort() resets the connection at once with no reply, so the client sees a network
            // failure.
            socket->abort();
            return;
        }
        if (!reply.raw.isEmpty()) {
            socket->write(reply.raw);
            socket->disconnectFromHost();
            return;
        }
        // The reason phrase is the same word for every status code.
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        answer += "Content-Type: " + reply.contentType + "\r\n";
        answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        // Announcing the close lets the client expect no further answers on this socket.
        answer += "Connection: close\r\n\r\n";
        answer += reply.body;
        socket->write(answer);
        socket->disconnectFromHost();
        return;
    }
}
