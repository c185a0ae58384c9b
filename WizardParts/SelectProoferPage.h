// The wizard page on which the user picks a proofer that is ready for
// printing, with warnings under the list and a check of the measurement
// condition of its profile against the spectrophotometer's on Next.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColorObjectModel;
class QCheckBox;
class QLabel;
class ScopedConnection;
class WarningWidget;

class SelectProoferPage : public WizardWithHistoryPage
{
public:
    using ProoferFilter = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;

    explicit SelectProoferPage(QWidget* parent = nullptr);
    ~SelectProoferPage() override;

    void setProoferFilter(const ProoferFilter& filter);
    void setMatchingProoferFilter(const ProoferFilter& filter);
    void setMatchingFilterText(const QString& text);
    void setInstructionText(const QString& text);
    ColorObjectListView* proofersView() const { return m_proofersView; }
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }
    QCheckBox* matchingCheckBox() const { return m_matchingCheckBox; }

    // The proofer of the first selected row, or null (which also disables
    // Next).
    boost::shared_ptr<ColorObjectModel> selectedProofer();
    bool selectProofer(const boost::shared_ptr<ColorObjectModel>& proofer, bool enableList);
    void showWarning(const QString& text, bool append);
    bool hasWarnings() const;
    void clearWarnings();
    void updateSelectionState();
    void applyProoferFilter(bool onlyMatching);

    void initializePage() override;
    bool validatePage() override;
    // The wizard sets Next from this after each page change, so the page's
    // own state of Next must be what it answers.
    bool isComplete() const override { return m_nextEnabled; }

    // 0 to 3 for the conditions M0 to M3 of the proofer's output profile,
    // -1 when it has none.
    static int prooferMeasurementCondition(const boost::shared_ptr<ColorObjectModel>& proofer);
    // The same from a condition text such as "M1".
    static int measurementConditionOfText(const char* text);

    // The page's warning lines, first to last.
    WarningWidget* warning(int index) const;

private:
    void setNextEnabled(bool enabled);

    ProoferFilter m_prooferFilter;
    ProoferFilter m_matchingFilter;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_proofersView;
    QLabel* m_instructionLabel;
    QCheckBox* m_matchingCheckBox;
    WarningWidget* m_warnings[3];
    bool m_nextEnabled = false;
    boost::shared_ptr<ScopedConnection> m_toggleConnection;
    boost::shared_ptr<ScopedConnection> m_selectionConnection;
};

// The proofer list of the page: the proofers collection with its columns.
ColorObjectListView* createProoferListView(QWidget* parent, const boost::shared_ptr<ColorObjectListQtModel>& model);
