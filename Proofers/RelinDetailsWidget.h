// The relinearization results page of the recalibration report: the
// substrate and the inks of the output profile with dot gain, old dot gain
// and status, their curves and the recommendation. Filled once from the
// recalibration; only the ink selection and the three switches change it.
#pragma once

#include <QMetaObject>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <string>

class ExtendedHeaderView;
class InkLinearizationDataItem;
class ListQtModel;
class ListView;
class ProfileModel;
class QCheckBox;
class QGroupBox;
class RecalibrationResults;
class RelinearizationCurveDisplayWidget;
class TCgats;
class WarningWidget;

class RelinDetailsWidget : public QWidget
{
public:
    RelinDetailsWidget(QWidget* parent, const boost::shared_ptr<RecalibrationResults>& recalibration,
                       const boost::shared_ptr<ProfileModel>& outputProfile);
    ~RelinDetailsWidget() override;

    static std::string stateText(int state);

    ListView* inkListView() const { return m_view; }
    boost::shared_ptr<ListQtModel> inkListModel() const { return m_model; }
    ExtendedHeaderView* inkListHeader() const { return m_header; }
    RelinearizationCurveDisplayWidget* curveDisplay() const { return m_display; }
    WarningWidget* recommendation() const { return m_recommendation; }
    // Measured points, correction curves, old correction curves.
    QCheckBox* showBox(int kind) const { return m_boxes[kind]; }

private:
    void fill();
    void showCurves(int kind);
    void inkDataChanged(const QModelIndex& topLeft);

    QMetaObject::Connection m_listConnection;
    QGroupBox* m_recommendationBox;
    WarningWidget* m_recommendation;
    RelinearizationCurveDisplayWidget* m_display;
    boost::shared_ptr<ListQtModel> m_model;
    ListView* m_view;
    ExtendedHeaderView* m_header;
    QCheckBox* m_boxes[3];
    boost::shared_ptr<RecalibrationResults> m_recalibration;
    boost::shared_ptr<ProfileModel> m_profile;
};
