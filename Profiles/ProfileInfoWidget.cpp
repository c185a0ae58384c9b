// The profile information form: what the profile is, how it was measured,
// for which device and conditions, and whether it was edited.
#include "Profiles/ProfileInfoWidget.h"

#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "View/TranslatedTexts.h"
#include "View/ViewMetrics.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// clang-format off
const char* const kName        = "PROFILE INFO WIDGET - PROFILE NAME TEXT";
const char* const kKind        = "PROFILE INFO WIDGET - KIND TEXT";
const char* const kCreated     = "PROFILE INFO WIDGET - CREATION DATE TEXT";
const char* const kInkSet      = "PROFILE INFO WIDGET - INK SET TEXT";
const char* const kDataType    = "PROFILE INFO WIDGET - DATA TYPE TEXT";
const char* const kEdited      = "PROFILE INFO WIDGET - IS EDITED TEXT";
const char* const kShrunk      = "PROFILE INFO WIDGET - WAS SHRUNK TEXT";
const char* const kVersion     = "PROFILE INFO WIDGET - VERSION TEXT";
const char* const kSpectro     = "PROFILE INFO WIDGET - SPECTRO TEXT";
const char* const kGeometry    = "PROFILE INFO WIDGET - GEOMETRY TEXT";
const char* const kCondition   = "PROFILE INFO WIDGET - MEASUREMENT CONDITION TEXT";
const char* const kChart       = "PROFILE INFO WIDGET - CHART NAME TEXT";
const char* const kDevice      = "PROFILE INFO WIDGET - DEVICE TEXT";
const char* const kLimitOrQlf  = "PROFILE INFO WIDGET - INK LIMIT OR QLF TEXT";
const char* const kSubstrate   = "PROFILE INFO WIDGET - SUBSTRATE TEXT";
const char* const kScreening   = "PROFILE INFO WIDGET - SCREENING TEXT";
const char* const kInkType     = "PROFILE INFO WIDGET - INK TYPE";
const char* const kInkLimit    = "PROFILE INFO WIDGET - INK LIMITATION";
// clang-format on

QString orDash(const char* text) { return text && *text ? QString::fromUtf8(text) : QStringLiteral("-"); }
QString orDash(const std::string& text) { return text.empty() ? QStringLiteral("-") : QString::fromStdString(text); }
QString yesNo(bool yes) { return translateToQString(yes ? "YES" : "NO"); }

void applyLargeBoldFont(QLabel* label)
{
    QFont font = label->font();
    font.setPointSize(ViewMetrics::largeFontPointSize());
    font.setBold(true);
    label->setFont(font);
}

void setProgress(Progress* progress, double value)
{
    if (progress)
        progress->setValue(value);
}

} // namespace

ProfileInfoWidget::ProfileInfoWidget(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent) : QWidget(parent)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);

    auto* nameCaption = new QLabel(translateToQString("NAME:"), this);
    applyLargeBoldFont(nameCaption);
    QLabel* name = newLabelDefaultSize(TranslatedText(QString::fromUtf8(kName)), this);
    applyLargeBoldFont(name);
    form->addRow(nameCaption, name);
    m_values[kName] = name;
    addRow("KIND:", kKind);
    addSeparator(true);
    addRow("CREATED:", kCreated);
    addRow("INK SET:", kInkSet);
    addRow("DATA TYPE:", kDataType);
    addRow("EDITED:", kEdited);
    addRow("STANDARDIZED:", kShrunk);
    m_versionCaption = newLabelDefaultSize(TranslatedText(QStringLiteral("PROFILE INFO WIDGET - VERSION LABEL")), this);
    m_values[kVersion] = newLabelDefaultSize(TranslatedText(QString::fromUtf8(kVersion)), this);
    form->addRow(m_versionCaption, m_values[kVersion]);
    addSeparator(true);
    addRow("SPECTROPHOTOMETER:", kSpectro);
    addRow("GEOMETRY:", kGeometry);
    addRow("MEASUREMENT CONDITION:", kCondition);
    addRow("CHART NAME:", kChart);
    addSeparator(true);
    addRow("OUTPUT DEVICE:", kDevice);
    m_inkLimitOrQlfCaption =
        newLabelDefaultSize(TranslatedText(QStringLiteral("PROFILE INFO WIDGET - INK LIMIT OR QLF TITLE")), this);
    m_values[kLimitOrQlf] = newLabelDefaultSize(TranslatedText(QString::fromUtf8(kLimitOrQlf)), this);
    form->addRow(m_inkLimitOrQlfCaption, m_values[kLimitOrQlf]);
    addRow("SUBSTRATE:", kSubstrate);
    addRow("SCREENING:", kScreening);
    addRow("INK TYPE:", kInkType);
    addRow("INK LIMITATION SET:", kInkLimit);
    addSeparator(false);
    // Value labels made from their keys start empty.
    for (auto& entry : m_values)
        entry.second->clear();
    m_versionCaption->clear();
    m_inkLimitOrQlfCaption->clear();

    if (profile)
        load(profile, nullptr);
}

ProfileInfoWidget::~ProfileInfoWidget() = default;

QLabel* ProfileInfoWidget::addRow(const char* captionKey, const char* valueName)
{
    QLabel* value = newLabelDefaultSize(TranslatedText(QString::fromUtf8(valueName)), this);
    static_cast<QFormLayout*>(layout())->addRow(newLabelDefaultSize(TranslatedText(std::string(captionKey)), this),
                                                value);
    m_values[valueName] = value;
    return value;
}

void ProfileInfoWidget::addSeparator(bool secondStrut)
{
    auto* form = static_cast<QFormLayout*>(layout());
    form->addRow(new StrutWidget(this, 5, 5));
    form->addRow(new LineWidget(this, Qt::Horizontal));
    if (secondStrut)
        form->addRow(new StrutWidget(this, 5, 5));
}

QLabel* ProfileInfoWidget::valueLabel(const std::string& objectName) const
{
    if (objectName == "PROFILE INFO WIDGET - VERSION LABEL")
        return m_versionCaption;
    if (objectName == "PROFILE INFO WIDGET - INK LIMIT OR QLF TITLE")
        return m_inkLimitOrQlfCaption;
    const auto found = m_values.find(objectName);
    return found == m_values.end() ? nullptr : found->second;
}

void ProfileInfoWidget::load(const boost::shared_ptr<ProfileModel>& profile, Progress* progress)
{
    m_profile = profile;
    if (!profile)
        return;
    TProc* handle = profile->handle();
    auto set = [this](const char* name, const QString& text) { m_values[name]->setText(text); };

    setProgress(progress, 0);
    set(kName, QString::fromStdString(profile->name()));
    set(kKind, QString::fromStdString(profile->typeName()));
    set(kInkSet, QString::fromStdString(profile->inkSetDisplayName()));
    setProgress(progress, 10);
    const LocalDateTime created = profile->creationDate();
    set(kCreated, created.isZero() ? QStringLiteral("-")
                                   : formatDateTimeFields(created.year, created.month, created.day, created.hour,
                                                          created.minute, created.second, true, 1));
    setProgress(progress, 20);
    const char* spectro = handle ? TCMS_ProcGetSpectrophotometerName(handle) : nullptr;
    set(kSpectro, spectro && *spectro ? translateToQString(spectro) : QStringLiteral("-"));
    setProgress(progress, 30);
    set(kGeometry, orDash(handle ? TCMS_ProcGetGeometryName(handle) : nullptr));
    set(kCondition, orDash(handle ? TCMS_ProcGetMeasurementCondition(handle) : nullptr));
    setProgress(progress, 40);
    set(kChart, orDash(handle ? TCMS_ProcGetChartName(handle) : nullptr));
    setProgress(progress, 50);
    const char* proofer = handle ? TCMS_ProcGetProoferName(handle) : nullptr;
    QString device = orDash(proofer);
    // Shown as a profile is opened or selected: the proofers of the last
    // read, never a wait on the proof server.
    const auto& root = colorObjectDatabaseModel();
    if (proofer && *proofer && root)
        if (const ProoferModelPtr found = root->proofers()->findProoferFromLastRead(proofer))
            device = QString::fromStdString(found->name());
    set(kDevice, device);
    setProgress(progress, 60);
    set(kDataType, translateToQString(handle && TCMS_ProcIsIlluminantIndependent(handle) ? "SPECTRAL" : "XYZ"));
    setProgress(progress, 70);
    set(kSubstrate, orDash(handle ? TCMS_ProcGetSubstrate(handle) : nullptr));
    set(kScreening, orDash(profile->screening()));
    set(kInkType, orDash(profile->inkType()));
    const char* inkLimit = handle ? TCMS_ProcGetInkLimit(handle) : nullptr;
    set(kInkLimit, inkLimit ? QString::fromUtf8(inkLimit) : QStringLiteral("-"));
    setProgress(progress, 80);
    const char* qlf = handle ? TCMS_ProcGetQlfName(handle) : nullptr;
    if (qlf && *qlf) {
        m_inkLimitOrQlfCaption->setText(translateToQString("LINEARIZATION FILE:"));
        set(kLimitOrQlf, QString::fromUtf8(qlf));
    } else {
        m_inkLimitOrQlfCaption->setText(translateToQString("INK LIMITATION SET:"));
        set(kLimitOrQlf, orDash(inkLimit));
    }
    setProgress(progress, 90);
    set(kEdited, yesNo(handle && TCMS_ProcGetIsEditedProc(handle)));
    const int version = profile->versionNumberValue();
    set(kShrunk, yesNo(version >= 1));
    m_versionCaption->setVisible(version >= 1);
    m_values[kVersion]->setVisible(version >= 1);
    if (version >= 1) {
        m_versionCaption->setText(translateToQString("VERSION:"));
        set(kVersion, QStringLiteral("%1").arg(version / 10.0, 0, 'g', -1));
    }
    setProgress(progress, 100);
    // A form not laid out yet has the toolkit's first height, a few pixels:
    // as its minimum it squeezed every row over the next.
    setMinimumHeight(std::max(height(), minimumSizeHint().height()));
}

ProfileInfoDialog::ProfileInfoDialog(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    if (profile)
        setWindowTitle(QString::fromStdString(profile->name()));
    m_info = new ProfileInfoWidget(profile, this);
    m_ok = new QPushButton(translateToQString("OK"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_info);
    layout->addStretch();
    layout->addSpacing(10);
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    sigfwd::connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

ProfileInfoDialog::~ProfileInfoDialog() = default;

void showProfileInfoDialog(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent, Qt::WindowFlags flags)
{
    ProfileInfoDialog dialog(profile, parent, flags);
    dialog.exec();
}
