#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/Application.h"
#include "app/MainInterface.h"
#include "platform/ActivationToken.h"
#include "platform/FolderLock.h"
#include "platform/ManagedObject.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/SingleInstance.h"
#include "platform/StartupNotification.h"
#include "platform/TerminationSignals.h"
#include "sites/HostsManager.h"
#include "support/AppHarness.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMessageBox>
#include <QMetaEnum>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

bool fillAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Leaves a socket file behind as a crashed instance would: bound, never
// listened on, never removed.
bool leaveStaleSocket(const QString &path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

uid_t nobodyUid()
{
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : uid_t(65534);
}

// Someone else listening at a socket path, in a child process: it listens as
// `listenAs` (the socket itself is made by us, so it can sit in our folder),
// and keeps every byte a caller sends it until a caller sends "end".
class ForeignListener
{
public:
    ForeignListener(const QString &path, uid_t listenAs) : m_path(path)
    {
        sockaddr_un address;
        int report[2];
        if (!fillAddress(path, address) || ::pipe(report) != 0)
            return;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::unlink(address.sun_path);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
            ::chmod(address.sun_path, 0777) != 0) {
            ::close(fd);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(report[0]);
            if ((listenAs != ::getuid() && (::setgid(listenAs) != 0 || ::setuid(listenAs) != 0)) || ::listen(fd, 8) != 0)
                ::_exit(1);
            if (::write(report[1], "+", 1) != 1) // listening
                ::_exit(1);
            serve(fd, report[1]);
        }
        ::close(fd);
        ::close(report[1]);
        m_report = report[0];
        char ready = 0;
        m_listening = m_pid > 0 && ::read(m_report, &ready, 1) == 1;
    }

    ~ForeignListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0)
            ::close(m_report);
    }

    bool isListening() const { return m_listening; }

    // Everything callers sent before this call.
    QByteArray received()
    {
        sockaddr_un address;
        fillAddress(m_path, address);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool told = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
                          ::write(fd, "end", 3) == 3;
        ::close(fd);
        if (!told)
            return QByteArrayLiteral("(listener out of reach)");
        QByteArray all;
        char buffer[256];
        for (ssize_t n; (n = ::read(m_report, buffer, sizeof(buffer))) > 0;)
            all.append(buffer, n);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return all;
    }

private:
    // Runs in the forked child, so it keeps to plain system calls.
    [[noreturn]] static void serve(int listener, int report)
    {
        for (;;) {
            const int caller = ::accept(listener, nullptr, nullptr);
            char got[4096];
            size_t size = 0;
            for (ssize_t n; caller >= 0 && size < sizeof(got) && (n = ::read(caller, got + size, sizeof(got) - size)) > 0;)
                size += size_t(n);
            ::close(caller);
            if (size == 3 && memcmp(got, "end", 3) == 0)
                ::_exit(0);
            if (::write(report, got, size) != ssize_t(size))
                ::_exit(1);
        }
    }

    QString m_path;
    pid_t m_pid = -1;
    int m_report = -1;
    bool m_listening = false;
};

// Sends bytes to a socket as another user would: the caller's identity is
// that user's, while root's rights let it reach into our private folder.
bool sendAsAnotherUser(const QString &path, const QByteArray &bytes, uid_t user)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool sent = ::setresuid(user, user, 0) == 0 && (::setfsuid(0), true) &&
                          ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
                          ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::_exit(sent ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char roleVariable[] = "VANTREL_INSTANCE_ROLE";
const char storeVariable[] = "VANTREL_INSTANCE_STORE";
const char socketsVariable[] = "VANTREL_INSTANCE_SOCKETS";
// The roles this program plays as a second process: "launch" launches once
// and ends; "owner" stays as the running instance if it becomes one;
// "ending owner" does too, but ends when it is asked to reopen, before it
// answers. Each prints its launch's outcome, and an owner prints "reopen"
// when it is asked. "program" starts as the program does, with its data
// and runtime folders from XDG_DATA_HOME and XDG_RUNTIME_DIR (see
// playProgram()).
const QString launchRole = QStringLiteral("launch");
const QString ownerRole = QStringLiteral("owner");
const QString endingOwnerRole = QStringLiteral("ending owner");
const QString programRole = QStringLiteral("program");

void printLine(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Reads "add <domain>" and "quit" lines from standard input: the first adds
// a site as the add-domain sheet does (saved at once), then prints "added".
void followCommands(QObject *parent, MainInterface &interface)
{
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, parent);
    QObject::connect(input, &QSocketNotifier::activated, parent, [&interface, input] {
        static QByteArray pending;
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input->setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QString command = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (command.startsWith(QStringLiteral("add "))) {
                HostsManager::shared().addEntry(command.mid(4));
                printLine("added");
            } else if (command == QStringLiteral("quit")) {
                interface.quit();
            }
        }
    });
}

// As Application::run() starts the program, but for the application object,
// which exists already. Prints "window" once its main window is up, or
// "no window" when the launch ends, with the text of any box it shows
// (answered at once); an instance brought forward prints "reopen" and the
// launcher's token.
[[noreturn]] void playProgram()
{
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (QMessageBox *box = AppHarness::visibleMessageBox()) {
            printLine(qPrintable(QStringLiteral("box: ") + box->text()));
            box->accept();
        }
    });
    boxes.start(10);
    platform::SingleInstance instance(AppDelegate::defaultDocumentsDirectory(),
                                      platform::SingleInstance::runtimeFolder());
    if (!Application::becomePrimary(instance, platform::ActivationToken::ofThisLaunch(),
                                    platform::StartupNotification::ofThisLaunch())) {
        printLine("no window");
        ::_exit(0);
    }
    platform::TerminationSignals termination;
    MainInterface interface;
    Application::quitWithTheSession(interface, termination);
    Application::bringForwardOnReopen(instance, interface);
    QObject::connect(&instance, &platform::SingleInstance::reopenRequested, [](const QByteArray &token) {
        printLine(("reopen " + token).trimmed().constData());
    });
    interface.show();
    printLine("window");
    followCommands(&interface, interface);
    QCoreApplication::exec();
    ::_exit(0);
}

[[noreturn]] void playRole()
{
    const QString role = qEnvironmentVariable(roleVariable);
    if (role == programRole)
        playProgram();
    platform::SingleInstance instance(qEnvironmentVariable(storeVariable),
                                      qEnvironmentVariable(socketsVariable));
    const platform::SingleInstance::Launch launch =
        instance.launch(platform::ActivationToken::ofThisLaunch(), platform::StartupNotification::ofThisLaunch());
    printLine(QMetaEnum::fromType<platform::SingleInstance::Launch>().valueToKey(launch));
    if (role != launchRole && launch == platform::SingleInstance::Primary) {
        QObject::connect(&instance, &platform::SingleInstance::reopenRequested, [&role] {
            printLine("reopen");
            if (role == endingOwnerRole)
                ::_exit(0);
        });
        QCoreApplication::exec();
    }
    ::_exit(0);
}

// The startup-notification messages on the X server's root window, read
// through a connection of its own, as a launcher reads them.
class StartupMessages
{
public:
    StartupMessages() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &events);
        m_begin = atom("_NET_STARTUP_INFO_BEGIN");
        m_more = atom("_NET_STARTUP_INFO");
        xcb_flush(m_connection);
    }
    ~StartupMessages() { xcb_disconnect(m_connection); }

    bool isListening() const { return m_begin != XCB_ATOM_NONE; }

    // The whole messages that arrived so far.
    QStringList received()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                take(*reinterpret_cast<xcb_client_message_event_t *>(event));
            std::free(event);
        }
        return m_messages;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A message comes in pieces of 20 bytes from one window, and ends with
    // its NUL.
    void take(const xcb_client_message_event_t &piece)
    {
        if (piece.type != m_begin && piece.type != m_more)
            return;
        QByteArray &text = m_pending[piece.window];
        if (piece.type == m_begin)
            text.clear();
        const char *bytes = reinterpret_cast<const char *>(piece.data.data8);
        const qsizetype end = std::find(bytes, bytes + 20, '\0') - bytes;
        text.append(bytes, end);
        if (end < 20)
            m_messages << QString::fromLatin1(m_pending.take(piece.window));
    }

    xcb_connection_t *m_connection;
    xcb_atom_t m_begin = XCB_ATOM_NONE;
    xcb_atom_t m_more = XCB_ATOM_NONE;
    QMap<xcb_window_t, QByteArray> m_pending;
    QStringList m_messages;
};

// This test program in one of its roles, as another process of the same
// user. It is killed when the object ends.
class InstanceProcess
{
public:
    InstanceProcess(const QString &role, const QString &store, const QString &sockets,
                    const QMap<QString, QString> &variables = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(roleVariable), role);
        environment.insert(QString::fromLatin1(storeVariable), store);
        environment.insert(QString::fromLatin1(socketsVariable), sockets);
        environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        // It needs no display; on X11, Qt would take its startup identifier.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (auto variable = variables.begin(); variable != variables.end(); ++variable)
            environment.insert(variable.key(), variable.value());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Its test log goes elsewhere, so that it prints only its own lines.
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("-o"), QStringLiteral("/dev/null,txt")});
    }

    // The next line it prints. This process goes on serving its own socket
    // while it waits.
    QString nextLine()
    {
        const QDeadlineTimer deadline(60000);
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            QTest::qWait(10);
        return m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed() : QString();
    }

    // Whether the line is its next one, without waiting for it.
    bool printedAlready(const QString &line)
    {
        m_process.waitForReadyRead(0);
        return m_process.canReadLine() && QString::fromUtf8(m_process.readLine()).trimmed() == line;
    }

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    void send(const QByteArray &line) { m_process.write(line + '\n'); }
    // Whether it ends, with status 0, within a minute.
    bool endsWell()
    {
        const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(60000);
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    bool killAndReap()
    {
        signal(SIGKILL);
        return m_process.waitForFinished(60000);
    }

    ~InstanceProcess()
    {
        if (m_process.state() != QProcess::NotRunning)
            killAndReap();
    }

private:
    QProcess m_process;
};

} // namespace

class TstSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secondLaunchAsksTheFirstToReopen();
    void staleSocketDoesNotBlockStart();
    void nextLaunchTakesOverAfterThePrimaryEnds();
    void storeHasOneOwnerWhateverHappensToTheSocket_data();
    void storeHasOneOwnerWhateverHappensToTheSocket();
    void storeHasOneOwnerWhateverStandsInItsFolder_data();
    void storeHasOneOwnerWhateverStandsInItsFolder();
    void folderThatCannotHoldTheLockIsLeftToTheStore_data();
    void folderThatCannotHoldTheLockIsLeftToTheStore();
    void onlyTheUsersOwnInstanceIsAsked_data();
    void onlyTheUsersOwnInstanceIsAsked();
    void runningInstanceHearsOnlyItsUser();
    void launchThatCannotOwnTheStoreEnds_data();
    void launchThatCannotOwnTheStoreEnds();
    void laterLaunchBringsTheWindowForward_data();
    void laterLaunchBringsTheWindowForward();
    void activationTokenIsLentForTheReopenOnly();
    void laterLaunchEndsItsStartupNotification();
    void dataFolderMovedUnderTheOwnerKeepsOneOwner_data();
    void dataFolderMovedUnderTheOwnerKeepsOneOwner();

private:
    QString storeFolder() const { return m_dir->filePath(QStringLiteral("data/app")); }
    QString socketFolder() const { return m_dir->filePath(QStringLiteral("run")); }
    // The program's own data folder in the role "program", and what it needs.
    QString programFolder() const
    {
        return m_dir->filePath(QStringLiteral("xdg/") + QString::fromUtf8(BuildConfig::applicationId));
    }
    QMap<QString, QString> programVariables() const
    {
        return {{QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("xdg"))},
                {QStringLiteral("XDG_RUNTIME_DIR"), socketFolder()}};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSingleInstance::initTestCase()
{
    if (qEnvironmentVariableIsSet(roleVariable))
        playRole();
}

void TstSingleInstance::init()
{
    // Short, so that socket paths stay within the limit of their address.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/vsi-XXXXXX"));
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkdir(socketFolder()));
    QVERIFY(QFile::setPermissions(socketFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TstSingleInstance::cleanup()
{
    // A test may have shut the folder; its contents go with the rest.
    QFile::setPermissions(storeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

void TstSingleInstance::secondLaunchAsksTheFirstToReopen()
{
    platform::SingleInstance first(storeFolder(), socketFolder());
    QSignalSpy firstReopens(&first, &platform::SingleInstance::reopenRequested);

    QCOMPARE(first.launch(), platform::SingleInstance::Primary);
    InstanceProcess second(launchRole, storeFolder(), socketFolder());
    QCOMPARE(second.nextLine(), QStringLiteral("HandedOver"));
    QCOMPARE(firstReopens.count(), 1);

    // Another store is another instance.
    platform::SingleInstance other(m_dir->filePath(QStringLiteral("data/other")), socketFolder());
    QCOMPARE(other.launch(), platform::SingleInstance::Primary);
}

void TstSingleInstance::staleSocketDoesNotBlockStart()
{
    platform::SingleInstance instance(storeFolder(), socketFolder());
    QVERIFY(leaveStaleSocket(instance.socketFileName()));
    QSignalSpy reopens(&instance, &platform::SingleInstance::reopenRequested);
    QCOMPARE(instance.launch(), platform::SingleInstance::Primary);

    InstanceProcess later(launchRole, storeFolder(), socketFolder());
    QCOMPARE(later.nextLine(), QStringLiteral("HandedOver"));
    QCOMPARE(reopens.count(), 1);
}

void TstSingleInstance::nextLaunchTakesOverAfterThePrimaryEnds()
{
    {
        platform::SingleInstance ended(storeFolder(), socketFolder());
        QCOMPARE(ended.launch(), platform::SingleInstance::Primary);
    }
    platform::SingleInstance next(storeFolder(), socketFolder());
    QCOMPARE(next.launch(), platform::SingleInstance::Primary);
}

void TstSingleInstance::storeHasOneOwnerWhateverHappensToTheSocket_data()
{
    // Who holds the store: a running instance whose socket file a cleaner
    // removed, or a launch that stalls while it holds the lock (no socket).
    QTest::addColumn<bool>("runningInstance");
    QTest::newRow("socket file removed") << true;
    QTest::newRow("lock held by a stalled launch") << false;
}

void TstSingleInstance::storeHasOneOwnerWhateverHappensToTheSocket()
{
    QFETCH(bool, runningInstance);
    platform::SingleInstance running(storeFolder(), socketFolder());
    platform::FolderLock stalled(storeFolder());
    if (runningInstance) {
        QCOMPARE(running.launch(), platform::SingleInstance::Primary);
        QVERIFY(QFile::remove(running.socketFileName()));
    } else {
        QVERIFY(QDir().mkpath(storeFolder()));
        QCOMPARE(stalled.tryLock(), platform::FolderLock::Locked);
    }

    for (int launch = 0; launch < 2; ++launch) {
        platform::SingleInstance later(storeFolder(), socketFolder());
        QCOMPARE(later.launch(), platform::SingleInstance::AlreadyRunning);
        // It took no socket that a further launch would find and trust.
        QVERIFY(!QFileInfo::exists(later.socketFileName()));
    }
    // The owner keeps the store for its whole life, not just while it starts.
    platform::FolderLock probe(storeFolder());
    QCOMPARE(probe.tryLock(), platform::FolderLock::Busy);
}

void TstSingleInstance::storeHasOneOwnerWhateverStandsInItsFolder_data()
{
    // What stands at ".lock" in the data folder, a name that older versions
    // locked.
    QTest::addColumn<QString>("dotLock");
    QTest::newRow("nothing") << "";
    QTest::newRow("dangling link") << "dangling link";
    QTest::newRow("link to a file") << "link to a file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("named pipe") << "named pipe";
}

void TstSingleInstance::storeHasOneOwnerWhateverStandsInItsFolder()
{
    QFETCH(QString, dotLock);
    QVERIFY(QDir().mkpath(storeFolder()));
    const QString name = storeFolder() + QStringLiteral("/.lock");
    if (dotLock == QStringLiteral("dangling link"))
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), name));
    if (dotLock == QStringLiteral("link to a file")) {
        QVERIFY(TestEnvironment::writeFile(m_dir->filePath(QStringLiteral("file")), "x"));
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("file")), name));
    }
    if (dotLock == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(name));
    if (dotLock == QStringLiteral("named pipe"))
        QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);

    InstanceProcess owner(ownerRole, storeFolder(), socketFolder());
    QCOMPARE(owner.nextLine(), QStringLiteral("Primary"));
    // While the owner lives, a later launch hands over and does not own.
    platform::SingleInstance later(storeFolder(), socketFolder());
    QCOMPARE(later.launch(), platform::SingleInstance::HandedOver);
    platform::FolderLock probe(storeFolder());
    QCOMPARE(probe.tryLock(), platform::FolderLock::Busy);

    // Its death lets the store go.
    QVERIFY(owner.killAndReap());
    platform::SingleInstance next(storeFolder(), socketFolder());
    QCOMPARE(next.launch(), platform::SingleInstance::Primary);
    QVERIFY(QFileInfo::exists(next.socketFileName()));
}

void TstSingleInstance::folderThatCannotHoldTheLockIsLeftToTheStore_data()
{
    QTest::addColumn<bool>("folderKnown");
    QTest::newRow("file in place of the folder") << true;
    QTest::newRow("no data folder known") << false;
}

void TstSingleInstance::folderThatCannotHoldTheLockIsLeftToTheStore()
{
    // Building the store reports these, so the launch must get that far
    // instead of claiming that another instance runs.
    QFETCH(bool, folderKnown);
    const QString folder = folderKnown ? storeFolder() : QString();
    if (folderKnown) {
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
    }
    platform::SingleInstance launch(folder, socketFolder());
    QCOMPARE(launch.launch(), platform::SingleInstance::Primary);
    // Ownership was never settled, so it takes no socket over.
    QVERIFY(!QFileInfo::exists(launch.socketFileName()));
}

void TstSingleInstance::onlyTheUsersOwnInstanceIsAsked_data()
{
    // The socket folder's mode and owner ("self" or "nobody"), and the user
    // who listens on the socket.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("folderOwner");
    QTest::addColumn<QString>("listener");
    QTest::newRow("folder others can write") << 01777 << "self" << "self";
    QTest::newRow("folder others can enter") << 0711 << "self" << "self";
    QTest::newRow("folder of another user") << 0700 << "nobody" << "self";
    QTest::newRow("listener of another user") << 0700 << "self" << "nobody";
}

void TstSingleInstance::onlyTheUsersOwnInstanceIsAsked()
{
    QFETCH(int, folderMode);
    QFETCH(QString, folderOwner);
    QFETCH(QString, listener);
    const bool needsRoot = folderOwner != QStringLiteral("self") || listener != QStringLiteral("self");
    if (needsRoot && ::geteuid() != 0)
        QSKIP("Acting as another user needs root");
    const QByteArray folder = QFile::encodeName(socketFolder());
    QVERIFY(::chmod(folder.constData(), mode_t(folderMode)) == 0);
    if (folderOwner != QStringLiteral("self"))
        QVERIFY(::chown(folder.constData(), nobodyUid(), gid_t(-1)) == 0);

    // A running instance that nobody here can reach: the store is taken.
    platform::SingleInstance later(storeFolder(), socketFolder());
    QVERIFY(QDir().mkpath(storeFolder()));
    platform::FolderLock owner(storeFolder());
    QCOMPARE(owner.tryLock(), platform::FolderLock::Locked);
    ForeignListener foreign(later.socketFileName(),
                            listener == QStringLiteral("self") ? ::getuid() : nobodyUid());
    QVERIFY(foreign.isListening());

    QCOMPARE(later.launch(), platform::SingleInstance::AlreadyRunning);
    QCOMPARE(foreign.received(), QByteArray());

    // With the store free, the launch owns it, and sets up its socket only
    // in a folder that is the user's alone.
    platform::SingleInstance free(m_dir->filePath(QStringLiteral("data/free")), socketFolder());
    QCOMPARE(free.launch(), platform::SingleInstance::Primary);
    const bool privateFolder = folderMode == 0700 && folderOwner == QStringLiteral("self");
    QCOMPARE(QFileInfo::exists(free.socketFileName()), privateFolder);
}

void TstSingleInstance::runningInstanceHearsOnlyItsUser()
{
    if (::geteuid() != 0)
        QSKIP("Acting as another user needs root");
    platform::SingleInstance running(storeFolder(), socketFolder());
    QSignalSpy reopens(&running, &platform::SingleInstance::reopenRequested);
    QCOMPARE(running.launch(), platform::SingleInstance::Primary);
    QVERIFY(sendAsAnotherUser(running.socketFileName(), QByteArrayLiteral("reopen\n"), nobodyUid()));

    // The user's own launch comes after, and is the only one heard.
    InstanceProcess later(launchRole, storeFolder(), socketFolder());
    QCOMPARE(later.nextLine(), QStringLiteral("HandedOver"));
    QCOMPARE(reopens.count(), 1);
    QTest::qWait(50);
    QCOMPARE(reopens.count(), 1);
}

void TstSingleInstance::launchThatCannotOwnTheStoreEnds_data()
{
    // How the store is held when the launch comes, whether it goes on, and
    // the box it shows ("" for none; %1 is the data folder).
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QString>("box");
    QTest::newRow("free") << "no" << true << "";
    QTest::newRow("running instance") << "instance" << false << "";
    QTest::newRow("instance out of reach") << "lock" << false << "Vantrel is already running.|";
    QTest::newRow("instance stopped") << "stopped instance" << false
                                      << "Vantrel is already running but is not answering.|";
    QTest::newRow("instance ends when asked") << "ending instance" << true << "";
    QTest::newRow("data folder unreadable") << "unreadable folder" << false
                                            << "Vantrel cannot lock its data folder.|%1: Permission denied";
}

void TstSingleInstance::launchThatCannotOwnTheStoreEnds()
{
    QFETCH(QString, held);
    QFETCH(bool, goesOn);
    QFETCH(QString, box);
    QVERIFY(QDir().mkpath(storeFolder()));
    platform::FolderLock lock(storeFolder());
    std::unique_ptr<InstanceProcess> running;
    if (held.endsWith(QStringLiteral("instance"))) {
        const QString role = held == QStringLiteral("ending instance") ? endingOwnerRole : ownerRole;
        running = std::make_unique<InstanceProcess>(role, storeFolder(), socketFolder());
        QCOMPARE(running->nextLine(), QStringLiteral("Primary"));
    }
    if (held == QStringLiteral("stopped instance"))
        running->signal(SIGSTOP);
    if (held == QStringLiteral("lock"))
        QCOMPARE(lock.tryLock(), platform::FolderLock::Locked);
    if (held == QStringLiteral("unreadable folder")) {
        if (::geteuid() == 0)
            QSKIP("Root reads every folder");
        QVERIFY(QFile::setPermissions(storeFolder(), QFile::WriteOwner | QFile::ExeOwner));
    }

    platform::SingleInstance launch(storeFolder(), socketFolder());
    // Answers the box that comes up by clicking its real button.
    QString seen;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&seen] {
        QMessageBox *shown = AppHarness::visibleMessageBox();
        if (!shown)
            return;
        seen += shown->text() + QLatin1Char('|') + shown->informativeText();
        for (QAbstractButton *button : shown->buttons())
            if (button->text() == QStringLiteral("OK"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    answerer.start(10);
    QCOMPARE(Application::becomePrimary(launch), goesOn);
    QCOMPARE(seen, box.replace(QStringLiteral("%1"), storeFolder()));
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!widget->isVisible());
    // The running instance had come forward by the time the launch ended.
    if (held == QStringLiteral("instance"))
        QVERIFY(running->printedAlready(QStringLiteral("reopen")));
    if (goesOn) {
        platform::FolderLock probe(storeFolder());
        QCOMPARE(probe.tryLock(), platform::FolderLock::Busy);
        QVERIFY(QFileInfo::exists(launch.socketFileName()));
    }
}

void TstSingleInstance::laterLaunchBringsTheWindowForward_data()
{
    // How the main window stands when the later launch comes, and the
    // activation token or X11 startup identifier the launch was started
    // with (the same for both here).
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("covered, with a token") << "covered" << QByteArray("wl-7f3a_9.b") << QByteArray("wl-7f3a_9.b");
    QTest::newRow("covered, without a token") << "covered" << QByteArray() << QByteArray();
    QTest::newRow("minimised, unusable token") << "minimised" << QByteArray("two words") << QByteArray();
    QTest::newRow("hidden, token far too long") << "hidden" << QByteArray(600, 'a') << QByteArray();
}

// Linux brings no application forward by itself: the running instance does,
// whatever stands in front of its window, and it gets the later launch's
// activation token to show the window manager.
void TstSingleInstance::laterLaunchBringsTheWindowForward()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, received);
    AppHarness harness;
    MainWindow *mainWindow = harness.app().mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    platform::SingleInstance running(storeFolder(), socketFolder());
    QCOMPARE(running.launch(), platform::SingleInstance::Primary);
    Application::bringForwardOnReopen(running, harness.app());
    QSignalSpy reopens(&running, &platform::SingleInstance::reopenRequested);

    QWidget cover;
    if (window == QStringLiteral("covered")) {
        cover.setGeometry(mainWindow->geometry());
        cover.show();
        cover.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), cover.windowHandle());
    }
    if (window == QStringLiteral("minimised"))
        mainWindow->showMinimized();
    if (window == QStringLiteral("hidden"))
        mainWindow->hide();

    QMap<QString, QString> variables;
    if (!token.isNull()) {
        variables.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromLatin1(token));
        variables.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(token));
    }
    InstanceProcess later(launchRole, storeFolder(), socketFolder(), variables);
    QCOMPARE(later.nextLine(), QStringLiteral("HandedOver"));
    QCOMPARE(reopens.count(), 1);
    QCOMPARE(reopens.first().at(0).toByteArray(), received);
    QCOMPARE(reopens.first().at(1).toByteArray(), received);
    QVERIFY(mainWindow->isVisible());
    QVERIFY(!mainWindow->isMinimized());
    // Asked of the platform: the offscreen one leaves QApplication's active
    // window unset for a window shown again with the focus it had.
    QTRY_COMPARE(QGuiApplication::focusWindow(), mainWindow->windowHandle());
    // The token was lent for that moment only.
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
}

void TstSingleInstance::activationTokenIsLentForTheReopenOnly()
{
    const char *variable = "XDG_ACTIVATION_TOKEN";
    {
        const platform::ActivationToken lent("given-1");
        QCOMPARE(qgetenv(variable), QByteArray("given-1"));
    }
    QVERIFY(!qEnvironmentVariableIsSet(variable));

    // The process's own token comes back; an unusable one changes nothing.
    qputenv(variable, "own");
    QCOMPARE(platform::ActivationToken::ofThisLaunch(), QByteArray("own"));
    {
        const platform::ActivationToken lent("given-2");
        QCOMPARE(qgetenv(variable), QByteArray("given-2"));
        const platform::ActivationToken unusable("line\nbreak");
        QCOMPARE(qgetenv(variable), QByteArray("given-2"));
    }
    QCOMPARE(qgetenv(variable), QByteArray("own"));
    qputenv(variable, "not usable");
    QCOMPARE(platform::ActivationToken::ofThisLaunch(), QByteArray());
    qunsetenv(variable);
}

// On X11 a launcher shows that the program is starting until its window is
// up. A later launch shows none: the running instance ends the notification
// for it, and for no launch that had none.
void TstSingleInstance::laterLaunchEndsItsStartupNotification()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Startup notification is an X11 convention; the suite runs this again on X11");
    StartupMessages messages;
    QVERIFY(messages.isListening());
    AppHarness harness;
    platform::SingleInstance running(storeFolder(), socketFolder());
    QCOMPARE(running.launch(), platform::SingleInstance::Primary);
    Application::bringForwardOnReopen(running, harness.app());

    InstanceProcess plain(launchRole, storeFolder(), socketFolder());
    QCOMPARE(plain.nextLine(), QStringLiteral("HandedOver"));
    // Quotes and backslashes mean something in the message: they go escaped.
    const QString id = QStringLiteral(R"(launcher/vantrel-"7"\x_TIME1234)");
    InstanceProcess later(launchRole, storeFolder(), socketFolder(), {{QStringLiteral("DESKTOP_STARTUP_ID"), id}});
    QCOMPARE(later.nextLine(), QStringLiteral("HandedOver"));
    QTRY_COMPARE(messages.received(), QStringList{QStringLiteral(R"(remove: ID=launcher/vantrel-\"7\"\\x_TIME1234)")});
}

void TstSingleInstance::dataFolderMovedUnderTheOwnerKeepsOneOwner_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("data folder moved") << "moved";
    QTest::newRow("data folder removed") << "removed";
}

// A running instance whose data folder goes away still owns the store: a
// later launch makes a new folder at the path, whose lock is free, but the
// instance answers at its socket, so the launch hands over. Every site the
// user adds is then in the file at the path.
void TstSingleInstance::dataFolderMovedUnderTheOwnerKeepsOneOwner()
{
    QFETCH(QString, change);
    InstanceProcess first(programRole, {}, {}, programVariables());
    QCOMPARE(first.nextLine(), QStringLiteral("window"));
    first.send("add a.test");
    QCOMPARE(first.nextLine(), QStringLiteral("added"));
    QStringList added{QStringLiteral("a.test")};

    if (change == QStringLiteral("moved"))
        QVERIFY(QDir().rename(programFolder(), programFolder() + QStringLiteral("-moved")));
    else
        QVERIFY(QDir(programFolder()).removeRecursively());

    InstanceProcess second(programRole, {}, {}, programVariables());
    const QString secondSays = second.nextLine();
    int windows = 1;
    if (secondSays == QStringLiteral("window")) { // a second owner: its site must last too
        ++windows;
        second.send("add b.test");
        QCOMPARE(second.nextLine(), QStringLiteral("added"));
        added << QStringLiteral("b.test");
    } else {
        QCOMPARE(secondSays, QStringLiteral("no window"));
        QVERIFY(second.endsWell());
        QCOMPARE(first.nextLine(), QStringLiteral("reopen"));
    }
    first.send("add c.test");
    QCOMPARE(first.nextLine(), QStringLiteral("added"));
    added << QStringLiteral("c.test");

    QCOMPARE(windows, 1);
    // Read as the program reads its store.
    AppDelegate delegate;
    platform::PersistentStoreCoordinator stored(*delegate.managedObjectModel());
    QVERIFY(stored.addXmlStore(programFolder() + QStringLiteral("/CocoaAppCD.storedata"), nullptr));
    QStringList domains;
    for (const platform::ManagedObject &site : stored.objects())
        domains << site.value(QStringLiteral("domain")).value_or(QString());
    domains.sort();
    QCOMPARE(domains, added);
    first.send("quit");
    QVERIFY(first.endsWell());
}

QTEST_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
