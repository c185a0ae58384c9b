// The input/output section of the strategy editor: the strategy's input
// and output profiles, the inks they print with, its extra output inks and
// its switched-off output channels. Shown by the header as the two end
// tiles.
#pragma once

#include "Strategies/StrategyEditorSection.h"
#include "Widgets/PixmapButton.h"

#include <boost/shared_ptr.hpp>

#include <functional>

#include <set>
#include <vector>

class ColorObjectModel;
class HyperLink;
class InkModel;
class InksListWidget;
class InksSelectorWidget;
class ProfileModel;
class ProfileSelectorWidget;
class Progress;
class QLabel;
template <class T>
class WidgetHolder;
struct ColorObjectsSelectorContext;

// The output profile's inks, the switched-off channels greyed out, with the
// link that asks for choosing the channels.
class GrayingOutInksSelectorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GrayingOutInksSelectorWidget(QWidget* parent);
    ~GrayingOutInksSelectorWidget() override;

    virtual void setTurnOffAvailable(bool available);
    virtual void setReadOnly(bool readOnly);
    void setSwitchedOffInks(const std::set<boost::shared_ptr<InkModel>>& inks);

    InksListWidget* inksList;
    HyperLink* turnOffLink;

Q_SIGNALS:
    void turnOffChannelsRequested();

private:
    void updateLinkVisibility();

    bool turnOffAvailable = false;
    bool readOnly = false;
};

// Between the two profile selectors: whether a choice in one is followed by
// the other. Toggling changes nothing in the strategy.
class SEChainButton : public PixmapButton
{
public:
    explicit SEChainButton(QWidget* parent);
    void setLinked(bool linked);
    bool isLinked() const { return linked; }
    void toggleLinked() { setLinked(!linked); }

private:
    bool linked = true;
};

class SEInputOutputSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    using Inks = std::vector<boost::shared_ptr<InkModel>>;

    explicit SEInputOutputSection(StrategyEditorWidget* editor);
    ~SEInputOutputSection() override;

    bool isInputOutput() const override;
    std::string sectionTitle() const override;
    void refresh() override;

    // Lets the user switch output channels off and on, and applies the
    // choice to the strategy on a worker thread.
    void onTurnOffChannels();
    HyperLink* turnOffLink() const;

    // A profile chosen in a selector; followed through the link by the other.
    void onInputProfileChosen();
    void onOutputProfileChosen();
    // React to the profile now shown in the selector: the questions, the
    // update and what follows from it. False only when the user declined.
    bool changeInputProfile(bool follow);
    bool changeOutputProfile(bool follow);
    // Write the profile into the strategy and update what depends on it;
    // false when the update failed.
    bool applyInputProfile(const boost::shared_ptr<ProfileModel>& profile, bool follow);
    bool applyOutputProfile(const boost::shared_ptr<ProfileModel>& profile, bool follow, bool keep);
    // How black is built and whether B2A is used follow the output profile.
    bool updateBlackGeneration();

    // The inks were added to (removed from) the extra output inks list:
    // the strategy follows, or a warning says that it could not.
    void onExtraInksAdded(const Inks& inks);
    void onExtraInksRemoved(const Inks& inks);
    // Extra output inks are exceptions that keep the ink in the output.
    // False when any ink could not be handled; the others stay changed.
    bool addExtraOutputInks(const Inks& inks);
    bool removeExtraOutputInks(const Inks& inks);
    void updateExtraInkFilter();

    // The profiles both selectors offer: complete print or proofing
    // profiles of 4 to 7 inks.
    bool isSelectableProfile(const boost::shared_ptr<ColorObjectModel>& object) const;

    ProfileSelectorWidget* inputProfileEdit() const { return m_inputProfileEdit; }
    ProfileSelectorWidget* outputProfileEdit() const { return m_outputProfileEdit; }
    GrayingOutInksSelectorWidget* outputInksSelector() const { return m_outputInksSelector; }
    InksSelectorWidget* extraInksSelector() const { return m_extraInksSelector; }
    SEChainButton* chainButton() const;

private:
    void installContextContents(bool readOnly);
    void onExtraInksChanged(const Inks& inks, bool added);
    bool measurementConditionsAccepted(const boost::shared_ptr<ProfileModel>& input,
                                       const boost::shared_ptr<ProfileModel>& output);
    int mappingIndexFor(const InkModel& ink, bool ignoreCase) const;
    void removeMappingsAndExceptions(const boost::shared_ptr<ProfileModel>& profile, bool ignoreCase);
    bool runOnStrategy(const char* text, const std::function<bool(Progress*)>& task);

    QLabel* m_inputLabel;
    ProfileSelectorWidget* m_inputProfileEdit;
    InksListWidget* m_inputInksList;
    QLabel* m_outputLabel;
    ProfileSelectorWidget* m_outputProfileEdit;
    GrayingOutInksSelectorWidget* m_outputInksSelector;
    WidgetHolder<SEChainButton>* m_chainButtonHolder;
    boost::shared_ptr<ColorObjectsSelectorContext> m_extraInksSelectorContext;
    QLabel* m_extraInksLabel;
    InksSelectorWidget* m_extraInksSelector;
};
