#include "DigitalPresses/SelectProfileNamePage.h"

#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "View/DevicePreferencesWidget.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/SimplePrintImplementation.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "View/KeywordsListEdit.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// ---- profile name

std::string proposedProfileName(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return uniqueProfileName(nameOrDefault(std::string()), false, {});
    return uniqueProfileName(
        nameOrDefault(configuration->substrateDisplayName()) + "," + inkSetName(configuration->inkSet(), 1), false, {});
}

std::set<std::string> proposedProfileKeywords(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    std::set<std::string> keywords;
    if (!configuration)
        return keywords;
    if (const auto press = configuration->press())
        keywords.insert(press->name());
    keywords.insert(configuration->inkSetName());
    keywords.insert(configuration->substrateDisplayName());
    if (!configuration->screening().empty())
        keywords.insert(configuration->screeningDisplayName());
    if (!configuration->inkType().empty())
        keywords.insert(configuration->inkTypeDisplayName());
    return keywords;
}

SelectProfileNamePage::SelectProfileNamePage(const DPCWizardDataPtr& data) : DPCWizardPage(data)
{
    setTitle(translateToQString("SELECT PROFILE NAME (TITLE)"));
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    m_proposedName = proposedProfileName(configuration);

    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    m_nameEdit = newLineEdit(QStringLiteral("PROFILE NAME"), this);
    m_nameEdit->setObjectName(QStringLiteral("ProfileNameEdit"));
    m_nameEdit->setText(QString::fromUtf8(m_proposedName.c_str()));
    m_descriptionEdit = newPlainTextEdit(QStringLiteral("DESCRIPTION EDIT"), this);
    // Tab goes on to the keywords, as in a form: a description takes no tabs.
    m_descriptionEdit->setTabChangesFocus(true);
    m_keywordsEdit = newKeywordsListEdit(QStringLiteral("KEYWORDS EDIT"), this);
    m_keywordsEdit->setKeywords(proposedProfileKeywords(configuration));
    m_addKeywords = newCheckBox(TranslatedText(std::string("ADD KEYWORDS")), this);
    m_addKeywords->setChecked(true);

    auto* form = new QFormLayout;
    QMargins margins = form->contentsMargins();
    margins.setLeft(pageHeaderSpacing());
    margins.setRight(pageHeaderSpacing());
    form->setContentsMargins(margins);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(translateToQString("PROFILE NAME:"), m_nameEdit);
    form->addRow(translateToQString("DESCRIPTION:"), m_descriptionEdit);
    form->addRow(new QLabel(this), m_addKeywords);
    form->addRow(translateToQString("KEYWORDS:"), m_keywordsEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addSpacing(12);
    layout->addLayout(form);
    layout->addStretch();
    sigfwd::connect(m_addKeywords, &QCheckBox::stateChanged, this, [this](int state) { onAddKeywordsChanged(state); });
}

SelectProfileNamePage::~SelectProfileNamePage() = default;

void SelectProfileNamePage::initializePage()
{
    // The button's name is known only once the page is in the wizard.
    m_instruction->setText(translateToQString("SELECT NAME FOR MEASURED PROFILE AND CLICK %1.")
                               .arg(wizardButtonName(wizard(), QWizard::NextButton)));
}

void SelectProfileNamePage::onAddKeywordsChanged(int state)
{
    if (state != 0) {
        m_keywordsEdit->setText(m_savedKeywordText);
        m_keywordsEdit->setEnabled(true);
    } else {
        m_savedKeywordText = m_keywordsEdit->text();
        m_keywordsEdit->clear();
        m_keywordsEdit->setEnabled(false);
    }
}

bool SelectProfileNamePage::validatePage()
{
    const std::string name = m_nameEdit->text().toStdString();
    if (checkProfileName(this, name, false, true, std::string(), QString()) != 0)
        return false;
    if (!m_data)
        return false;
    m_data->setProfileName(name, name != m_proposedName);
    std::set<std::string> keywords;
    m_keywordsEdit->keywords(keywords);
    m_data->setProfileKeywords(keywords);
    m_data->setProfileDescription(m_descriptionEdit->toPlainText().toStdString());
    return true;
}

int SelectProfileNamePage::nextId() const { return DPCPageIds::CreateStrategyPageId; }

bool SelectProfileNamePage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    if (!record)
        return false;
    std::string name = record->profileName;
    if (findProfile(name))
        name = uniqueProfileName(name, false, {});
    m_nameEdit->setText(QString::fromUtf8(name.c_str()));
    m_keywordsEdit->setKeywords(record->profileKeywords);
    m_descriptionEdit->clear();
    m_descriptionEdit->appendPlainText(QString::fromUtf8(record->profileDescription.c_str()));
    return m_data->shouldContinueResume();
}
