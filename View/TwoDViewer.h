// The two-dimensional gamut viewer: one plane of colour space at a time
// with the gamut outlines of profile entries and markers for inks, a plane
// slider with its value field, a link that switches between lightness and
// hue planes, an options menu (labels, axes) and check boxes for the
// source and destination outlines.
#pragma once

#include "View/TwoDViewerEntries.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class DropDownLink;
class HyperLink;
class QAction;
class QCheckBox;
class QGridLayout;
class TypedNumberValidator;
class QLineEdit;
class TwoDSlider;
class TwoDViewerGraphicsView;
class TwoDViewerScene;

class TwoDViewer : public QWidget
{
    Q_OBJECT

public:
    TwoDViewer(QWidget* parent, bool showProfileToggles, bool showOptions);
    ~TwoDViewer() override;

    TwoDViewerGraphicsView* graphicsView() const { return m_view; }
    TwoDViewerScene* scene() const { return m_scene; }
    TwoDSlider* slider() const { return m_slider; }

    // lab and inkValues (one per output ink of the strategy) are optional;
    // without lab the strategy's reference colour is shown. No refresh.
    void addInk(const InkModelPtr& ink, const double* lab, const double* inkValues, const StrategyModelPtr& strategy);
    void clearInks();
    // Merges: known entries take the new colours, new ones are appended.
    void addProfiles(const std::vector<ProfilesViewerStruct>& entries);
    // Replaces: known entries stay (with the new colours), others go.
    void setProfiles(const std::vector<ProfilesViewerStruct>& entries, bool refresh);
    const ProfilesViewerList& profiles() const { return *m_profiles; }
    const TwoDInkList& inks() const { return *m_inks; }

    // Rebuilds the plane at the slider's value.
    virtual void refresh();
    void showColorValues(int hue, int lightness);
    void setSliderValue(int value);
    int valueFieldSizeDifference() const;
    int contentMargin() const { return 4; }

Q_SIGNALS:
    void signalUpdateToggles();

private:
    void onSliderMoved();
    void onValueEdited();
    void onDimensionLinkActivated();
    void onProfileToggled();
    void updateToggles();
    void appendNew(const std::vector<ProfilesViewerStruct>& entries);

    QGridLayout* m_layout;
    TwoDSlider* m_slider;
    QCheckBox* m_sourceToggle;
    QCheckBox* m_destinationToggle;
    QLineEdit* m_valueField;
    TypedNumberValidator* m_validator;
    TwoDViewerScene* m_scene;
    TwoDViewerGraphicsView* m_view;
    HyperLink* m_dimensionLink;
    DropDownLink* m_optionsLink;
    QAction* m_labelsAction;
    QAction* m_axisAction;
    bool m_showToggles;
    bool m_profilesDiffer = true;
    boost::shared_ptr<ProfilesViewerList> m_profiles;
    boost::shared_ptr<TwoDInkList> m_inks;
};
