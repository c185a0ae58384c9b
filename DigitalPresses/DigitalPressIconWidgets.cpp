// The press cards of the digital presses' icon view.
#include "DigitalPresses/DigitalPressIconWidgets.h"

#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/UnfinishedTaskIcon.h"

#include "AppServices/SignalForwarding.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "View/DevicePreferencesWidget.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

void setForeground(QWidget* label, const QColor& colour)
{
    QPalette palette = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::WindowText, QBrush(colour));
    label->setPalette(palette);
}

void showValue(ElidingLabel* label, const QString& text, bool grey)
{
    label->setText(text);
    setForeground(label, grey ? QColor(Qt::gray) : QColor(Qt::black));
}

// A border-coloured line with three pixels of room above and below.
QWidget* separatorLine(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 3, 0, 3);
    auto* line = new LineWidget(holder, Qt::Horizontal);
    line->setColor(QColor(220, 220, 220));
    layout->addWidget(line);
    return holder;
}

} // namespace

const char* pressLargePicturePath(int vendor, int hpModel)
{
    // clang-format off
    static const char* const hpPictures[] = {
        ":/20-000-ARAD-small-schema-front-large.png",
        ":/ARAVA-30000-front-view-large.png",
        ":/Gilboa-small-schema-002-large.png",
        ":/Small-schema-Barkan-08-large.png",
        ":/ws4500_R2R_Tamo-large.png",
        ":/WS4600-large.png",
    };
    // clang-format on
    switch (vendor) {
    case 0: return ":/DigitalPressDurst-large.png";
    case 1: return ":/DigitalPressEpson-large.png";
    case 2:
        if (hpModel >= 0 && hpModel < 6)
            return hpPictures[hpModel];
        return ":/DigitalPressHP-large.png";
    default: return ":/DigitalPressHP-large.png";
    }
}

QString pressStatusLightPath(int status)
{
    switch (status) {
    case 0: return QStringLiteral(":/status-ok-large.png");
    case 1: return QStringLiteral(":/status-new-large.png");
    case 2: return QStringLiteral(":/status-nok-large.png");
    default: return QString();
    }
}

// ---------------------------------------------------------------------------

DigitalPressIconIndexWidgetDelegate::DigitalPressIconIndexWidgetDelegate(QAbstractItemView* owner)
    : IconIndexWidgetDelegate(owner)
{
    setFramed(true);
    setHoverEffect(false);
    setIndexWidgetGeometry(QSize(370, 370), false, true);
    m_unitsChanged = GeneralPreferences::unitsChanged().connect([this] { refreshCards(); });
}

DigitalPressIconIndexWidgetDelegate::~DigitalPressIconIndexWidgetDelegate() = default;

IconIndexWidget* DigitalPressIconIndexWidgetDelegate::createIndexWidget(QWidget* parentView,
                                                                        IconIndexWidgetDelegate* delegate,
                                                                        const QModelIndex&)
{
    auto* card = new DigitalPressIconIndexWidget(parentView, delegate);
    // Cards the view dropped meanwhile are forgotten here.
    std::erase_if(m_cards, [](const QPointer<IconIndexWidget>& c) { return c.isNull(); });
    m_cards.emplace_back(card);
    return card;
}

int DigitalPressIconIndexWidgetDelegate::selectionStyle(const QModelIndex&) const { return 1; }

void DigitalPressIconIndexWidgetDelegate::refreshCards()
{
    for (const QPointer<IconIndexWidget>& card : m_cards)
        if (card && card->index().isValid())
            card->updateFromIndex(card->index(), card->isSelected());
}

// ---------------------------------------------------------------------------

DigitalPressIconWidget::DigitalPressIconWidget(QWidget* parent, DigitalPressIconIndexWidget* card)
    : QWidget(parent), m_card(card), m_lightPath(QStringLiteral(":/status-ok-large.png")),
      m_button(new QPushButton(this))
{
    m_light = QPixmap(m_lightPath);
    m_button->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    sigfwd::connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_card)
            m_card->notifyDelegate(m_mode);
    });
}

DigitalPressIconWidget::~DigitalPressIconWidget() = default;

void DigitalPressIconWidget::setPress(const boost::shared_ptr<DigitalPressModel>& press)
{
    m_press = press;
    const int vendor = press ? press->vendor() : 3;
    m_picturePath = QString::fromLatin1(pressLargePicturePath(vendor, vendor == 2 ? press->hpModel() : 6));
    m_picture = QPixmap(m_picturePath);
    const DigitalPressCalibrationModelPtr current = press ? press->currentCalibration() : nullptr;
    setStatus(current ? current->profileStatus() : 2);
    updateGeometry();
}

void DigitalPressIconWidget::setStatus(int status)
{
    const QString path = pressStatusLightPath(status);
    if (!path.isEmpty()) {
        m_lightPath = path;
        m_light = QPixmap(path);
    }
    switch (status) {
    case 0:
        m_button->setText(QString());
        m_button->hide();
        break;
    case 1: {
        const DigitalPressCalibrationModelPtr current = m_press ? m_press->currentCalibration() : nullptr;
        const bool inkLimitsFirst =
            m_press && m_press->supportsInkLimitation() && current && current->inkLimitationName().empty();
        setButtonMode(inkLimitsFirst ? PressCardSetInkLimits : PressCardSetProfile);
        break;
    }
    case 2: setButtonMode(PressCardSetProfile); break;
    default: break;
    }
    update();
}

void DigitalPressIconWidget::setButtonMode(int mode)
{
    m_mode = mode;
    if (mode == PressCardSetProfile) {
        m_button->setText(translateToQString("SET PROFILE..."));
        m_button->setToolTip(translateToQString("SET PROFILE TIP"));
    } else if (mode == PressCardSetInkLimits) {
        m_button->setText(translateToQString("SET INK LIMITS..."));
        m_button->setToolTip(translateToQString("SET INK LIMITATION TIP"));
    } else {
        return;
    }
    m_button->show();
}

QSize DigitalPressIconWidget::sizeHint() const
{
    return QSize(m_picture.width() + m_light.width() / 2, m_picture.height() + m_light.height() / 2);
}

QPoint DigitalPressIconWidget::pictureOrigin(const QRect& rect) const
{
    return QPoint(int(rect.x() + (rect.width() - m_light.width() / 2.0) / 2.0 - m_picture.width() / 2.0), rect.y());
}

// The light's centre sits on the picture's bottom right corner.
QPoint DigitalPressIconWidget::lightOrigin(const QRect& rect) const
{
    const QPoint picture = pictureOrigin(rect);
    return QPoint(int(picture.x() + m_picture.width() - m_light.width() / 2.0),
                  int(rect.y() + m_picture.height() - m_light.height() / 2.0));
}

void DigitalPressIconWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.drawPixmap(pictureOrigin(area), m_picture);
    painter.drawPixmap(lightOrigin(area), m_light);
}

// ---------------------------------------------------------------------------

DigitalPressParamsWidget::DigitalPressParamsWidget(QWidget* parent, DigitalPressIconIndexWidget* card)
    : QWidget(parent), m_card(card)
{
    const QString placeholder = QStringLiteral("<placeholder>");
    const auto value = [this](const QString& text) {
        ElidingLabel* label = newElidingLabel(this, text);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    m_pressServer = value(QString());
    m_dfeServer = value(QString());
    m_pressName = value(QString());
    m_type = value(placeholder);
    m_printSettingsLink = newHyperLink("CHANGE...", "SelectPrintPreferences", this);
    m_configurationLink = newHyperLink("SELECT...", "SelectCurrentConfiguration", this);
    m_substrate = value(placeholder);
    m_printDimensions = value(placeholder);
    m_inkSet = value(placeholder);
    m_profile = value(placeholder);
    m_inkLimitation = value(placeholder);
    m_setUp = value(placeholder);
    m_lastLine = value(placeholder);
    m_screening = value(QString());
    m_inkType = value(QString());

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setHorizontalSpacing(6);
    form->setFormAlignment(Qt::Alignment(33));
    const QColor rowColour(110, 110, 110);
    const auto rowLabel = [this, &rowColour](const char* key, bool bold) {
        const QString text = key ? translateToQString(key) : QString();
        ElidingLabel* label =
            bold ? newBoldElidingLabel(this, text) : newElidingLabel(this, QStringLiteral("    ") + text);
        setForeground(label, rowColour);
        return label;
    };
    form->addRow(rowLabel("PRESS NAME:", true), m_pressName);
    form->addRow(rowLabel("PRESS SERVER NAME:", true), m_pressServer);
    form->addRow(rowLabel("DFE SERVER NAME:", true), m_dfeServer);
    form->addRow(rowLabel("TYPE:", true), m_type);
    form->addRow(separatorLine(this));
    form->addRow(rowLabel("CONFIGURATION:", true), m_configurationLink);
    form->addRow(rowLabel("SUBSTRATE:", false), m_substrate);
    form->addRow(rowLabel("PRINT DIMENSIONS:", false), m_printDimensions);
    form->addRow(rowLabel("INKSET:", false), m_inkSet);
    if (anyPressSupportsInkLimitation())
        form->addRow(rowLabel("INK LIMITATION SET:", false), m_inkLimitation);
    else
        m_inkLimitation->hide();
    form->addRow(rowLabel("PROFILE:", false), m_profile);
    form->addRow(rowLabel("LAST SET UP ON:", false), m_setUp);
    form->addRow(rowLabel("INK TYPE:", false), m_inkType);
    form->addRow(rowLabel("SCREENING:", false), m_screening);
    form->addRow(rowLabel("PRINT SETTINGS:", false), m_printSettingsLink);
    form->addRow(separatorLine(this));
    form->addRow(rowLabel(nullptr, false), m_lastLine);

    sigfwd::connect(m_configurationLink, &QLabel::linkActivated, this, [this] {
        if (m_card)
            m_card->notifyDelegate(PressCardSelectCurrentConfiguration);
    });
    sigfwd::connect(m_printSettingsLink, &QLabel::linkActivated, this, [this] { editPrintSettings(); });
}

DigitalPressParamsWidget::~DigitalPressParamsWidget() = default;

void DigitalPressParamsWidget::editPrintSettings()
{
    const DigitalPressCalibrationModelPtr current = m_press ? m_press->currentCalibration() : nullptr;
    if (!current)
        return;
    // An unset record: the dialog starts from the configuration's own
    // settings and stores what the user accepts with the configuration.
    showDevicePreferencesDialog(false, current, this, makeDefaultPrintingPreferences(), true, true, false, 0);
}

void DigitalPressParamsWidget::setPress(const boost::shared_ptr<DigitalPressModel>& press)
{
    m_press = press;
    if (!press)
        return;
    const std::string server = press->pressServerName();
    showValue(m_pressServer, server.empty() ? translateToQString("<NOT AVAILABLE>") : fromUtf8(server), server.empty());
    m_dfeServer->setText(fromUtf8(press->dfeServerName()));
    m_pressName->setText(fromUtf8(press->pressName()));
    m_type->setText(fromUtf8(press->pressType()));
    const DigitalPressCalibrationModelPtr current = press->currentCalibration();
    if (!current) {
        for (ElidingLabel* label : {m_substrate, m_printDimensions, m_inkSet, m_screening, m_inkType, m_setUp,
                                    m_profile, m_inkLimitation, m_lastLine})
            label->setText(QString());
        return;
    }
    m_substrate->setText(fromUtf8(current->substrateDisplayName()));
    m_printDimensions->setText(formatPrintDimensions(current->printDimensions()));
    m_inkSet->setText(fromUtf8(current->inkSetName()));
    m_screening->setText(fromUtf8(current->screeningDisplayName()));
    m_inkType->setText(fromUtf8(current->inkTypeDisplayName()));
    m_setUp->setText(configurationSetUpText(current));
    if (const ProfileModelPtr profile = current->profile()) {
        showValue(m_profile, fromUtf8(profile->name()), false);
        m_lastLine->setText(lastProfileUpdateText(current));
    } else {
        showValue(m_profile, translateToQString("<NONE>"), true);
        m_lastLine->setText(QString());
    }
    const std::string limitation = current->inkLimitationName();
    if (!limitation.empty())
        showValue(m_inkLimitation, fromUtf8(limitation), false);
    else
        showValue(m_inkLimitation, translateToQString(press->supportsInkLimitation() ? "<NONE>" : "<NOT APPLICABLE>"),
                  true);
}

// ---------------------------------------------------------------------------

DigitalPressUnfinishedTasksWidget::DigitalPressUnfinishedTasksWidget(QWidget* parent)
    : QWidget(parent), m_icon(new DigitalPressUnfinishedTaskIconWidget(this, true)), m_text(new QLabel(this))
{
    m_text->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
}

DigitalPressUnfinishedTasksWidget::~DigitalPressUnfinishedTasksWidget() = default;

void DigitalPressUnfinishedTasksWidget::setPress(const boost::shared_ptr<DigitalPressModel>& press)
{
    const DigitalPressCalibrationModelPtr current = press ? press->currentCalibration() : nullptr;
    if (press)
        m_icon->setConfiguration(current);
    IncompleteWorkModel* store = incompleteWorkModel();
    boost::shared_ptr<IncompleteWorkRecord> record;
    if (store && current) {
        record = store->findRefineSpotColorsRecord(current);
        if (!record)
            record = store->findIncompleteProfileRecord(current);
    }
    m_text->setText(record ? fromUtf8(record->title()) : QString());
}

// ---------------------------------------------------------------------------

DigitalPressIconIndexWidget::DigitalPressIconIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate)
    : IconIndexWidget(parent, delegate), m_icon(new DigitalPressIconWidget(this, this)),
      m_params(new DigitalPressParamsWidget(this, this)), m_tasks(new DigitalPressUnfinishedTasksWidget(this))
{
    m_params->setMinimumWidth(m_icon->sizeHint().width() - 40);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(m_icon);
    layout->addWidget(m_params, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(m_tasks, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

DigitalPressIconIndexWidget::~DigitalPressIconIndexWidget() = default;

void DigitalPressIconIndexWidget::updateFromIndex(const QModelIndex& index, bool)
{
    const auto object = colorObjectFromIndex(index);
    if (!object || !object->isDigitalPress())
        return;
    const auto press = boost::dynamic_pointer_cast<DigitalPressModel>(object);
    m_icon->setPress(press);
    m_params->setPress(press);
    m_tasks->setPress(press);
}

void DigitalPressIconIndexWidget::notifyDelegate(int code) { triggerAction(code); }
