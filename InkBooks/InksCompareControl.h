// The process-wide control of the compare-inks tool: it numbers and keeps
// the open comparisons (sessions, one window each), offers NEW WINDOW,
// CLOSE ALL and LOAD..., and routes spectrophotometer measurements to the
// comparison the user works in.
#pragma once

#include "InkBooks/InksCompareWidget.h"
#include "View/CompareActionButton.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <string>
#include <vector>

class ColorObjectModel;
class QAction;
struct InksComparePairEntry;
namespace Measure {
class Measurement;
}

class InksCompareSession : boost::noncopyable
{
public:
    explicit InksCompareSession(int id);
    ~InksCompareSession();

    int id() const { return m_id; }
    InksCompareWidget* widget() const { return m_widget.data(); }
    void setWidget(InksCompareWidget* widget) { m_widget = widget; }

    // The translation of "COMPARE INKS (%1)" with id + 1.
    QString title() const;
    QAction* windowAction() const;
    void show();
    void close();
    void addInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks);
    void addPairs(const std::vector<InksComparePairEntry>& entries);
    void setTitle(const QString& title);
    void onMeasurement(const Measure::Measurement& measurement, const std::string& text);
    void onWindowClosed();

private:
    int m_id;
    // The window deletes itself when it closes.
    QPointer<InksCompareWidget> m_widget;
};

using InksCompareSessionPtr = boost::shared_ptr<InksCompareSession>;

class InksCompareControl : public QObject, public InkComparisonMenuSource
{
public:
    // Made on first use; null (logged) when that fails. Deleted when the
    // application quits, so that it never outlives the application object.
    static InksCompareControl* instance();
    // Deletes the instance (tests, and the end of the application).
    static void destroyInstance();

    InksCompareSessionPtr newSession();
    // startListening() first; id < 0: the lowest session, or a new one when
    // there is none. Empty (logged) for an unknown id.
    InksCompareSessionPtr getSession(int id);
    std::vector<int> sessionIds() const;
    // The session whose window action is checked; -1 when none is.
    int activeSessionId() const;
    void removeSession(int id);

    QAction* newWindowAction() const { return m_newWindow; }
    QAction* closeAllAction() override { return m_closeAll; }
    QAction* loadAction() override { return m_load; }
    std::vector<QAction*> windowActions() const;

    // Routes measurements only when the meter is ready and nobody else
    // listens; stopping ends only what this control started.
    void startListening();
    void stopListening();
    bool isListening() const { return m_listening; }

    std::vector<int> comparisonIds() override { return sessionIds(); }
    int currentComparison() override { return activeSessionId(); }

    boost::signals2::signal<void()> sessionsChanged;

    void onNewWindow();
    void onCloseAll();
    void onLoad();
    void onMeterMeasurement(const Measure::Measurement& measurement, const std::string& text);

private:
    InksCompareControl();
    ~InksCompareControl() override;

    QAction* m_newWindow;
    QAction* m_closeAll;
    QAction* m_load;
    QMetaObject::Connection m_measurementConnection;
    bool m_listening = false;
    std::map<int, InksCompareSessionPtr> m_sessions;
};

// What the tool bars' compare menus show: it asks the control anew each time
// the menu opens, so a menu never holds on to a control that was deleted.
InkComparisonMenuSource* inksCompareMenuSource();

// The main window of the most recently active window controller; null
// without one.
QWidget* activeMainWindow();
