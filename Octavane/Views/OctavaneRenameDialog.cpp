#include "Octavane/Views/OctavaneRenameDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfilesModel.h"
#include "View/ColorObjectCompleter.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OctavaneRenameDialog::OctavaneRenameDialog(QWidget* parent, const std::string& currentName)
    : QDialog(parent), m_currentName(currentName),
      m_lineEdit(newLineEdit(QStringLiteral("OCTAVANE RENAME DIALOG LINE EDIT"), this))
{
    setObjectName("OctavaneRenameDialog");
    setWindowTitle(translateToQString("SELECT PROFILE NAME"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QLabel* label = newLabel(TranslatedText(std::string("PROFILE NAME:")), this);
    m_lineEdit->setText(QString::fromUtf8(currentName));
    m_lineEdit->setMinimumWidth(400);
    createColorObjectCompleter(m_lineEdit, colorObjectDatabaseModel() ? colorObjectDatabaseModel()->profiles()
                                                                      : boost::shared_ptr<ProfilesModel>());

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(translateToQString("SAVE"), QDialogButtonBox::AcceptRole)->setObjectName("SAVE");
    buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole)->setObjectName("CANCEL");

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(m_lineEdit);
    layout->addLayout(nameRow);
    layout->addWidget(new StrutWidget(this, Qt::Vertical, 20));
    layout->addStretch();
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);

    sigfwd::connect(buttons, &QDialogButtonBox::accepted, this, &OctavaneRenameDialog::accept);
    sigfwd::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

OctavaneRenameDialog::~OctavaneRenameDialog() = default;

std::string OctavaneRenameDialog::enteredName() const { return m_lineEdit->text().toStdString(); }

void OctavaneRenameDialog::accept()
{
    const std::string name = enteredName();
    if (strcmp_ci(name.c_str(), m_currentName.c_str()) == 0
        || checkProfileName(this, name, false, false, m_currentName, QString()) == 0)
        QDialog::accept();
}

std::string runRenameDialog(QWidget* parent, const std::string& currentName)
{
    OctavaneRenameDialog dialog(parent, currentName);
    if (dialog.exec() != QDialog::Accepted)
        return std::string();
    return dialog.enteredName();
}
