// Saving a profile's press curves as a press-curve set: the channel list,
// the name checks and the hand-over to the press-curve set.
#include "Octavane/Views/OvSaveCurvesDialog.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextUtilities.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/PressCurveFitting.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/InkColumnDelegates.h"
#include "View/TranslatedTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <utility>
#include <vector>

namespace {

std::function<void(int)>& pauseFunction()
{
    static std::function<void(int)> pause;
    return pause;
}

// One ink channel of the profile: the CMYK section's four inks, then the
// extra ink of every other section, in the work data's section order.
struct Channel
{
    OvnSectionPtr section;
    boost::shared_ptr<InkModel> ink;
    TCMS::InkSetInk channel;
};

std::vector<Channel> channelsOf(const OvWizardData& workData)
{
    std::vector<Channel> channels;
    for (const OvnSectionPtr& section : workData.sections()) {
        if (section->kind == SectionCMYK) {
            const OvInkList inks = workData.sectionInks(section);
            for (std::size_t i = 0; i < inks.size() && i < section->channels.size(); ++i)
                channels.push_back({section, inks[i], section->channels[i]});
        } else {
            channels.push_back({section, section->extraInk, sectionExtraChannel(section)});
        }
    }
    return channels;
}

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, translateToQString("MESSAGE"), text, QMessageBox::Ok);
}

} // namespace

OvSaveCurvesDialog::OvSaveCurvesDialog(QWidget* parent, const boost::shared_ptr<ProfileModel>& profile,
                                       const boost::shared_ptr<OvWizardData>& workData)
    : QDialog(parent), m_workData(workData), m_list(new ColorObjectListView(this)),
      m_listModel(boost::make_shared<ColorObjectListQtModel>()), m_nameEdit(new QLineEdit(this)),
      m_advancedBox(new QCheckBox(translateToQString("SAVE AS ADVANCED TANDEMA CURVE SET"), this)),
      m_buttons(new QDialogButtonBox(this))
{
    setWindowTitle(translateToQString("SAVE TANDEMA CURVE SET"));
    auto* explanation = new QLabel(
        translateToQString(
            "PLEASE SPECIFY A NAME FOR THE NEW TANDEMA CURVE SET. THESE CURVES ARE SPECIFIC TO THE PROFILE THAT WAS "
            "CREATED."),
        this);
    explanation->setWordWrap(true);

    m_list->setFrameStyle(QFrame::Box);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->setListModel(m_listModel);
    auto inkColumn = createColorObjectNameColumnDelegate();
    inkColumn->setTitle(translateToQString("INK"));
    inkColumn->setWidth(180);
    auto bookColumn = makeInkBookNameColumnDelegate();
    bookColumn->setTitle(translateToQString("INK BOOK"));
    bookColumn->setWidth(180);
    auto desiredColumn = boost::make_shared<OctavaneDesiredCurveColumnDelegate>();
    desiredColumn->setWidth(120);
    auto pressColumn = boost::make_shared<OctavanePressCurveColumnDelegate>();
    pressColumn->setWidth(120);
    m_listModel->setColumns({inkColumn, bookColumn, desiredColumn, pressColumn});

    m_nameEdit->setObjectName("CURVE SET NAME");
    m_advancedBox->setObjectName("SAVE AS ADVANCED TANDEMA CURVE SET");
    m_advancedBox->setChecked(true);
    auto* info = new QLabel(this);
    info->setObjectName("ADVANCED INFO");
    info->setPixmap(QPixmap(":/InfoIcon.png"));
    info->setToolTip(
        translateToQString("ADVANCED TANDEMA CURVES CAN ONLY BE USED IN MORE RECENT VERSIONS OF VANTREL SOFTWARE."));
    QPushButton* save = m_buttons->addButton(translateToQString("SAVE"), QDialogButtonBox::AcceptRole);
    save->setObjectName("SAVE");
    QPushButton* cancel = m_buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("CANCEL");

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(translateToQString("CURVE SET NAME:"), this), 0, 0);
    grid->addWidget(m_nameEdit, 0, 1);
    auto* advancedRow = new QHBoxLayout;
    advancedRow->setContentsMargins(0, 0, 0, 0);
    advancedRow->addWidget(m_advancedBox);
    advancedRow->addWidget(info);
    advancedRow->addStretch();
    grid->addLayout(advancedRow, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    layout->addWidget(m_list);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addSpacing(32);
    layout->addStretch();
    layout->addWidget(m_buttons);

    if (!profile)
        QMessageBox::warning(this, translateToQString("ERROR"), translateToQString("COULD NOT FIND THE PROFILE."),
                             QMessageBox::Ok);
    if (m_workData)
        fillList();
    m_list->fitWidthAndHeight(0);
    if (m_workData)
        m_nameEdit->setText(QString::fromUtf8(m_workData->profileName()));

    sigfwd::connect(m_buttons, &QDialogButtonBox::accepted, this, &OvSaveCurvesDialog::accept);
    sigfwd::connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    sigfwd::connect(m_advancedBox, &QCheckBox::stateChanged, this, [this](int state) { onAdvancedToggled(state); });
}

OvSaveCurvesDialog::~OvSaveCurvesDialog() = default;

void OvSaveCurvesDialog::setPauseFunction(const std::function<void(int)>& pause) { pauseFunction() = pause; }

void OvSaveCurvesDialog::onAdvancedToggled(int state)
{
    m_advanced = state != Qt::Unchecked;
    if (m_workData)
        fillList();
}

void OvSaveCurvesDialog::fillList()
{
    std::vector<ItemModelPtr> rows;
    for (const Channel& channel : channelsOf(*m_workData)) {
        const auto found = m_workData->desiredCurves().find(channel.channel);
        auto item = boost::make_shared<OctavaneInkChannelItem>(
            channel.ink, channel.channel,
            found != m_workData->desiredCurves().end() ? found->second : OctavaneDesiredCurvePtr());
        // A channel without a compensation curve was not synchronised.
        item->synchronized = m_workData->compensationCurve(channel.section, channel.channel) != nullptr;
        item->pressCurveText = m_workData->curveText(channel.channel, m_advanced);
        rows.push_back(item);
    }
    const auto list = m_listModel->sourceListModel();
    list->remove(0, list->size());
    list->insert(0, rows);
}

void OvSaveCurvesDialog::accept()
{
    const std::string name = m_nameEdit->text().toStdString();
    if (name.empty()) {
        warn(this, translateToQString("PLEASE ENTER A NAME"));
        return;
    }
    if (hasOuterWhitespace(name)) {
        warn(this, translateToQString("CURVE SET NAMES CANNOT START OR END WITH SPACES."));
        return;
    }
    const std::string forbidden = forbiddenNameCharacters(true);
    if (containsAnyOf(name, forbidden)) {
        warn(this, translateToQString("CURVE SET NAMES CANNOT CONTAIN ANY OF THE FOLLOWING CHARACTERS: %1")
                       .arg(QString::fromUtf8(spaceOut(forbidden))));
        return;
    }
    if (makeUniqueCurveSetName(name) != name) {
        warn(this, translateToQString("A CURVE SET WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.")
                       .arg(QString::fromUtf8(name)));
        return;
    }
    m_curveSetName = name;
    m_advanced = m_advancedBox->isChecked();
    std::string file;
    int error = 0;
    if (!saveCurveSet(m_curveSetName, m_advanced, &file, &error))
        warn(this, file.empty() ? translateToQString("FAILED TO SAVE CURVE SET")
                                : withFileNotWritten(translateToQString("FAILED TO SAVE CURVE SET"),
                                                     QString::fromStdString(file), error));
    QDialog::accept();
}

bool OvSaveCurvesDialog::saveCurveSet(const std::string& name, bool advanced, std::string* file, int* systemError)
{
    if (!m_workData)
        return false;
    std::vector<std::pair<boost::shared_ptr<InkModel>, TandemaCurveParameters>> settings;
    for (const Channel& channel : channelsOf(*m_workData)) {
        const boost::shared_ptr<CurveModel> curve = m_workData->g7Curve(channel.channel);
        CCurveResource* handle = curve ? curve->openCurve() : nullptr;
        TandemaCurveParameters parameters;
        if (!handle || !channel.ink || !tandemaParametersOfCurve(handle, &parameters, advanced))
            return false;
        settings.emplace_back(channel.ink, parameters);
    }
    const TandemaWrapperPtr pressCurves = m_workData->pressCurves();
    if (!pressCurves)
        return false;
    // The press-curve library needs a moment before it takes new curves.
    if (pauseFunction())
        pauseFunction()(1600);
    else
        QThread::msleep(1600);
    if (!pressCurves->storeCurves(settings))
        return false;
    return pressCurves->saveAs(name, file, systemError);
}
