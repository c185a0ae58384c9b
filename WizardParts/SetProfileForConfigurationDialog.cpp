// The set-profile dialog: the three choices, the candidate list with its
// matching filter, and the decision on CONTINUE.
#include "WizardParts/SetProfileForConfigurationDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ProfileLists.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/SearchWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <exception>

SetProfileForConfigurationDialog::SetProfileForConfigurationDialog(
    QWidget* parent, const boost::shared_ptr<ColorObjectModel>& configuration)
    : QDialog(parent, Qt::Sheet), m_configuration(configuration)
{
    setWindowTitle(translateToQString("SET PROFILE"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint);
    setObjectName("SET PROFILE");
}

SetProfileForConfigurationDialog::~SetProfileForConfigurationDialog()
{
    m_matchingProfiles.reset();
    m_completeProfiles.reset();
    m_searchModel.reset();
    m_listModel.reset();
    m_configuration.reset();
}

bool SetProfileForConfigurationDialog::hasUnfinishedTask() { return false; }
int SetProfileForConfigurationDialog::inkSetNumber() { return 0; }
SetProfileForConfigurationDialog::ProfileFilter SetProfileForConfigurationDialog::matchFilter() { return {}; }
QString SetProfileForConfigurationDialog::filterToolTip() { return QString(); }
std::string SetProfileForConfigurationDialog::filterTextKey() { return std::string(); }
std::vector<boost::shared_ptr<ColumnDelegate>> SetProfileForConfigurationDialog::profileColumns()
{
    return createProfileColumnDelegates({});
}
boost::shared_ptr<ColorObjectWithChildrenModel> SetProfileForConfigurationDialog::profileGroup()
{
    return makeProfilesWithInkSetGroup(inkSetNumber());
}
QString SetProfileForConfigurationDialog::questionText()
{
    return translateToQString("HOW DO YOU WANT TO SET THE PROFILE FOR THIS DEVICE?");
}
void SetProfileForConfigurationDialog::createNewProfile() {}
bool SetProfileForConfigurationDialog::useProfile(const boost::shared_ptr<ProfileModel>&) { return true; }

void SetProfileForConfigurationDialog::setUp()
{
    auto* question = new QLabel(questionText(), this);
    question->setWordWrap(true);
    if (hasUnfinishedTask()) {
        m_hasUnfinished = true;
        m_discardUnfinished = false;
    }
    QRadioButton* createNew =
        newRadioButton(TranslatedText(std::string(m_hasUnfinished ? "DELETE UNFINISHED PROFILE AND CREATE A NEW PROFILE"
                                                                  : "CREATE NEW PROFILE")),
                       this);
    QRadioButton* useExisting = newRadioButton(TranslatedText(std::string("USE EXISTING PROFILE")), this);
    QRadioButton* resume =
        m_hasUnfinished ? newRadioButton(TranslatedText(std::string("RESUME UNFINISHED PROFILE")), this) : nullptr;
    auto* choices = new QVBoxLayout;
    if (resume)
        choices->addWidget(resume);
    choices->addWidget(createNew);
    choices->addWidget(useExisting);
    auto* separator = new LineWidget(this, Qt::Horizontal);

    m_profilePanel = new QWidget(this);
    auto* listLabel = new QLabel(translateToQString("SELECT A PROFILE:"), m_profilePanel);
    m_searchWidget = newSearchWidget("PROFILE SEARCH WIDGET", m_profilePanel);
    auto* labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->addWidget(listLabel);
    labelRow->addStretch();
    labelRow->addWidget(m_searchWidget);

    const auto columns = profileColumns();
    m_listView = new ColorObjectListView(m_profilePanel);
    m_listView->setSortIndicatorMode(2);
    m_listView->setFrameStyle(QFrame::Box);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setObjectName("SET PROFILE DIALOG LIST VIEW");
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sigfwd::connect(m_listView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { accept(); });
    m_listModel = boost::make_shared<ColorObjectListQtModel>(0);
    m_listModel->setColumns(columns);
    m_listView->setListModel(m_listModel);
    m_listView->fitWidthToColumns(0);
    auto* panelLayout = new QVBoxLayout(m_profilePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(labelRow);
    panelLayout->addWidget(m_listView);

    m_searchModel = boost::make_shared<ColorObjectSearchModel>();
    m_listView->setFilter(m_searchModel);
    m_searchWidget->setSearchModel(m_searchModel);

    m_completeProfiles = boost::make_shared<ColorObjectFilteredGroupModel>(profileGroup(), std::string());
    m_completeProfiles->setFilter(&completeProfileFilter);
    m_matchingProfiles = boost::make_shared<ColorObjectFilteredGroupModel>(m_completeProfiles, std::string());
    const ProfileFilter matching = matchFilter();
    // A hook that names no filter keeps every complete profile rather than
    // failing on each one.
    if (matching)
        m_matchingProfiles->setFilter(matching);
    m_listModel->setParentModel(m_matchingProfiles);

    m_matchingFilterCheckBox = newCheckBox(TranslatedText(filterTextKey()), nullptr);
    m_matchingFilterCheckBox->setToolTip(filterToolTip());
    m_matchingFilterCheckBox->setCheckState(Qt::Checked);
    QPushButton* continueButton = newPushButton(TranslatedText(std::string("CONTINUE")), this);
    QPushButton* cancelButton = newPushButton(TranslatedText(std::string("CANCEL")), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_matchingFilterCheckBox);
    buttonRow->addStretch();
    buttonRow->addWidget(cancelButton);
    buttonRow->addWidget(continueButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(question);
    layout->addLayout(choices);
    layout->addWidget(separator);
    layout->addWidget(m_profilePanel);
    layout->addLayout(buttonRow);

    if (resume)
        sigfwd::connect(resume, &QRadioButton::toggled, this, [this](bool checked) { onResumeToggled(checked); });
    sigfwd::connect(m_matchingFilterCheckBox, &QCheckBox::stateChanged, this,
                    [this](int state) { onMatchingFilterChanged(state); });
    sigfwd::connect(createNew, &QRadioButton::toggled, this, [this](bool checked) { onCreateNewToggled(checked); });
    sigfwd::connect(useExisting, &QRadioButton::toggled, this, [this](bool checked) { onUseExistingToggled(checked); });
    sigfwd::connect(continueButton, &QPushButton::clicked, this, [this] { accept(); });
    sigfwd::connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    if (resume) {
        resume->setChecked(true);
        m_discardUnfinished = false;
    } else {
        createNew->setChecked(true);
    }
    enableProfileChoice(false);
}

void SetProfileForConfigurationDialog::enableProfileChoice(bool enabled)
{
    m_profilePanel->setEnabled(enabled);
    m_matchingFilterCheckBox->setEnabled(enabled);
}

void SetProfileForConfigurationDialog::onCreateNewToggled(bool checked)
{
    if (checked)
        enableProfileChoice(false);
}

void SetProfileForConfigurationDialog::onResumeToggled(bool checked)
{
    m_discardUnfinished = !checked;
    if (checked)
        enableProfileChoice(false);
}

void SetProfileForConfigurationDialog::onUseExistingToggled(bool checked)
{
    if (checked)
        enableProfileChoice(true);
}

void SetProfileForConfigurationDialog::onMatchingFilterChanged(int state)
{
    m_listModel->setParentModel(state == 0 ? m_completeProfiles : m_matchingProfiles);
    m_listView->update();
}

void SetProfileForConfigurationDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_listView)
        m_listView->setFocus(Qt::OtherFocusReason);
}

void SetProfileForConfigurationDialog::accept()
{
    // What runs from here may run a wizard of its own, whose event loop can
    // close and delete this dialog (its window closed under it): it is not
    // touched again once it is gone.
    const QPointer<SetProfileForConfigurationDialog> self(this);
    if (!m_profilePanel || !m_profilePanel->isEnabled()) {
        createNewProfile();
        if (self)
            QDialog::accept();
        return;
    }
    const QItemSelectionModel* selection = m_listView->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedRows(0) : QModelIndexList();
    if (rows.size() != 1) {
        QDialog::accept();
        return;
    }
    const ColorObjectItemPtr item = colorObjectItemFromIndex(rows.front());
    const auto profile =
        boost::dynamic_pointer_cast<ProfileModel>(item ? item->colorObject() : boost::shared_ptr<ColorObjectModel>());
    try {
        if (!useProfile(profile) || !self)
            return;
    } catch (const std::exception& e) {
        QMessageBox box(QMessageBox::Warning, QString(),
                        translateToQString("ERROR ASSIGNING PROFILE '%1' TO CONFIGURATION '%2' (%3)")
                            .arg(QString::fromUtf8(profile ? profile->name().c_str() : ""),
                                 QString::fromUtf8(m_configuration ? m_configuration->name().c_str() : ""),
                                 QString::fromUtf8(e.what())),
                        QMessageBox::NoButton);
        box.exec();
    }
    if (self)
        QDialog::accept();
}
