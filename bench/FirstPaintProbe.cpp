// Linked into the benchmark's copies of the application and of an empty
// window program: when the first main window has been painted, it prints
// "painted <peak RSS in KiB>" on standard output and ends the process at
// once. The application itself carries no such hook.
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintProbe : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            auto *window = qobject_cast<QMainWindow *>(watched);
            if (window && window->isWindow()) {
                m_seen = true;
                // Queued: runs once the whole window, children included, is painted.
                QMetaObject::invokeMethod(this, &FirstPaintProbe::report, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void report()
    {
        std::printf("painted %lld\n", static_cast<long long>(peakRssKiB()));
        std::fflush(stdout);
        std::_Exit(0);
    }

    bool m_seen = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
