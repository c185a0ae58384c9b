#include "View/GamutCheckStrategiesActionButton.h"

#include "View/TranslatedTexts.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "Models/StrategyModel.h"
#include "Widgets/PopupMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// clang-format off
namespace {
const struct ButtonText {
    const char* pixmap;
    const char* objectName;
    const char* toolTipKey;
    bool translated;
} kButtons[] = {
    {":/PlusMinus_PlusIcon.png",      "MAPPING ACTION BUTTON: PLUS INK BUTTON", "ADD STRATEGY",    true},
    {":/PlusMinus_MinusIcon.png",     "MAPPING ACTION BUTTON: MINUS BUTTON",    "DELETE STRATEGY", true},
    {":/ActionWithDropDownIcon.png",  "IMPORTING INKS FROM A JOB",              "ACTIONS",         false},
};
} // namespace
// clang-format on

GamutCheckStrategiesActionButton::GamutCheckStrategiesActionButton(QWidget* parent)
    : PseudoSegmentedButton(parent, Qt::AlignHCenter), m_menu(new PopupMenu(this)),
      m_addByDestinationProfile(
          new QAction(translateToQString("ADD ALL STRATEGIES THAT HAVE A CERTAIN DESTINATION PROFILE..."), this)),
      m_clear(new QAction(translateToQString("CLEAR ALL STRATEGIES IN THE LIST"), this))
{
    setButtonWidth(32);
    for (const ButtonText& b : kButtons)
        addButton(QPixmap(QString::fromLatin1(b.pixmap)));
    for (int i = 0; i < 3; ++i) {
        const ButtonText& b = kButtons[i];
        buttonAt(i)->setObjectName(QString::fromLatin1(b.objectName));
        setButtonToolTip(i, b.translated ? translateToQString(b.toolTipKey) : QString::fromLatin1(b.toolTipKey));
    }
    setButtonEnabled(1, true);

    m_clickedConnection = clicked.connect([this](int index) { onButtonClicked(index); });
    sigfwd::connect(m_addByDestinationProfile, &QAction::triggered, this,
                    [this] { addByDestinationProfileRequested(); });
    sigfwd::connect(m_clear, &QAction::triggered, this, [this] { clearRequested(); });
}

GamutCheckStrategiesActionButton::~GamutCheckStrategiesActionButton() = default;

void GamutCheckStrategiesActionButton::onButtonClicked(int index)
{
    switch (index) {
    case 0: addRequested(); break;
    case 1: removeRequested(); break;
    case 2: showActionsMenu(); break;
    default: break;
    }
}

void GamutCheckStrategiesActionButton::showActionsMenu()
{
    m_menu->clear();
    m_menu->addAction(m_addByDestinationProfile);
    m_menu->addAction(m_clear);
    const QRect button = buttonGeometry(2);
    m_menu->exec(mapToGlobal(button.bottomLeft() + QPoint(1, 1)));
}

GCStrategiesConfirmationDialog::GCStrategiesConfirmationDialog(QWidget* parent,
                                                               const std::vector<StrategyModelPtr>& strategies)
    : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = new QPushButton(translateToQString("OK"));
    ok->setObjectName(QStringLiteral("GC CONFIRMATION OK BUTTON"));
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    auto* cancel = new QPushButton(translateToQString("CANCEL"));
    cancel->setObjectName(QStringLiteral("GC CONFIRMATION CANCEL BUTTON"));
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    auto* list = new QWidget(this);
    list->setStyleSheet(QStringLiteral("background-color:white;"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(16, 16, 16, 16);
    for (const StrategyModelPtr& strategy : strategies) {
        if (!strategy)
            continue;
        listLayout->addWidget(new QLabel(
            QStringLiteral("%1 (%2)").arg(QString::fromStdString(strategy->name()),
                                          QString::fromStdString(inkSetName(strategy->strategyInkSetNumber(), 1)))));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new QLabel(translateToQString("DO YOU WANT TO ADD THE FOLLOWING STRATEGIES TO GAMUT CHECK?")));
    layout->addWidget(list);
    layout->addStretch();
    layout->addWidget(buttons);

    sigfwd::connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    sigfwd::connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

GCStrategiesConfirmationDialog::~GCStrategiesConfirmationDialog() = default;
