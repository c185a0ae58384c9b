// The create-strategy dialog.
#include "Strategies/CreateStrategyDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectCompleter.h"
#include "View/ProfileSelectorWidget.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/AutoDefaultStealer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Print or proofing profiles with four to seven inks that are complete.
bool isStrategyOutputProfile(const ColorObjectModelPtr& object)
{
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(object);
    if (!profile || !object->isProfile())
        return false;
    if (!profile->isPrintProfile() && !profile->isProofProfile())
        return false;
    const int inks = profile->numInks();
    return profile->isComplete() && inks >= 4 && inks <= 7;
}

QPushButton* addButton(QDialogButtonBox* box, const char* key, QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = box->addButton(translateToQString(key), role);
    button->setObjectName(QString::fromLatin1(key));
    return button;
}

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, translateToQString("CREATE COLOR STRATEGY"), text, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace

CreateStrategyDialog::CreateStrategyDialog(const boost::shared_ptr<ProfileModel>& profile,
                                           const std::string& proposedName, int options, QWidget* parent,
                                           Qt::WindowFlags flags)
    : QDialog(parent, flags), m_profileSelector(new ProfileSelectorWidget(this, isStrategyOutputProfile)),
      m_nameEdit(new QLineEdit(this)), m_buttonBox(new QDialogButtonBox(this)),
      m_okButton(addButton(m_buttonBox, "OK", QDialogButtonBox::AcceptRole)),
      m_cancelButton(addButton(m_buttonBox, "CANCEL", QDialogButtonBox::RejectRole))
{
    setWindowTitle(translateToQString("CREATE COLOR STRATEGY"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);

    auto* nameLabel = new QLabel(translateToQString("COLOR STRATEGY NAME:"), this);
    m_nameEdit->setObjectName(QStringLiteral("COLOR STRATEGY NAME"));
    m_nameEdit->setMinimumWidth(400);
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        createColorObjectCompleter(m_nameEdit, database->strategies());

    auto* stealer = new AutoDefaultStealer(this);
    stealer->addButton(m_okButton);
    stealer->addButton(m_cancelButton);
    stealer->addWatched(m_nameEdit);

    auto* profileLabel = new QLabel(translateToQString("OUTPUT PROFILE:"), this);
    m_profileSelector->setObjectName(QStringLiteral("OUTPUT PROFILE"));
    m_profileSelector->setMinimumWidth(400);
    if (options & ShowOpenForEditing) {
        m_openForEditingBox = newCheckBox(TranslatedText(std::string("OPEN COLOR STRATEGY FOR EDITING")), this);
        m_openForEditingBox->setChecked(true);
    }
    if (!proposedName.empty())
        m_nameEdit->setText(qStringFromUtf8(uniqueStrategyName(proposedName, {})));

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setVerticalSpacing(12);
    form->addRow(nameLabel, m_nameEdit);
    form->addRow(profileLabel, m_profileSelector);
    if (m_openForEditingBox)
        form->addRow(new QLabel(this), m_openForEditingBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(24);
    layout->addWidget(m_buttonBox);

    if (profile) {
        m_profile = profile;
        m_profileSelector->setProfile(profile);
        m_profileSelector->setLocked(options & LockProfile);
        m_okButton->setEnabled(true);
    } else {
        m_okButton->setEnabled(false);
        m_profileSelector->profileSelected.connect(
            [this](const boost::shared_ptr<ProfileModel>& chosen) { onProfileChosen(chosen); });
    }
    sigfwd::connect(m_okButton, &QPushButton::clicked, this, &CreateStrategyDialog::accept);
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The selector's signal dies with the selector, a child of this dialog.
CreateStrategyDialog::~CreateStrategyDialog() = default;

std::string CreateStrategyDialog::strategyName() const { return m_nameEdit->text().toStdString(); }

bool CreateStrategyDialog::openForEditing() const { return m_openForEditingBox && m_openForEditingBox->isChecked(); }

void CreateStrategyDialog::onProfileChosen(const boost::shared_ptr<ProfileModel>& profile)
{
    m_profile = profile;
    m_okButton->setEnabled(bool(profile));
}

void CreateStrategyDialog::accept()
{
    const std::string name = strategyName();
    if (name.empty()) {
        warn(this, translateToQString("PLEASE ENTER A NAME"));
        return;
    }
    if (findStrategyByName(name)) {
        warn(this,
             translateToQString("A COLOR STRATEGY WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.")
                 .arg(qStringFromUtf8(name)));
        return;
    }
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(m_profile);
    try {
        const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
        if (!database)
            throw std::runtime_error("no colour-object database");
        database->strategies()->createStrategy(name, profile ? profile->profileName() : std::string(), std::string(),
                                               {});
    } catch (const std::exception& error) {
        warn(this, translateToQString("ERROR CREATING COLOR STRATEGY (%1)").arg(qStringFromUtf8(error.what())));
        return;
    }
    QDialog::accept();
}
