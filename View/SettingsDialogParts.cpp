// The shared pieces of the print and proof settings dialogs.
#include "View/SettingsDialogParts_p.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace settingsdialog {

void prepareWindow(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags((dialog->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
}

OkCancel addOkCancel(QDialog* dialog, std::function<void()> accept,
                     std::vector<boost::shared_ptr<ScopedConnection>>& connections)
{
    OkCancel buttons;
    buttons.box = new QDialogButtonBox(dialog);
    buttons.ok = new QPushButton(translate("OK"));
    buttons.ok->setObjectName(QStringLiteral("OK"));
    buttons.cancel = new QPushButton(translate("CANCEL"));
    buttons.cancel->setObjectName(QStringLiteral("CANCEL"));
    buttons.box->addButton(buttons.ok, QDialogButtonBox::AcceptRole);
    buttons.box->addButton(buttons.cancel, QDialogButtonBox::RejectRole);
    connections.push_back(
        makeScopedQtConnection(sigfwd::connect(buttons.ok, &QAbstractButton::clicked, std::move(accept))));
    connections.push_back(makeScopedQtConnection(
        sigfwd::connect(buttons.cancel, &QAbstractButton::clicked, [dialog] { dialog->QDialog::reject(); })));
    return buttons;
}

QCheckBox* newCheckBox(const char* key, QWidget* parent)
{
    auto* box = new QCheckBox(translate(key), parent);
    box->setObjectName(QString::fromLatin1(key));
    return box;
}

QRadioButton* newRadioButton(const char* key, QWidget* parent)
{
    auto* radio = new QRadioButton(translate(key), parent);
    radio->setObjectName(QString::fromLatin1(key));
    return radio;
}

QLabel* newLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(translate(key), parent);
    label->setObjectName(QString::fromLatin1(key));
    return label;
}

} // namespace settingsdialog
