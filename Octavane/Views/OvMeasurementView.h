// The view of the measurement data sets of one section, patch by patch: the
// section's data order ("SECTION") or the chart's pages ("LAYOUT"), one data
// set or two compared, delta-E statistics and highlights in a details
// panel the owner places, zoom steps and scroll positions kept per profile,
// the tone curve of one ink, and the repair and export requests its owner
// carries out.
#pragma once

#include "AppServices/Signals.h"

#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ChartViewDetailsWidget;
class CurveDisplayWidget;
class CurvePointsWidget;
class InkModel;
class OvWizardData;
class OvnSectionStruct;
class ProfileModel;
class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QToolButton;
class ScopedConnection;

namespace Measure {
class Model;
class View;
} // namespace Measure

class OvMeasurementView : public QWidget
{
public:
    // The nine zoom steps (0.3333 and 0.6667 as written, not thirds).
    static const std::vector<double>& zoomSteps();

    OvMeasurementView(const boost::shared_ptr<OvWizardData>& data, const boost::shared_ptr<OvnSectionStruct>& section,
                      QWidget* parent, bool beforeAndAfter);
    ~OvMeasurementView() override;

    // Data set id, device values in percent, compared id (-1 none).
    boost::signals2::signal<void(int, std::vector<double>, int)> repairRequested;
    // Id registered for the SHOW text (0 for "BEFORE AND AFTER") and the text.
    boost::signals2::signal<void(int, std::string)> shownDataSetChanged;
    boost::signals2::signal<void()> exportRequested;

    // Forgets every data set and makes the two display models of the main
    // profile; false when either cannot be made.
    bool loadDataSet(const boost::shared_ptr<ProfileModel>& profile, const std::string& layoutName,
                     const boost::shared_ptr<OvnSectionStruct>& section);
    // Registers a data set (ids 0, 1, ... in the order of adding) on the
    // LAYOUT side (layout true) or the SECTION side.
    void addDataSet(const std::string& profileName, int id, const std::string& name, bool layout);
    bool setLayoutName(const std::string& layoutName);
    // False, with nothing changed, for an id that is not registered.
    bool showDataSets(int shown, int compared);
    bool showDataSetPair(const std::pair<int, int>& pair) { return showDataSets(pair.first, pair.second); }
    std::pair<int, int> shownDataSets() const { return {m_shownId, m_comparedId}; }
    void setTitles(const QString& first, const QString& second);
    void setRepairEnabled(bool enabled);
    void setExportEnabled(bool enabled);
    void setRepairWhileComparing(bool on) { m_repairWhileComparing = on; }
    int viewType() const;
    bool setViewType(int index);
    void setShowSelectorEnabled(bool enabled);
    int beforeAndAfterIndex() const;
    bool setBeforeAndAfterIndex(int index);
    int highlightIndex() const;
    bool setHighlightIndex(int index);
    void restoreSavedControls();
    ChartViewDetailsWidget* detailsWidget() const { return m_details; }
    Measure::View* measureView() const { return m_view; }

    // Zoom steps and the scroll memory of the work data.
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void restoreZoom();

    // Statistics, highlights and patch details.
    void computeStatistics();
    void applyHighlight(int index);
    void showSampleDetails(unsigned int sample);
    // The sets of the last statistics run by HIGHLIGHT index.
    const std::map<int, std::set<unsigned>>& highlightSets() const { return m_highlightSets; }
    // The seven figures of the last run (average, maximum, best 90 %,
    // primaries delta E and delta H, grey, substrate); empty while nothing
    // is compared.
    const std::vector<double>& statistics() const { return m_statistics; }
    void onRepairClicked();

private:
    struct Keys
    {
        std::string shown;
        std::string compared;
    };
    Keys measurementKeys(bool apply);
    std::string prefix() const;
    boost::shared_ptr<Measure::Model> shownModel() const;
    void setSection(const boost::shared_ptr<OvnSectionStruct>& section);
    void reset();
    void fillCompareSelector();
    void updateDetailsTitles();
    void updateRepairControls(const Keys& keys);
    void fillLayoutModel(int id);
    int idOfName(const std::string& name) const;
    int comparedIdOfSelector() const;
    void showPageControls(bool show);
    void onViewTypeChanged(int index);
    void onPageChanged(int value);
    void onShowChanged(int index);
    void onCompareChanged(int index);
    void onCompareToggled(int state);
    void onHighlightChanged(int index);
    void onDifferenceFunctionChanged(int formula);
    void onContextMenuRequested();
    void updateCurves();
    void onScrolled(bool horizontal);
    void connectScrollBar(bool horizontal);
    double deltaE(const double* first, const double* second) const;

    boost::shared_ptr<OvWizardData> m_data;
    boost::shared_ptr<OvnSectionStruct> m_section;
    boost::shared_ptr<Measure::Model> m_sectionModel;
    boost::shared_ptr<Measure::Model> m_layoutModel;
    boost::shared_ptr<ProfileModel> m_profile;
    std::string m_profileName;
    std::string m_layoutName;
    std::string m_sectionPrefix = "profile_";
    std::string m_layoutPrefix = "layout_";
    std::map<std::string, int> m_idsByName;
    std::map<int, std::string> m_profilesById;
    int m_shownId = 0;
    int m_comparedId = -1;
    unsigned int m_currentSample = 1;
    QString m_firstTitle;
    QString m_secondTitle;
    std::vector<std::string> m_inkAbbreviations;
    std::vector<boost::shared_ptr<InkModel>> m_inkModels;
    std::map<int, std::set<unsigned>> m_highlightSets;
    std::vector<double> m_statistics;
    bool m_repairAllowed = true;
    bool m_exportAllowed = false;
    bool m_repairWhileComparing = false;
    bool m_beforeAndAfter;
    bool m_refilling = false;
    bool m_followingShow = false;
    int m_savedHighlight = 0;
    bool m_savedCompareChecked = false;
    bool m_horizontalReleased = false;
    bool m_verticalReleased = false;

    QTabWidget* m_tabs;
    Measure::View* m_view;
    QToolButton* m_zoomIn;
    QToolButton* m_zoomOut;
    QToolButton* m_zoomReset;
    CurveDisplayWidget* m_curveDisplay;
    CurvePointsWidget* m_curvePoints;
    QComboBox* m_inkSelector;
    QAction* m_repairAction;
    QAction* m_exportAction;
    QPushButton* m_repairButton;
    QComboBox* m_viewSelector;
    QComboBox* m_showSelector;
    QLabel* m_showLabel;
    QLabel* m_pageLabel;
    QSpinBox* m_pageBox;
    QComboBox* m_highlightSelector;
    QComboBox* m_compareSelector;
    QCheckBox* m_compareCheck;
    QHBoxLayout* m_topRow;
    ChartViewDetailsWidget* m_details;

    boost::shared_ptr<ScopedConnection> m_showConnection;
    boost::shared_ptr<ScopedConnection> m_compareConnection;
    boost::shared_ptr<ScopedConnection> m_inkConnection;
    boost::shared_ptr<ScopedConnection> m_horizontalConnection;
    boost::shared_ptr<ScopedConnection> m_verticalConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};
