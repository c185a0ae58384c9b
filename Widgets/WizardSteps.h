// The steps a wizard shows on its left (groups of steps, each step standing
// for one or more pages), the panel that draws them with a light per step,
// and the progress dialog shown while a wizard replays its history.
#pragma once

#include <QProgressDialog>
#include <QScrollArea>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

class QWizardPage;
class ScopedConnection;
class WizardWithHistory;

struct WizardStepPage
{
    int id = -1;
    QWizardPage* page = nullptr; // owned by the wizard once added to it
};

class WizardStep
{
public:
    explicit WizardStep(const QString& title);
    WizardStep(const QString& title, int id, QWizardPage* page);

    QString title() const { return m_title; }
    int pageCount() const { return int(m_pages.size()); }
    int pageIdAt(int index) const;
    QWizardPage* pageAt(int index) const;
    boost::shared_ptr<WizardStepPage> pageEntryAt(int index) const;
    // An index past the end appends.
    void insertPage(const boost::shared_ptr<WizardStepPage>& entry, int index);
    void addPage(const boost::shared_ptr<WizardStepPage>& entry);
    void removePageAt(int index);
    // The first position of the page id, or -1.
    int indexOfPage(int id) const;

private:
    QString m_title;
    std::vector<boost::shared_ptr<WizardStepPage>> m_pages;
};

class WizardStepGroup
{
public:
    explicit WizardStepGroup(const QString& title);

    QString title() const { return m_title; }
    int stepCount() const { return int(m_steps.size()); }
    boost::shared_ptr<WizardStep> stepAt(int index) const;
    // An index past the end appends.
    void insertStep(const boost::shared_ptr<WizardStep>& step, int index);
    void addStep(const boost::shared_ptr<WizardStep>& step);
    // Out-of-range indexes are ignored.
    void removeStepAt(int index);

private:
    QString m_title;
    std::vector<boost::shared_ptr<WizardStep>> m_steps;
};

using WizardStepGroups = std::vector<boost::shared_ptr<WizardStepGroup>>;

// Inserts at an index clamped to the size of the wizard's vector of groups.
void insertStepGroup(WizardStepGroups& groups, const boost::shared_ptr<WizardStepGroup>& group, int index);

// The panel of steps. It reads the wizard's vector of groups at every
// rebuild, so steps added or removed later appear at the next rebuild.
class WizardHistoryWidget : public QScrollArea
{
public:
    WizardHistoryWidget(WizardWithHistory* wizard, WizardStepGroups* groups);
    ~WizardHistoryWidget() override;

    void rebuild();

private:
    WizardWithHistory* m_wizard;
    WizardStepGroups* m_groups;
    boost::shared_ptr<ScopedConnection> m_pageChanges;
};

// Progress of an invisible replay. Modal dialogs that pages open over the
// wizard meanwhile are made transparent.
class WizardResumeDialog : public QProgressDialog
{
public:
    WizardResumeDialog(QWidget* wizard, const QString& title, const QString& text);
    ~WizardResumeDialog() override;

    int stepsDone() const { return m_stepsDone; }
    int stepsTotal() const { return m_stepsTotal; }
    void setStepsTotal(int total) { m_stepsTotal = total; }
    // One page change more; the bar follows when a total is known.
    void advance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_wizard;
    int m_stepsDone = 0;
    int m_stepsTotal = 0;
};
