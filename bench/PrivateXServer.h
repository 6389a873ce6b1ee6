#pragma once

#include <QProcess>
#include <QString>

namespace Bench {

// A private Xvfb for figures measured on a real X server: started on a free
// display number (the server picks it and reports it through -displayfd),
// stopped when this object goes.
class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // False when Xvfb is missing or did not come up.
    bool start();
    // ":N" once started; empty otherwise.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace Bench
