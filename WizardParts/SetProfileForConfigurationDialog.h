// Asks how a device configuration (a proofer or a digital press) gets its
// output profile: a new one, the unfinished one resumed, or an existing
// profile that fits the device. The device-specific decisions are hooks of
// the derived dialogs.
#pragma once

#include <QDialog>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectFilteredGroupModel;
class ColorObjectListQtModel;
class ColorObjectListView;
class ColorObjectModel;
class ColorObjectSearchModel;
class ColorObjectWithChildrenModel;
class ColumnDelegate;
class ProfileModel;
class QCheckBox;
class QPushButton;
class QRadioButton;
class SearchWidget;

class SetProfileForConfigurationDialog : public QDialog
{
public:
    using ProfileFilter = boost::function<bool(boost::shared_ptr<ColorObjectModel>)>;

    SetProfileForConfigurationDialog(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& configuration);
    ~SetProfileForConfigurationDialog() override;

    // Builds the widgets and models; once, before the dialog is shown.
    void setUp();
    void accept() override;

    QWidget* profilePanel() const { return m_profilePanel; }
    QCheckBox* matchingFilterCheckBox() const { return m_matchingFilterCheckBox; }
    ColorObjectListView* listView() const { return m_listView; }
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }
    SearchWidget* searchWidget() const { return m_searchWidget; }

protected:
    void showEvent(QShowEvent* event) override;

    virtual bool hasUnfinishedTask();
    virtual int inkSetNumber();
    virtual ProfileFilter matchFilter();
    virtual QString filterToolTip();
    virtual std::string filterTextKey();
    virtual std::vector<boost::shared_ptr<ColumnDelegate>> profileColumns();
    virtual boost::shared_ptr<ColorObjectWithChildrenModel> profileGroup();
    virtual QString questionText();
    virtual void createNewProfile();
    // True when the dialog may close.
    virtual bool useProfile(const boost::shared_ptr<ProfileModel>& profile);

    boost::shared_ptr<ColorObjectModel> configuration() const { return m_configuration; }
    bool hasUnfinishedProfile() const { return m_hasUnfinished; }
    bool discardUnfinishedProfile() const { return m_discardUnfinished; }

private:
    void onCreateNewToggled(bool checked);
    void onResumeToggled(bool checked);
    void onUseExistingToggled(bool checked);
    void onMatchingFilterChanged(int state);
    void enableProfileChoice(bool enabled);

    boost::shared_ptr<ColorObjectModel> m_configuration;
    QWidget* m_profilePanel = nullptr;
    QCheckBox* m_matchingFilterCheckBox = nullptr;
    SearchWidget* m_searchWidget = nullptr;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColorObjectSearchModel> m_searchModel;
    boost::shared_ptr<ColorObjectFilteredGroupModel> m_completeProfiles;
    boost::shared_ptr<ColorObjectFilteredGroupModel> m_matchingProfiles;
    bool m_discardUnfinished = false;
    bool m_hasUnfinished = false;
};
