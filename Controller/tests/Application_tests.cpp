#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "Controller/Application.h"
#include "View/ProgressQObject.h"
#include "TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(ApplicationOpenMessage, SplitsPathsAndUnescapesCarets)
{
    int bad = -1;
    EXPECT_EQ(Application::parseOpenMessage("OPEN a^^b^0c", &bad), (QStringList{"a^b", "c"}));
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(Application::parseOpenMessage("OPEN ").isEmpty());
    EXPECT_TRUE(Application::parseOpenMessage("CLOSE a^0").isEmpty());
    EXPECT_EQ(Application::parseOpenMessage("OPEN a^xb^", &bad), QStringList{"a^xb^"});
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(Application::buildOpenMessage({"a^b", "c"}), "OPEN a^^b^0c^0");
    EXPECT_EQ(Application::parseOpenMessage(Application::buildOpenMessage({"x^^0", " y "})),
              (QStringList{"x^^0", " y "}));
}

TEST(ApplicationOpenMessage, EachBadEscapeIsLoggedAndTheCaretKept)
{
    ScopedRecordingLogger logger;
    Q_EMIT Application::instance()->_messageFromUniqueWindow("OPEN q^zq^0r^ys^xt^0");
    const std::string line = "Unrecognised escape code in OPEN command sequence\n";
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{line, line, line}));
    EXPECT_TRUE(Application::instance()->pendingFilesToOpen().contains("q^zq"));
    EXPECT_TRUE(Application::instance()->pendingFilesToOpen().contains("r^ys^xt"));
}

TEST(ApplicationAlerts, WorkerAlertsBlockUntilShownOnTheGuiThread)
{
    std::vector<std::pair<int, QString>> shown;
    QThread* gui = QThread::currentThread();
    Application::setAlertPresenter([&](Application::AlertIcon icon, const QString& title, const QString& message) {
        EXPECT_EQ(QThread::currentThread(), gui);
        shown.emplace_back(int(icon), title + "|" + message);
    });
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        showCriticalAlert("INITIALIZATION ERROR", "COULD NOT INITIALIZE");
        EXPECT_EQ(shown.size(), 1u); // shown before the worker goes on
        showWarningAlert("T", "W");
        returned = true;
    });
    waitUntil([&] { return returned.load(); }, 10000);
    worker.join();
    showCriticalAlert("GUI", "direct");
    Application::setAlertPresenter({});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], std::make_pair(int(Application::AlertIcon::Critical),
                                       QString("INITIALIZATION ERROR|COULD NOT INITIALIZE")));
    EXPECT_EQ(shown[1].first, int(Application::AlertIcon::Warning));
    EXPECT_EQ(shown[2].second, "GUI|direct");
}

// An alert or a question raised while a window is open stands on that
// window, as a screen shows it; before any window there is none to stand on.
TEST(ApplicationAlerts, BoxesStandOnTheWindowTheUserWorksIn)
{
    Application::setAlertPresenter(Application::showAlertBox);
    Application::setChoicePresenter(Application::showChoiceBox);
    const auto raise = [](bool question) {
        if (question)
            Application::presentChoice(Application::AlertIcon::Warning, "T", "Go on?", {"Yes", "No"});
        else
            showWarningAlert("MESSAGE", "THERE WAS A PROBLEM SYNCHRONIZING.");
    };
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "question" : "alert");
        {
            QWidget window;
            window.show();
            window.activateWindow();
            waitUntil([&] { return QApplication::activeWindow() == &window; }, 60000);
            ASSERT_EQ(QApplication::activeWindow(), &window);
            MessageBoxAnswerer answerer;
            raise(question);
            EXPECT_EQ(answerer.windows(), std::vector<QWidget*>{&window});
        }
        waitUntil([] { return QApplication::activeWindow() == nullptr; }, 60000);
        MessageBoxAnswerer answerer;
        raise(question);
        EXPECT_EQ(answerer.windows(), std::vector<QWidget*>{nullptr});
    }
    Application::setAlertPresenter({});
    Application::setChoicePresenter({});
}

TEST(ApplicationWindowActions, RegistersRemovesAndEnablesWindows)
{
    Application* app = Application::instance();
    int changes = 0;
    auto c = QObject::connect(app, &Application::windowsChanged, [&] { ++changes; });
    QWidget a, b;
    QAction actA, actB, actB2;
    app->addWindowAction(&a, &actA, 1);
    app->addWindowAction(&b, &actB, 1);
    app->addWindowAction(&b, &actB2, 2);
    EXPECT_EQ(changes, 3);
    ASSERT_EQ(app->windowActions(1).size(), 2u);
    EXPECT_EQ(app->windowActions(1)[1].window, &b);
    EXPECT_TRUE(app->windowActions(7).empty());

    actB.trigger();
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(app->setWindowsEnabled(false), 2);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(app->setWindowsEnabled(true), 2);
    EXPECT_TRUE(b.isEnabled());

    app->removeWindowActions(&b);
    EXPECT_EQ(changes, 5);
    ASSERT_EQ(app->windowActions(1).size(), 1u);
    EXPECT_EQ(app->windowActions(1)[0].action, &actA);
    EXPECT_TRUE(app->windowActions(2).empty());
    actB.trigger(); // no longer connected
    app->removeWindowActions(&a);
    QObject::disconnect(c);
}

TEST(ApplicationServices, ShutdownReleasesRegisteredServicesInTheirOrderOnce)
{
    std::vector<std::string> order;
    Application::setServiceRelease(Application::Service::CurveLibrary, [&] { order.push_back("curves"); });
    Application::setServiceRelease(Application::Service::IncompleteWork, [&] { order.push_back("tasks"); });
    Application::setServiceRelease(Application::Service::KeywordsDatabase, [&] { order.push_back("keywords"); });
    Application::shutdownServices();
    Application::shutdownServices();
    EXPECT_EQ(order, (std::vector<std::string>{"tasks", "keywords", "curves"}));
}

struct InitialisationCase
{
    const char* name;
    std::function<int(Progress*)> script;
    int expected;
    double finalValue;
};

TEST(ApplicationInitialisation, RunsOnAWorkerAndStopsAtResultOrFullProgress)
{
    const InitialisationCase cases[] = {
        {"success",
         [](Progress* p) {
             p->setText("INITIALIZING...");
             p->setValue(100);
             return 0;
         },
         0, 100},
        {"failure below 100",
         [](Progress* p) {
             p->setValue(45);
             return 4;
         },
         4, 45},
        {"failure at once", [](Progress*) { return 2; }, 2, 0},
        // Returning 0 below 100 must not keep the program waiting for ever.
        {"success below 100",
         [](Progress* p) {
             p->setValue(60);
             return 0;
         },
         0, 60},
    };
    QThread* gui = QThread::currentThread();
    for (const auto& c : cases) {
        TestApplication::script = [&](Progress* p) {
            EXPECT_NE(QThread::currentThread(), gui) << c.name;
            std::this_thread::sleep_for(20ms);
            return c.script(p);
        };
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        QWidget dialog;
        // A wait for ever would never return here.
        EXPECT_EQ(Application::instance()->runInitialization(&progress, &dialog), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(progress.value(), c.finalValue) << c.name;
    }
    TestApplication::script = {};
}

TEST(ApplicationInitialisation, AlertsDuringTheRunAppearAboveTheDialog)
{
    bool dialogVisibleDuringAlert = false;
    QWidget dialog;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Application::setAlertPresenter([&](Application::AlertIcon, const QString&, const QString&) {
        dialogVisibleDuringAlert = dialog.isVisible() && !(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    });
    TestApplication::script = [](Progress*) {
        showCriticalAlert("INITIALIZATION ERROR", "COULD NOT INITIALIZE LOGGING");
        return 4;
    };
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    EXPECT_EQ(Application::instance()->runInitialization(&progress, &dialog), 4);
    EXPECT_TRUE(dialogVisibleDuringAlert);
    TestApplication::script = {};
    Application::setAlertPresenter({});
}

TEST(ApplicationEvents, AReceiverThatThrowsIsLoggedAndTheOthersAndTheEmitterGoOn)
{
    ScopedRecordingLogger logger;
    QObject emitter, context;
    std::vector<std::string> ran;
    for (const char* name : {"first", "throws", "unknown", "last"}) {
        QObject::connect(
            &emitter, &QObject::objectNameChanged, &context,
            [&ran, name](const QString& value) {
                const std::string n = name;
                if (n == "throws")
                    throw std::runtime_error("no such ink: " + value.toStdString());
                if (n == "unknown")
                    throw 7;
                ran.push_back(n + " " + value.toStdString());
            },
            Qt::QueuedConnection);
    }
    emitter.setObjectName("a");
    ran.push_back("emitter went on");
    emitter.setObjectName("b");
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 5; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"emitter went on", "first a", "last a", "first b", "last b"}));
    const std::string known = "An exception escaped the handling of an event: no such ink: ";
    const std::string unknown = "An unknown exception escaped the handling of an event\n";
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{known + "a\n", unknown, known + "b\n", unknown}));

    // A callable run from a timer: the loop delivers what comes after it.
    bool after = false;
    QTimer::singleShot(0, &context, [] { throw std::logic_error("timer"); });
    QTimer::singleShot(0, &context, [&after] { after = true; });
    ASSERT_TRUE(waitUntil([&] { return after; }));
    EXPECT_EQ(logger.log.errors.back(), "An exception escaped the handling of an event: timer\n");
}

} // namespace
