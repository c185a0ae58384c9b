// Support of the spectrophotometer tests: the simulated instrument set up
// and reset, and a driver that watches the detection dialog while it runs
// modally, notes what it showed and clicks its buttons.
#pragma once

#include "Imported/HueMeasureUiShared/Meter.h"
#include "Preferences/SpectroPreferences.h"
#include "View/DetectSpectroDialog.h"
#include "Widgets/tests/EventLoop.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace spectrotest {

inline Measure::Meter& meter() { return *Measure::Meter::instance(); }

// A fresh meter and preferences for each test; the simulated instrument
// answers at once unless a test slows it down.
class SpectroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_preferencesBefore = *SpectroPreferences::instance();
        SpectroPreferences::instance()->setUseDummySpectro(true);
        SpectroPreferences::instance()->setMeasurementMode(Measure::Meter::M0);
        DetectSpectroDialog::setAnswerTimeout(5000);
    }
    void TearDown() override
    {
        *SpectroPreferences::instance() = m_preferencesBefore;
        DetectSpectroDialog::setAnswerTimeout(30000);
        Measure::finalize();
    }

    static void connectInstrument(int type)
    {
        meter().setDummy(type);
        meter().reconnect(true);
    }

    static void calibrateInstrument()
    {
        meter().calibrate();
        ASSERT_TRUE(waitUntil([] { return meter().calibrating(); }));
        processEventsFor(20);
        meter().continueCalibration();
        ASSERT_TRUE(waitUntil([] { return meter().calibrated(); }));
    }

private:
    SpectroPreferences m_preferencesBefore;
};

// Watches the visible detection dialog every 10 ms: notes each new label
// text, the buttons shown with it and the warning boxes (answered with
// their button), and hands the dialog to the test's step function.
class DialogDriver
{
public:
    using Step = std::function<void(DetectSpectroDialog&, DialogDriver&)>;

    explicit DialogDriver(Step step = Step()) : m_step(std::move(step))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
        // A timer of its own: a box may open while a click runs a step.
        m_boxTimer.setInterval(10);
        QObject::connect(&m_boxTimer, &QTimer::timeout, [this] { answerWarning(); });
        m_boxTimer.start();
    }

    static DetectSpectroDialog* dialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<DetectSpectroDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    static QPushButton* button(DetectSpectroDialog& d, const char* name)
    {
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QString label(DetectSpectroDialog& d) { return d.findChild<QLabel*>(QStringLiteral("MESSAGE"))->text(); }
    // The buttons shown, in the order OK, CANCEL, RETRY, NEXT.
    static QStringList shownButtons(DetectSpectroDialog& d)
    {
        QStringList shown;
        for (const char* name : {"OK", "CANCEL", "RETRY", "NEXT"})
            if (QPushButton* b = button(d, name); b && !b->isHidden())
                shown << QString::fromLatin1(name);
        return shown;
    }
    // Clicks a button when it is shown, from the event loop so that the
    // driver keeps watching while the click runs a step; true when shown.
    static bool click(DetectSpectroDialog& d, const char* name)
    {
        QPushButton* b = button(d, name);
        if (!b || b->isHidden())
            return false;
        QTimer::singleShot(0, b, [b] {
            if (!b->isHidden())
                b->click();
        });
        return true;
    }

    // Label texts in the order they appeared, each with the buttons shown.
    QStringList labels;
    QList<QStringList> buttonsWithLabel;
    QStringList warnings;
    bool sawDialog = false;
    QString title;

private:
    void answerWarning()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warnings << box->windowTitle() + QStringLiteral("|") + box->text();
            box->buttons().first()->click();
        }
    }

    void tick()
    {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return;
        DetectSpectroDialog* d = dialog();
        if (!d)
            return;
        sawDialog = true;
        title = d->windowTitle();
        const QString text = label(*d);
        if (labels.isEmpty() || labels.back() != text || buttonsWithLabel.back() != shownButtons(*d)) {
            labels << text;
            buttonsWithLabel << shownButtons(*d);
        }
        if (m_step)
            m_step(*d, *this);
    }

    Step m_step;
    QTimer m_timer;
    QTimer m_boxTimer;
};

} // namespace spectrotest
