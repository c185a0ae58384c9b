#include "tests/e2e/E2ESupport.h"

#include "demo/DemoExtendedGamut.h"
#include "demo/DemoJob.h"
#include "demo/DemoPressChart.h"
#include "demo/DemoProofers.h"

#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Peers/ProofServer/WorldDevices.h"

#include "Imported/PrintWorld/PrintWorld.h"

#include "cmake/testmain/ZqSharedFolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace {

// The first of the candidates that is installed and has a decimal comma.
std::string installedCommaLocale(QStringList candidates)
{
    for (const QString& name : candidates) {
        const locale_t l = newlocale(LC_ALL_MASK, name.toUtf8().constData(), locale_t(0));
        if (!l)
            continue;
        const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, l), ",") == 0;
        freelocale(l);
        if (comma)
            return name.toStdString();
    }
    return std::string();
}

} // namespace

std::string decimalCommaLocale()
{
    QStringList candidates = {"de_DE.UTF-8", "de_DE.utf8"};
    QProcess list;
    list.start("locale", {"-a"});
    if (list.waitForFinished(30000))
        candidates += QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return installedCommaLocale(candidates);
}

std::string frenchCommaLocale() { return installedCommaLocale({"fr_FR.UTF-8", "fr_FR.utf8"}); }

void startDriverTimers(int tickMs, std::function<void()> tick, int limitMs, const QString& overdue,
                       std::function<bool()> ready, std::function<void()> drive)
{
    QCoreApplication* app = QCoreApplication::instance();
    auto* ticker = new QTimer(app);
    QObject::connect(ticker, &QTimer::timeout, app, std::move(tick));
    ticker->start(tickMs);
    auto* watchdog = new QTimer(app);
    watchdog->setSingleShot(true);
    // A run that hangs ends here rather than at the parent's limit, so that
    // the parent still reads what it reported.
    QObject::connect(watchdog, &QTimer::timeout, app, [overdue] {
        std::fprintf(stderr, "E2E-FAIL %s\n", overdue.toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(3);
    });
    watchdog->start(limitMs);
    if (!ready)
        return;
    auto* stepper = new QTimer(app);
    // Stopped before drive runs: drive runs event loops of its own, in which
    // the stepper must not fire again.
    QObject::connect(stepper, &QTimer::timeout, stepper, [stepper, ready = std::move(ready), drive = std::move(drive)] {
        if (!ready())
            return;
        stepper->stop();
        drive();
    });
    stepper->start(100);
}

namespace {

constexpr const char* kBeingRead = "e2eMenuBeingRead";

} // namespace

MenuReader::MenuReader(QMenu* menu, std::function<void(QMenu*)> read)
    : QObject(menu), m_menu(menu), m_read(std::move(read))
{
    menu->setProperty(kBeingRead, true);
    menu->installEventFilter(this);
}

MenuReader::~MenuReader() { forget(); }

bool MenuReader::eventFilter(QObject* watched, QEvent* event)
{
    // The show comes before the menu's loop runs, and a menu closed then
    // would leave that loop waiting: it is read from inside the loop.
    if (watched == m_menu && event->type() == QEvent::Show && !m_queued) {
        m_queued = true;
        QMetaObject::invokeMethod(
            this, [this] { readOnce(); }, Qt::QueuedConnection);
    }
    return false;
}

void MenuReader::readOnce()
{
    QMenu* menu = m_menu;
    std::function<void(QMenu*)> read = std::move(m_read);
    forget();
    // Only the open menu is read: one closed before its loop ran is not.
    if (menu && read && menu->isVisible())
        read(menu);
}

void MenuReader::forget()
{
    if (!m_menu)
        return;
    m_menu->removeEventFilter(this);
    m_menu->setProperty(kBeingRead, QVariant());
    m_menu = nullptr;
}

namespace {

namespace fs = std::filesystem;

// Beside the world in the shared folder: the folder it was built in, and
// the date its proofers were profiled on (empty for the colour settings
// alone, which date no profile).
constexpr const char* kOrigin = ".demo-origin";

std::string dateOfProfile(const fs::path& sidecar)
{
    std::ifstream in(sidecar);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("date=", 0) == 0)
            return line.substr(5);
    return std::string();
}

bool readWhole(const fs::path& file, std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return bool(in);
}

bool writeWhole(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return out.good();
}

bool replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    bool changed = false;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        changed = true;
    }
    return changed;
}

// Built once for every run of this test program file, in the processes
// each of its suites runs in: under the sanitizers a build takes about a
// second of CPU, and every case starts from one.
zq_test_scratch::SharedFolder& sharedDemo(bool wholeWorld)
{
    auto fill = [](bool whole) {
        return [whole](const fs::path& dir, std::string* error) {
            if (!buildDemoAfresh(QString::fromStdString(dir.string()), whole, error))
                return false;
            const std::string date = whole ? dateOfProfile(dir / "cms" / "profiles" / "Proof Paper.ini") : "";
            if (whole && date.empty()) {
                *error = "the demo's proof paper has no date";
                return false;
            }
            if (!writeWhole(dir / kOrigin, dir.string() + "\n" + date + "\n")) {
                *error = "cannot write " + (dir / kOrigin).string();
                return false;
            }
            return true;
        };
    };
    static zq_test_scratch::SharedFolder world("demo-world", fill(true));
    static zq_test_scratch::SharedFolder settings("demo-colour-settings", fill(false));
    return wholeWorld ? world : settings;
}

} // namespace

bool buildDemoAfresh(const QString& home, bool wholeWorld, std::string* error)
{
    const std::string cms = (home + "/cms").toStdString();
    const std::string dgc = (home + "/dgc").toStdString();
    // The whole world as MakeDemoSettings makes it, the extended-gamut
    // profiles with their task records, the press charts and the PDF job
    // included.
    return wholeWorld ? huecore::buildDemoWorld(cms, dgc, error) && addDemoExtendedGamutProfile(cms, dgc, error)
                            && addDemoPressCharts(cms, error) && addDemoJob((home + "/jobs").toStdString(), error)
                      : huecore::buildDemoColourSettings(cms, dgc, error);
}

UnwritableFile::UnwritableFile(const QString& path) : m_path(QFile::encodeName(path))
{
    const int fd = ::open(m_path.constData(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0)
        ::close(fd);
    if (m_immutable) {
        errorNumber = EPERM;
    } else {
        m_folder = QFile::encodeName(QFileInfo(path).absolutePath());
        ::chmod(m_folder.constData(), 0555);
        errorNumber = EACCES;
    }
}

UnwritableFile::~UnwritableFile()
{
    if (m_immutable) {
        const int fd = ::open(m_path.constData(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    } else {
        ::chmod(m_folder.constData(), 0755);
    }
}

bool copyDemo(const QString& home, bool wholeWorld, std::string* error)
{
    const fs::path target = home.toStdString();
    const fs::path copy = target / ".demo-copy";
    std::error_code ec;
    fs::remove_all(copy, ec);
    if (!sharedDemo(wholeWorld).copyTo(copy, error))
        return false;
    std::string origin;
    if (!readWhole(copy / kOrigin, origin) || std::count(origin.begin(), origin.end(), '\n') != 2) {
        *error = "the shared demo names no folder it was built in";
        return false;
    }
    const std::string builtIn = origin.substr(0, origin.find('\n'));
    const std::string profiled = origin.substr(builtIn.size() + 1, origin.size() - builtIn.size() - 2);
    fs::remove(copy / kOrigin, ec);
    // The paths of the folder it was built in become those of home, and the
    // proofers were profiled now: the shared folder may be hours old.
    const std::string now = "\ndate=" + huecore::profileDate(std::time(nullptr)) + "\n";
    for (fs::recursive_directory_iterator it(copy, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string bytes;
        if (!readWhole(it->path(), bytes)) {
            *error = "cannot read " + it->path().string();
            return false;
        }
        bool changed = replaceAll(bytes, builtIn, target.string());
        if (!profiled.empty())
            changed = replaceAll(bytes, "\ndate=" + profiled + "\n", now) || changed;
        if (changed && !writeWhole(it->path(), bytes)) {
            *error = "cannot write " + it->path().string();
            return false;
        }
    }
    if (ec) {
        *error = "cannot read the copy " + copy.string() + ": " + ec.message();
        return false;
    }
    std::vector<fs::path> parts;
    for (const fs::directory_entry& entry : fs::directory_iterator(copy, ec))
        parts.push_back(entry.path());
    for (const fs::path& part : parts) {
        if (fs::exists(target / part.filename(), ec) || ec) {
            *error = (target / part.filename()).string() + " is there already";
            return false;
        }
        fs::rename(part, target / part.filename(), ec);
        if (ec) {
            *error = "cannot move " + part.string() + ": " + ec.message();
            return false;
        }
    }
    fs::remove(copy, ec);
    if (ec || parts.empty()) {
        *error = "the copy of the demo is empty or cannot be removed";
        return false;
    }
    return true;
}

bool isBeingRead(const QWidget* popup) { return popup && popup->property(kBeingRead).toBool(); }

void clickMenuEntry(QMenu* menu, QAction* entry)
{
    const QPointF at = QRectF(menu->actionGeometry(entry)).center();
    const QPointF global = menu->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &release);
}

DemoRunTest::DemoRunTest(const char* proofServerUser, const char* proofServerDigest)
    : m_user(proofServerUser), m_digest(proofServerDigest)
{}

void DemoRunTest::SetUp()
{
    ASSERT_TRUE(home.isValid());
    runtime = home.path() + "/runtime";
    QDir().mkpath(runtime);
    // The program refuses a runtime folder others may read.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The run's own print world, as run.sh keeps one beside its server.
    printworld::setFolder(printWorld().toStdString());
}

void DemoRunTest::TearDown()
{
    if (proofServer)
        proofServer->stop();
    printworld::setFolder(std::string());
}

void DemoRunTest::startDemo(bool wholeWorld)
{
    ASSERT_TRUE(home.isValid());
    std::string error;
    ASSERT_TRUE(copyDemo(home.path(), wholeWorld, &error)) << error;
    proofsim::ServerConfig c;
    c.root = (home.path() + "/proofserver").toStdString();
    c.loginUser = m_user;
    c.loginDigest = m_digest;
    c.persist = false;
    c.stepDelay = proofServerStep;
    // The demo's proofers print as run.sh starts them: the same list, with
    // the profiles it names. The colour settings alone lack the CMYK
    // proofer's, which the whole world has: the server keeps it apart
    // then, so the user's library stays as those settings make it.
    QString profiles = cms() + "/profiles";
    if (!wholeWorld) {
        const QString server = home.path() + "/proofer-profiles";
        ASSERT_TRUE(QDir().mkpath(server + "/profiles"));
        ASSERT_TRUE(huecore::addProcessProfile(server.toStdString(), "SP24 Semimatte", "crom_offs",
                                               "format=vantrel\ntype=print\n", &error))
            << error;
        ASSERT_TRUE(QFile::copy(profiles + "/Proof Paper.icc", server + "/profiles/Proof Paper.icc"));
        profiles = server + "/profiles";
    }
    ASSERT_TRUE(proofsim::loadWorldDevices(std::string(ZQ_SOURCE_DIR) + "/../Peers/ProofServer/data/demo-devices.txt",
                                           profiles.toStdString(), c, &error))
        << error;
    proofServerConfig = c;
    proofServer = std::make_unique<proofsim::ProofServer>(c);
    proofServer->start();
    ASSERT_NO_FATAL_FAILURE(prepareProofServerAsRunShDoes());
}

void DemoRunTest::prepareProofServerAsRunShDoes()
{
    const std::string store = std::string(ZQ_SOURCE_DIR) + "/../Peers/ProofServer/data/demo-store.tsv";
    proofServer->seedFile(store);
    std::string error;
    ASSERT_TRUE(writeDemoProofServerHosts(proofServerHosts().toStdString(), proofServer->serverName(), &error))
        << error;
    // As run.sh registers them: the proofers the store configures are known
    // to the folder's device registry by the ids the store gives them.
    ASSERT_TRUE(registerDemoProofers(cms().toStdString(), store, proofServerName().toStdString(), &error)) << error;
}

void DemoRunTest::restartProofServer()
{
    ASSERT_TRUE(proofServer);
    proofServer->stop();
    proofServer.reset();
    proofServer = std::make_unique<proofsim::ProofServer>(proofServerConfig);
    proofServer->start();
    ASSERT_NO_FATAL_FAILURE(prepareProofServerAsRunShDoes());
}

QString DemoRunTest::proofServerName() { return QString::fromUtf8(demoProofServerName()); }

QString DemoRunTest::writeDemoSettings(int type, std::map<QString, QString> changes)
{
    changes.emplace("Wizard/Type", QString::number(type));
    changes.emplace("Wizard/LogPath", logs());
    changes.emplace("Paths/ColorSettings", cms());
    changes.emplace("Paths/Curves", dgc());
    if (proofServer)
        changes.emplace("Paths/ProofServer", proofServerName());
    QFile demo(QString::fromUtf8(ZQ_SOURCE_DIR "/../demo/ChromacoreAssistant.ini"));
    EXPECT_TRUE(demo.open(QIODevice::ReadOnly));
    QStringList out;
    QString section;
    // The changes of the section just ended that its lines did not hold.
    auto flush = [&] {
        for (auto it = changes.begin(); it != changes.end();)
            if (it->first.section('/', 0, 0) == section) {
                out << it->first.section('/', 1) + "=" + it->second;
                it = changes.erase(it);
            } else {
                ++it;
            }
    };
    for (const QString& line : QString::fromUtf8(demo.readAll()).split('\n')) {
        if (line.startsWith('[')) {
            flush();
            section = line.mid(1, line.indexOf(']') - 1);
        } else if (const int eq = line.indexOf('='); eq > 0 && !line.startsWith(';')) {
            auto it = changes.find(section + "/" + line.left(eq));
            if (it != changes.end()) {
                out << line.left(eq) + "=" + it->second;
                changes.erase(it);
                continue;
            }
        }
        out << line;
    }
    flush();
    for (const auto& [key, value] : changes)
        out << "[" + key.section('/', 0, 0) + "]" << key.section('/', 1) + "=" + value;
    const QString path = home.path() + QString("/wizard-%1.ini").arg(type);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(out.join('\n').toUtf8());
    return path;
}

bool DemoRunTest::preferInstrument(int type) const
{
    // Where the program's settings store lies in the environment the child gets.
    QSettings store(home.path() + "/config/Vantrel/Chromaplan.ini", QSettings::IniFormat);
    store.setValue("UseDummySpectro", true);
    store.setValue("PreferredSpectro", type);
    store.sync();
    return store.status() == QSettings::NoError;
}

QProcessEnvironment DemoRunTest::childEnvironment(const std::map<QString, QString>& changes) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("KRN_LOGIN_USER", m_user);
    env.insert("KRN_LOGIN_DIGEST", m_digest);
    env.insert("ZQ_PRINT_WORLD", printWorld());
    env.insert("COMPANEL_HOSTS", proofServerHosts());
    // As run.sh keeps it: the libraries' shared data in the run's own logs,
    // not the system's data folder every checkout shares.
    env.insert("ZQ_COMMON_APPDATA", logs() + "/shared");
    // What the developer's own shell may set must not reach the run.
    env.remove("KRN_LOGIN_FILE");
    env.remove("ZQ_TESSALIN_PROOFHUB");
    env.remove("ZQ_DATA_CHROMAPLAN_V142");
    for (const auto& [key, value] : changes)
        env.insert(key, value);
    return env;
}

ChildRun DemoRunTest::runChild(const QString& program, const QStringList& arguments, int limitMs,
                               const std::map<QString, QString>& environment, QProcess::ProcessChannelMode mode) const
{
    QProcess p;
    p.setProcessEnvironment(childEnvironment(environment));
    p.setProcessChannelMode(mode);
    p.start(program, arguments);
    ChildRun r;
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "the program did not end";
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -200;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void DemoRunTest::expectNoSanitizerReport(const QString& err, bool driverFailures)
{
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        EXPECT_FALSE(err.contains(mark)) << mark << "\n" << err.right(4000).toStdString();
    if (driverFailures)
        EXPECT_FALSE(err.contains("E2E-FAIL")) << err.right(4000).toStdString();
}

void DemoRunTest::expectNoErrorLinesInTheLog() const
{
    QFile file(logs() + "/Chromaplan.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    // Each line is "<time> : <message>"; these messages report a failure.
    static const QRegularExpression failure(
        " : (?:Could not |Couldn't |Cannot |Failed |Failed to |Unable to |Error|ERROR|.*\\berror\\b)");
    QStringList found;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (failure.match(line).hasMatch())
            found << line;
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

} // namespace e2e
