#include "Octavane/Views/OvSelectCurvesWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Octavane/TandemaWrapper.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/WarningWidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

OvSelectCurvesWidget::OvSelectCurvesWidget(QWidget* parent, int inkSet,
                                           const std::vector<boost::shared_ptr<InkModel>>& inks, int workflow,
                                           const std::string& curveSetName, bool editable)
    : QWidget(parent), m_inkSet(inkSet), m_inks(inks), m_editable(editable), m_choices(new QButtonGroup(this)),
      m_noSync(new QRadioButton(this)), m_g7(new QRadioButton(this)), m_curveSet(new QRadioButton(this)),
      m_curveSetLabel(new QLabel(translateToQString("USE DESIRED CURVES FROM SETUP IN TONALIS CURVE SET:"), this)),
      m_curveSets(new QComboBox(this)), m_warning(new WarningWidget(this))
{
    if (workflow == NoChoice)
        workflow = GeneralPreferences::instance()->octavaneWorkflow();

    m_noSync->setObjectName("NO SYNCHRONIZATION");
    m_g7->setObjectName("STANDARD G7");
    m_curveSet->setObjectName("CURVE SET");
    m_curveSets->setObjectName("CURVE SETS");
    m_warning->setObjectName("CURVES WARNING");
    m_choices->addButton(m_noSync, NoSynchronisation);
    m_choices->addButton(m_g7, StandardG7);
    m_choices->addButton(m_curveSet, WorkflowOneCurveSet);

    auto* heading = new QLabel(translateToQString("USE THESE DESIRED CURVES TO SYNCHRONIZE YOUR PROFILE TO:"), this);
    auto* noSyncLabel = new QLabel(translateToQString("DON'T SYNCHRONIZE THE PROFILE"), this);
    auto* g7Label = new QLabel(translateToQString("SYNCHRONIZE USING STANDARD G7 SETTINGS"), this);
    heading->setObjectName("CURVES HEADING");
    noSyncLabel->setObjectName("NO SYNCHRONIZATION LABEL");
    g7Label->setObjectName("STANDARD G7 LABEL");
    m_curveSetLabel->setObjectName("CURVE SET LABEL");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(heading, 0, 0, 1, 4);
    grid->addWidget(new StrutWidget(this, Qt::Horizontal, 30), 1, 0);
    grid->addWidget(m_noSync, 1, 1);
    grid->addWidget(noSyncLabel, 1, 2);
    grid->addWidget(m_g7, 2, 1);
    grid->addWidget(g7Label, 2, 2);
    grid->addWidget(m_curveSet, 3, 1);
    grid->addWidget(m_curveSetLabel, 3, 2);
    grid->addWidget(m_curveSets, 4, 2);
    grid->addWidget(m_warning, 5, 1, 1, 3, Qt::AlignTop);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);

    const std::vector<std::string> sets = listTandemaCurveSets();
    for (const std::string& name : sets)
        m_curveSets->addItem(QString::fromUtf8(name));
    if (sets.empty()) {
        m_curveSets->addItem(translateToQString("<NO CURVES AVAILABLE>"));
        m_curveSet->setEnabled(false);
        m_curveSetLabel->setEnabled(false);
        m_curveSets->setEnabled(false);
    }

    if (workflow == StandardG7) {
        m_g7->setChecked(true);
    } else if ((workflow == WorkflowOneCurveSet || workflow == OtherCurveSet) && !sets.empty()) {
        m_curveSet->setChecked(true);
        const int index =
            m_curveSets->findText(QString::fromUtf8(curveSetName), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_curveSets->setCurrentIndex(index);
    } else {
        m_noSync->setChecked(true);
    }

    if (!editable) {
        m_noSync->setEnabled(false);
        m_g7->setEnabled(false);
        m_curveSet->setEnabled(false);
        m_curveSets->setEnabled(false);
    }

    for (QRadioButton* button : {m_noSync, m_g7, m_curveSet})
        sigfwd::connect(button, &QRadioButton::toggled, this, [this] { evaluate(); });
    sigfwd::connect(m_curveSets, &QComboBox::currentIndexChanged, this, [this] { evaluate(); });
    evaluate();
}

OvSelectCurvesWidget::~OvSelectCurvesWidget() = default;

int OvSelectCurvesWidget::workflow() const
{
    if (m_noSync->isChecked())
        return NoSynchronisation;
    if (m_g7->isChecked())
        return StandardG7;
    if (!m_curveSet->isChecked())
        return NoChoice;
    const TandemaWrapperPtr set = makeTandemaWrapper(curveSetName());
    if (!set)
        return NoChoice;
    return set->isWorkflowOneSet() ? WorkflowOneCurveSet : OtherCurveSet;
}

std::string OvSelectCurvesWidget::curveSetName() const { return m_curveSets->currentText().toStdString(); }

void OvSelectCurvesWidget::setInks(int inkSet, const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    m_inkSet = inkSet;
    m_inks = inks;
    evaluate();
}

void OvSelectCurvesWidget::evaluate()
{
    m_curveSets->setEnabled(m_editable && m_curveSet->isChecked());
    if (m_noSync->isChecked()) {
        m_warning->setWarning(
            translateToQString("WITH THIS SETTING IT WILL NOT BE POSSIBLE TO SYNCHRONIZE YOUR PROFILE."));
        isValid = true;
    } else if (m_g7->isChecked()) {
        // Only the process inks have G7 aims; the others go linear.
        m_warning->setMessage(
            m_inkSet != 0 ? translateToQString("THE EXTENDED GAMUT INKS WILL BE SYNCHRONIZED USING LINEAR DELTA E.")
                          : QString());
        isValid = true;
    } else if (m_curveSet->isChecked()) {
        const TandemaWrapperPtr set = makeTandemaWrapper(curveSetName());
        if (!set) {
            m_warning->setWarning(
                translateToQString("THIS CURVESET COULD NOT BE LOADED, PLEASE SELECT A VALID CURVESET"));
            isValid = false;
        } else if (!set->hasDesiredCurves()) {
            m_warning->setWarning(translateToQString(
                "THE SELECTED CURVE SET DOES NOT CONTAIN DESIRED CURVES. PLEASE CHOOSE ANOTHER CURVE SET."));
            isValid = false;
        } else {
            const std::string mismatch = set->inkMismatchText(m_inks);
            if (mismatch.empty())
                m_warning->setMessage(QString());
            else
                m_warning->setWarning(QString::fromUtf8(mismatch));
            isValid = true;
        }
    } else {
        isValid = false;
    }
    Q_EMIT changed();
}

OvSelectCurvesDialog::OvSelectCurvesDialog(QWidget* parent, int inkSet,
                                           const std::vector<boost::shared_ptr<InkModel>>& inks, int workflow,
                                           const std::string& curveSetName, bool editable)
    : QDialog(parent), m_widget(new OvSelectCurvesWidget(this, inkSet, inks, workflow, curveSetName, editable)),
      m_buttons(new QDialogButtonBox(this))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(editable ? translateToQString("SELECT DESIRED CURVES") : translateToQString("SHOW DESIRED CURVES"));
    QPushButton* ok = m_buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OK");
    ok->setDefault(true);
    if (editable)
        m_buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole)->setObjectName("CANCEL");

    auto* layout = new QVBoxLayout(this);
    QMargins margins = layout->contentsMargins();
    margins.setRight(style()->pixelMetric(QStyle::PM_LayoutRightMargin) + 10);
    layout->setContentsMargins(margins);
    layout->addWidget(m_widget);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    sigfwd::connect(m_buttons, &QDialogButtonBox::accepted, this, &OvSelectCurvesDialog::accept);
    sigfwd::connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    sigfwd::connect(m_widget, &OvSelectCurvesWidget::changed, this, [this] { onChanged(); });
    onChanged();
}

OvSelectCurvesDialog::~OvSelectCurvesDialog() = default;

void OvSelectCurvesDialog::accept()
{
    if (m_widget->isEditable())
        QDialog::accept();
    else
        QDialog::reject();
}

void OvSelectCurvesDialog::onChanged()
{
    // The read-only form's OK only closes the dialog, so it stays enabled.
    if (QPushButton* ok = m_buttons->findChild<QPushButton*>("OK"))
        ok->setEnabled(!m_widget->isEditable() || m_widget->isValid);
}
