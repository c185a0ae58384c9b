// The wizard page that shows the outcome of a relinearization: the
// substrate and every ink with dot gain, old dot gain and state, their
// curves, and the session's recommendation (or, when creating a
// linearization, its settings). From here the new linearization is saved.
#pragma once

#include "Proofers/CRRefinementViews.h"

#include <QMetaObject>

#include <boost/shared_ptr.hpp>

class CreateLinearizationSettingsWidget;
class ExtendedHeaderView;
class InkModel;
class ListQtModel;
class ListView;
class QCheckBox;
class QGroupBox;
class RelinearizationCurveDisplayWidget;
class WarningWidget;

class CRRelinResultPage : public CRWizardPage
{
public:
    explicit CRRelinResultPage(CRWizardData* data);
    ~CRRelinResultPage() override;

    void initializePage() override;
    bool validatePage() override;

    void refreshRelinearization();
    // Saves the relinearization and records it on the proofer; a failure is
    // told in a box. False also when the run ended while the proof server
    // was written to (nothing more is told then).
    bool saveLinearization();

    ListView* inkListView() const { return m_view; }
    boost::shared_ptr<ListQtModel> inkListModel() const { return m_model; }
    ExtendedHeaderView* inkListHeader() const { return m_header; }
    RelinearizationCurveDisplayWidget* curveDisplay() const { return m_display; }
    QGroupBox* recommendationBox() const { return m_recommendationBox; }
    WarningWidget* recommendation() const { return m_recommendation; }
    CreateLinearizationSettingsWidget* settingsWidget() const { return m_settings; }
    // Measured points, correction curves, old correction curves.
    QCheckBox* showBox(int kind) const { return m_boxes[kind]; }

private:
    bool createsLinearization() const;
    int inkCount() const;
    void onShowChanged(int kind);
    void onListChanged(const QModelIndex& topLeft);
    void onSelectAll(bool checked);
    void onGamutReduction();
    void onFinish();
    void dropFinishConnection();

    QMetaObject::Connection m_finishConnection;
    QMetaObject::Connection m_listConnection;
    QGroupBox* m_recommendationBox;
    WarningWidget* m_recommendation;
    RelinearizationCurveDisplayWidget* m_display;
    boost::shared_ptr<ListQtModel> m_model;
    ListView* m_view;
    ExtendedHeaderView* m_header;
    CreateLinearizationSettingsWidget* m_settings;
    QCheckBox* m_boxes[3];
};
