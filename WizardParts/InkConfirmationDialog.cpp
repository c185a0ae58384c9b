// The confirmation of the inks found in PDF jobs.
#include "WizardParts/InkConfirmationDialog.h"

#include "WizardParts/InksListWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/WarningWidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An ink no book holds: an unregistered colour ink, or a placeholder of one
// that neither a book nor the job gives a colour for (a red cross), which
// nothing could print or refine.
bool isUnregistered(const boost::shared_ptr<ColorObjectModel>& model)
{
    const auto ink = boost::dynamic_pointer_cast<InkModel>(model);
    return ink && (ink->isInUnsaveableBook() || ink->isMissing());
}

// What the dialog shows disabled and says it will not add.
bool cannotBeAdded(const boost::shared_ptr<ColorObjectModel>& model, const InkConfirmationDialog::InkList& excludedInks)
{
    if (!model)
        return false;
    for (const auto& e : excludedInks)
        if (e && model->isSameObject(*e))
            return true;
    return isUnregistered(model);
}

} // namespace

InkConfirmationDialog::InkConfirmationDialog(QWidget* parent, const InkList& foundInks, const InkList& excludedInks,
                                             const QString& fileName)
    : QDialog(parent), m_foundInks(foundInks), m_excludedInks(excludedInks)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(translateToQString("ADD INKS FROM A PDF FILE"));
    auto* first =
        new QLabel(fileName.isEmpty() ? translateToQString("THE FOLLOWING INKS WERE FOUND IN THE JOB:")
                                      : translateToQString("THE FOLLOWING INKS WERE FOUND IN FILE '%1':").arg(fileName),
                   this);
    auto* second = new QLabel(translateToQString("PLEASE REMOVE THOSE INKS THAT YOU DO NOT WANT TO ADD."), this);
    m_inksList = new InksListWidget(this, true);
    m_inksList->setObjectName(QStringLiteral("PRINT INK BOOK INKS LIST WIDGET"));
    auto* minus = new PseudoSegmentedButton(this, Qt::AlignHCenter);
    minus->addButton(QPixmap(QStringLiteral(":/PlusMinus_MinusIcon.png")));
    m_warningWidget = new WarningWidget(this);
    m_warningWidget->setMinimumHeight(35);
    m_buttonBox = new QDialogButtonBox(this);
    m_okButton = new QPushButton(translateToQString("OK"), m_buttonBox);
    m_okButton->setObjectName(QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG"));
    m_cancelButton = new QPushButton(translateToQString("CANCEL"), m_buttonBox);
    m_cancelButton->setObjectName(QStringLiteral("CANCEL BUTTON INK FROM JOB CONFIRMATION DIALOG"));
    m_buttonBox->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first, 0, Qt::AlignLeft);
    layout->addWidget(m_inksList, 1);
    layout->addWidget(minus, 0, Qt::AlignLeft);
    layout->addWidget(second, 0, Qt::AlignLeft);
    layout->addWidget(m_warningWidget, 0, Qt::AlignLeft);
    layout->addWidget(m_buttonBox, 0, Qt::AlignRight);

    m_inksList->setInks(m_foundInks);
    const InkList excluded = m_excludedInks;
    auto filter = [excluded](const boost::shared_ptr<ColorObjectModel>& model) {
        return cannotBeAdded(model, excluded);
    };
    if (std::any_of(m_foundInks.begin(), m_foundInks.end(), filter)) {
        m_inksList->setItemFilter(filter);
        m_warningWidget->setMessage(translateToQString(
            "UNREGISTERED INKS OR INKS THAT ARE PART OF THE OUTPUT OF THE STRATEGY WILL NOT BE ADDED."));
    }

    m_removeConnection = minus->clicked.connect([this](int) { removeSelectedInks(); });
    sigfwd::connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

InkConfirmationDialog::~InkConfirmationDialog() = default;

void InkConfirmationDialog::removeSelectedInks()
{
    for (const auto& selected : m_inksList->selectedInks()) {
        const auto selectedInk = boost::dynamic_pointer_cast<InkModel>(selected);
        if (!selectedInk)
            continue;
        const std::string name = selectedInk->inkName();
        m_foundInks.erase(std::remove_if(m_foundInks.begin(), m_foundInks.end(),
                                         [&](const boost::shared_ptr<ColorObjectModel>& found) {
                                             const auto ink = boost::dynamic_pointer_cast<InkModel>(found);
                                             return ink && ink->inkName() == name;
                                         }),
                          m_foundInks.end());
    }
    m_inksList->setInks(m_foundInks);
}

InkConfirmationDialog::InkList InkConfirmationDialog::inksToAdd() const
{
    InkList inks;
    // The same test as the list's: an ink shown disabled is never added.
    for (const auto& found : m_foundInks)
        if (found && !cannotBeAdded(found, m_excludedInks))
            inks.push_back(found);
    return inks;
}
