// The two-dimensional viewer widget: layout, the handlers of its slider,
// value field, links and toggles, and the merging of profile entries.
#include "View/TwoDViewer.h"

#include "View/WidgetFactories.h"

#include "View/TranslatedTexts.h"
#include "View/TwoDSlider.h"
#include "View/TwoDViewerScene.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/DropDownLink.h"
#include "Widgets/Labels.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/WarningWidget.h"

#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>

TwoDViewer::TwoDViewer(QWidget* parent, bool showProfileToggles, bool showOptions)
    : QWidget(parent), m_showToggles(showProfileToggles), m_profiles(boost::make_shared<ProfilesViewerList>()),
      m_inks(boost::make_shared<TwoDInkList>())
{
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_slider = new TwoDSlider(m_inks, this);
    m_slider->setObjectName(QStringLiteral("TWO D VIEWER"));
    m_slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_valueField = newLineEdit(QStringLiteral("SLIDER VALUE"), this);
    m_valueField->setMaximumWidth(25);
    m_valueField->setMinimumWidth(20);
    m_valueField->setText(QString::number(m_slider->value()));
    m_validator = new TypedNumberValidator(0, 100, 0, m_valueField);
    m_valueField->setValidator(m_validator);
    m_valueField->setAlignment(Qt::AlignRight);
    auto* valueColumn = new QVBoxLayout;
    valueColumn->setContentsMargins(0, 0, 6, 0);
    valueColumn->addWidget(m_valueField);

    m_scene = new TwoDViewerScene(this, m_profiles, m_slider->isLightnessMode() ? 0 : 3, m_slider->value(), m_inks);
    m_scene->setObjectName(translateToQString("COLOR SPACE PLANE"));

    m_view = new TwoDViewerGraphicsView(m_scene, nullptr);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->fitInView(QRectF(0, 0, 128, 128), Qt::KeepAspectRatioByExpanding);
    auto* holder = new SquareWidgetHolder(this, 8);
    holder->setWidget(m_view);

    m_dimensionLink = newHyperLink("LIGHTNESS", "mDimensionSelector", this);

    m_optionsLink = new DropDownLink(translateToQString("OPTIONS"), QStringLiteral("optionsLink"), this);
    m_optionsLink->setObjectName(QStringLiteral("OPTIONS"));
    m_labelsAction = new QAction(translateToQString("SHOW LABEL IN 2D VIEWER (ACTION)"), this);
    m_labelsAction->setCheckable(true);
    m_labelsAction->setChecked(false);
    m_axisAction = new QAction(translateToQString("SHOW COORDINATE AXIS"), this);
    m_axisAction->setCheckable(true);
    m_axisAction->setChecked(true);
    m_optionsLink->addAction(m_labelsAction);
    m_optionsLink->addAction(m_axisAction);
    if (!showOptions)
        m_optionsLink->hide();

    m_sourceToggle = new QCheckBox(translateToQString("SOURCE PROFILE"), this);
    m_destinationToggle = new QCheckBox(translateToQString("DESTINATION PROFILE"), this);
    for (QCheckBox* toggle : {m_sourceToggle, m_destinationToggle}) {
        toggle->setChecked(true);
        toggle->setContentsMargins(0, 0, 0, 0);
        if (!showProfileToggles)
            toggle->hide();
    }
    auto* planeLabel = new QLabel(translateToQString("PLANE:"), this);

    auto* toggles = new QHBoxLayout;
    toggles->setContentsMargins(0, 0, 0, 0);
    toggles->addWidget(m_sourceToggle);
    toggles->addWidget(m_destinationToggle);
    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    links->addWidget(m_optionsLink);
    links->addStretch();
    links->addWidget(planeLabel);
    links->addWidget(m_dimensionLink);
    m_layout->addLayout(toggles, 0, 0);
    m_layout->addWidget(holder, 1, 0);
    m_layout->addWidget(m_slider, 1, 1);
    m_layout->addLayout(links, 2, 0);
    m_layout->addLayout(valueColumn, 2, 1);

    m_scene->setProfilesShown(true, true, false);

    sigfwd::connect(m_sourceToggle, &QCheckBox::stateChanged, this, [this] { onProfileToggled(); });
    sigfwd::connect(m_destinationToggle, &QCheckBox::stateChanged, this, [this] { onProfileToggled(); });
    sigfwd::connect(m_dimensionLink, &QLabel::linkActivated, this, [this] { onDimensionLinkActivated(); });
    m_slider->positionChanged.connect([this] { onSliderMoved(); });
    m_scene->valueSelected.connect([this](int value) { setSliderValue(value); });
    sigfwd::connect(m_valueField, &QLineEdit::editingFinished, this, [this] { onValueEdited(); });
    sigfwd::connect(m_labelsAction, &QAction::toggled, this,
                    [this](bool checked) { m_scene->setLabelsShown(checked, true); });
    sigfwd::connect(m_axisAction, &QAction::toggled, this, [this](bool checked) { m_scene->setAxisShown(checked); });
    sigfwd::connect(this, &TwoDViewer::signalUpdateToggles, this, [this] { updateToggles(); });

    refresh();
}

TwoDViewer::~TwoDViewer()
{
    // The slider and the scene report to this viewer: silence them before
    // the children go.
    m_slider->positionChanged.disconnect_all_slots();
    m_scene->valueSelected.disconnect_all_slots();
}

void TwoDViewer::addInk(const InkModelPtr& ink, const double* lab, const double* inkValues,
                        const StrategyModelPtr& strategy)
{
    TwoDInkRepresentativePtr representative;
    if (inkValues) {
        const int count = strategy ? strategy->exceptionValueCount() : 0;
        const std::vector<double> values(inkValues, inkValues + std::max(count, 0));
        representative = lab ? boost::make_shared<TwoDInkRepresentative>(ink, lab, values, strategy)
                             : boost::make_shared<TwoDInkRepresentative>(ink, values, strategy);
    } else {
        representative = lab ? boost::make_shared<TwoDInkRepresentative>(ink, lab)
                             : boost::make_shared<TwoDInkRepresentative>(ink, strategy);
    }
    m_inks->push_back(representative);
}

void TwoDViewer::clearInks()
{
    m_inks->clear();
    refresh();
}

void TwoDViewer::appendNew(const std::vector<ProfilesViewerStruct>& entries)
{
    for (const ProfilesViewerStruct& entry : entries) {
        const bool known = std::any_of(m_profiles->begin(), m_profiles->end(),
                                       [&](const ProfilesViewerStruct& e) { return e.sameAs(entry); });
        if (!known)
            m_profiles->push_back(entry);
    }
}

void TwoDViewer::addProfiles(const std::vector<ProfilesViewerStruct>& entries)
{
    for (ProfilesViewerStruct& existing : *m_profiles) {
        auto match = std::find_if(entries.begin(), entries.end(),
                                  [&](const ProfilesViewerStruct& e) { return e.sameAs(existing); });
        if (match != entries.end()) {
            existing.sourceColor = match->sourceColor;
            existing.destinationColor = match->destinationColor;
        }
    }
    appendNew(entries);
    refresh();
    Q_EMIT signalUpdateToggles();
}

void TwoDViewer::setProfiles(const std::vector<ProfilesViewerStruct>& entries, bool refreshNow)
{
    for (auto it = m_profiles->begin(); it != m_profiles->end();) {
        auto match =
            std::find_if(entries.begin(), entries.end(), [&](const ProfilesViewerStruct& e) { return e.sameAs(*it); });
        if (match == entries.end()) {
            it = m_profiles->erase(it);
            continue;
        }
        it->sourceColor = match->sourceColor;
        it->destinationColor = match->destinationColor;
        ++it;
    }
    appendNew(entries);
    if (refreshNow)
        refresh();
    Q_EMIT signalUpdateToggles();
}

void TwoDViewer::refresh()
{
    update();
    if (m_slider->isLightnessMode())
        m_scene->setLightness(m_slider->value(), true);
    else
        m_scene->setHue(m_slider->value(), true);
}

void TwoDViewer::showColorValues(int hue, int lightness)
{
    setSliderValue(m_slider->isLightnessMode() ? lightness : hue);
}

void TwoDViewer::setSliderValue(int value)
{
    m_slider->setValue(value);
    m_valueField->setText(QString::number(value));
}

int TwoDViewer::valueFieldSizeDifference() const
{
    return m_valueField->minimumSizeHint().height() - m_valueField->width();
}

void TwoDViewer::onSliderMoved()
{
    const int v = m_slider->value();
    if (m_slider->isLightnessMode()) {
        m_scene->setLightness(v, true);
        m_validator->setRange(0, 100);
    } else {
        m_scene->setHue(v, true);
        m_validator->setRange(0, 360);
    }
    m_valueField->setText(QString::number(v));
}

void TwoDViewer::onValueEdited()
{
    // A text that is no whole number leaves the slider where it is.
    double typed = 0.0;
    if (!readNumberField(m_valueField->text(), m_valueField->locale(), typed)) {
        m_valueField->setText(QString::number(m_slider->value()));
        return;
    }
    const int v = int(typed);
    m_slider->setValue(v);
    m_valueField->setText(QString::number(v));
}

void TwoDViewer::onDimensionLinkActivated()
{
    QString word;
    if (m_slider->isLightnessMode()) {
        m_scene->setPlaneType(3, true);
        m_slider->setLightnessMode(false);
        word = translateToQString("HUE");
    } else {
        m_scene->setPlaneType(0, true);
        m_slider->setLightnessMode(true);
        word = translateToQString("LIGHTNESS");
    }
    m_dimensionLink->setText(QStringLiteral("<a href=") + QStringLiteral("mDimensionSelector")
                             + QStringLiteral(">%1</a>").arg(word));
}

void TwoDViewer::onProfileToggled()
{
    bool source, destination;
    if (m_profilesDiffer) {
        destination = m_destinationToggle->isChecked();
        source = m_profiles->size() < 2 && m_sourceToggle->isChecked();
    } else {
        source = destination = m_sourceToggle->isChecked();
    }
    m_scene->setProfilesShown(source, destination, true);
}

void TwoDViewer::updateToggles()
{
    if (!m_showToggles)
        return;
    m_profilesDiffer = false;
    const bool several = m_profiles->size() > 1;
    if (!several)
        for (const ProfilesViewerStruct& entry : *m_profiles) {
            const std::string source = entry.sourceProfile ? entry.sourceProfile->profileName() : std::string();
            const std::string destination =
                entry.destinationProfile ? entry.destinationProfile->profileName() : std::string();
            if (source != destination)
                m_profilesDiffer = true;
        }
    m_sourceToggle->setVisible(!m_profiles->empty());
    QString text;
    if (m_profilesDiffer)
        text = translateToQString("SOURCE PROFILE(LOWER CASE)");
    else if (!several)
        text = translateToQString("SOURCE AND DESTINATION PROFILE (IDENTICAL)");
    else
        text = translateToQString("DESTINATION PROFILES(LOWER CASE)");
    m_sourceToggle->setText(translateToQString("SHOW ") + text);
    m_destinationToggle->setVisible(m_profilesDiffer);
}
