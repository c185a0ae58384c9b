// The proof settings dialog.
#include "View/ProoferPreferencesWidget.h"

#include "Models/DevicePreferencesModel.h"
#include "Models/VynConnectionModel.h"
#include "View/RotationSelectorButton_p.h"
#include "Widgets/ScopedConnection.h"
#include "View/SettingsDialogParts_p.h"
#include "Widgets/Style.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The proof server's white-printing mode of the device; 3 (no white) when
// there is no server or it does not know the device.
int whitePrintingMode(const std::string& outputDeviceName)
{
    const VynConnectionModelPtr server = VynConnectionModel::instance();
    return server ? server->whitePrintingMode(outputDeviceName) : 3;
}

} // namespace

ProoferPreferencesWidget::ProoferPreferencesWidget(const QString& title, QWidget* parent,
                                                   const boost::shared_ptr<ProoferPreferencesModel>& preferences,
                                                   const std::string& outputDeviceName)
    : QDialog(parent),
      m_preferences(preferences ? preferences : boost::shared_ptr<ProoferPreferencesModel>(new ProoferPreferencesModel))
{
    setWindowTitle(title);
    settingsdialog::prepareWindow(this);

    m_rotationSelector = new RotationSelectorButton(nullptr, *m_preferences);
    const settingsdialog::OkCancel buttons = settingsdialog::addOkCancel(
        this, [this] { accept(); }, m_connections);
    m_buttonBox = buttons.box;
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    m_whiteUnderprint = settingsdialog::newCheckBox("ADD WHITE UNDERPRINT", nullptr);
    m_preview = settingsdialog::newCheckBox("CREATE A PREVIEW ON THE PROOF SERVER", nullptr);
    m_waitRadio = settingsdialog::newRadioButton("WAIT UNTIL JOB IS PRINTED BEFORE CONTINUING (SLOWER)", nullptr);
    m_continueRadio =
        settingsdialog::newRadioButton("CONTINUE WHEN THE JOB IS PREVIEWED (NO FEEDBACK FROM PROOF SERVER)", nullptr);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* options = new QVBoxLayout(frame);
    options->setContentsMargins(30, 30, 30, 30);
    auto* rotationRow = new QHBoxLayout;
    rotationRow->addWidget(settingsdialog::newLabel("ROTATION: ", frame));
    rotationRow->addWidget(m_rotationSelector);
    rotationRow->addStretch();
    options->addLayout(rotationRow);
    options->addSpacing(8);
    options->addWidget(m_preview);
    options->addWidget(m_whiteUnderprint);
    options->addSpacing(8);
    options->addWidget(m_waitRadio);
    options->addWidget(m_continueRadio);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_buttonBox, 0, Qt::AlignRight);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_waitRadio);
    group->addButton(m_continueRadio);
    (m_preferences->resumeCondition() == 1 ? m_waitRadio : m_continueRadio)->setChecked(true);
    m_preview->setChecked(m_preferences->generatePreview());

    switch (whitePrintingMode(outputDeviceName)) {
    case 0: m_whiteUnderprint->setChecked(m_preferences->underprint()); break;
    case 1:
    case 2:
        m_whiteUnderprint->setChecked(true);
        m_whiteUnderprint->setEnabled(false);
        break;
    case 3:
        m_whiteUnderprint->setChecked(false);
        m_whiteUnderprint->setEnabled(false);
        break;
    default: m_whiteUnderprint->setChecked(false); break;
    }
}

ProoferPreferencesWidget::~ProoferPreferencesWidget() = default;

int ProoferPreferencesWidget::rotation() const { return m_rotationSelector->checkedIndex(); }

void ProoferPreferencesWidget::accept()
{
    m_preferences->assign(m_whiteUnderprint->isChecked(), m_rotationSelector->rotationToStore(), m_preview->isChecked(),
                          m_waitRadio->isChecked() ? 1 : 0, 0.0);
    QDialog::accept();
}

int showProofPreferencesDialog(QWidget* parent, const boost::shared_ptr<ProoferPreferencesModel>& preferences,
                               const std::string& outputDeviceName)
{
    auto* dialog = new ProoferPreferencesWidget(translate("PROOF SETTINGS"), parent, preferences, outputDeviceName);
    dialog->setObjectName(QStringLiteral("PROOF PREFERENCES DIALOG"));
    return dialog->exec();
}
