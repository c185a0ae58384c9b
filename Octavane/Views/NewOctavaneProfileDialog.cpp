#include "Octavane/Views/NewOctavaneProfileDialog.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/OctavaneInkSetComboBox.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfilesModel.h"
#include "View/ColorObjectCompleter.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/InkColumnDelegates.h"
#include "View/KeywordsListEdit.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "Widgets/AutoDefaultStealer.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/WarningWidget.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

namespace {

constexpr int NoSynchronisation = OvSelectCurvesWidget::NoSynchronisation;

// The INK column: the ink's name, editable on a selected row whatever the
// ink's write protection, the typed name going to the data setter.
class EditableInkNameColumnDelegate : public ColorObjectNameColumnDelegate
{
public:
    explicit EditableInkNameColumnDelegate(const DataSetter& setter)
    {
        setWidth(250);
        setTitle(translateToQString("INK"));
        setEditTriggers(4);
        setDataSetter(setter);
    }

    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override
    {
        ColumnDelegate::flags(index, flags);
        flags |= Qt::ItemIsEditable;
    }
};

std::set<std::string> defaultKeywords(int inkSet) { return {"Octavane", inkSetName(inkSet, 1)}; }

} // namespace

NewOctavaneProfileDialog::NewOctavaneProfileDialog(QWidget* parent, OvWizardData* workData, int editable)
    : QDialog(parent), m_workData(workData), m_editable(editable),
      m_sectionsIcon(new OctavaneSectionsIcon(this, false)), m_inkSetChooser(new OctavaneInkSetComboBox(this)),
      m_inkList(new ColorObjectListView(this)), m_inkListModel(boost::make_shared<ColorObjectListQtModel>()),
      m_selectorContext(makeColorObjectsSelectorContext("Select replacement ink")),
      m_replaceInk(new QAction(translateToQString("REPLACE INK..."), this)), m_contextMenu(new PopupMenu(this)),
      m_warning(new WarningWidget(this)), m_nameEdit(new QLineEdit(this)),
      m_ok(new QPushButton(translateToQString("OK"), this)),
      m_cancel(new QPushButton(translateToQString("CANCEL"), this))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(workData ? translateToQString("INK SET AND DESIRED CURVES...")
                            : translateToQString("NEW OCTAVANE PROFILE"));
    m_inkSetChooser->setObjectName("SELECT INK SET");
    m_nameEdit->setObjectName("PROFILE NAME");
    m_ok->setObjectName("OK");
    m_cancel->setObjectName("CANCEL");

    int inkSet = defaultOctavaneInkSet();
    std::vector<boost::shared_ptr<InkModel>> initialInks;
    if (workData) {
        inkSet = workData->inkSet();
        initialInks = workData->inks();
        m_workflow = workData->workflow();
        m_curveSetName = workData->curveSetName();
    } else {
        initialInks = inkModelsOfInkSet(defaultOctavaneInkSet());
        const GeneralPreferences* preferences = GeneralPreferences::instance();
        m_workflow = preferences->octavaneWorkflow();
        m_curveSetName = preferences->octavaneCurveset();
        // A remembered curve set that no longer loads falls back to none.
        if ((m_workflow == 1 || m_workflow == 2) && (m_curveSetName.empty() || !makeTandemaWrapper(m_curveSetName))) {
            m_workflow = NoSynchronisation;
            m_curveSetName.clear();
        }
    }

    m_inkList->setListModel(m_inkListModel);
    m_inkListModel->setColumns(
        {boost::make_shared<EditableInkNameColumnDelegate>(boost::bind(
             &NewOctavaneProfileDialog::setInkName, this, boost::placeholders::_1, boost::placeholders::_2)),
         [] {
             auto book = makeInkBookNameColumnDelegate();
             book->setWidth(250);
             return book;
         }(),
         boost::make_shared<OctavaneDesiredCurveColumnDelegate>(),
         [] {
             auto end = boost::make_shared<ColumnDelegate>();
             end->setWidth(12);
             return end;
         }()});
    m_inkList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_inkList->setFrameStyle(QFrame::Box);
    m_inkList->horizontalHeader()->setSectionsClickable(false);
    m_inkList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inkList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_replaceInk->setObjectName("REPLACE INK...");
    m_contextMenu->setObjectName("INK LIST MENU");
    // Existing profile names are offered while typing.
    createColorObjectCompleter(m_nameEdit, colorObjectDatabaseModel() ? colorObjectDatabaseModel()->profiles()
                                                                      : boost::shared_ptr<ProfilesModel>());

    m_curves = new OvSelectCurvesWidget(this, inkSet, initialInks, m_workflow, m_curveSetName, editable != 0);

    auto* grid = new QGridLayout(this);
    auto* nameLabel = new QLabel(translateToQString("PROFILE NAME:"), this);
    nameLabel->setObjectName("PROFILE NAME:");
    grid->addWidget(nameLabel, 0, 0, Qt::AlignRight);
    auto* nameBox = new QHBoxLayout;
    nameBox->setContentsMargins(0, 0, 0, 0);
    nameBox->addWidget(m_nameEdit);
    grid->addLayout(nameBox, 0, 1);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 2, 0, 1, 2);
    grid->addWidget(new QLabel(translateToQString("INK SET:"), this), 3, 0, Qt::AlignRight);
    grid->addWidget(m_inkSetChooser, 3, 1, Qt::AlignLeft);
    auto* hint = new QLabel(translateToQString("PLEASE SELECT A SET OF INKS FOR YOUR DEVICE."), this);
    hint->setWordWrap(true);
    grid->addWidget(hint, 4, 1);
    grid->addWidget(m_sectionsIcon, 5, 0, 3, 1, Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(m_inkList, 5, 1);
    grid->addWidget(new StrutWidget(this, Qt::Vertical, 10), 6, 1);
    grid->addWidget(m_curves, 7, 1);
    auto* separator = new LineWidget(this, Qt::Horizontal);
    separator->setHidden(workData != nullptr);
    grid->addWidget(separator, 8, 1);
    if (!workData) {
        m_addKeywords = new QCheckBox(this);
        m_addKeywords->setObjectName("ADD KEYWORDS");
        m_addKeywords->setChecked(true);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 0);
        row->addWidget(m_addKeywords);
        row->addSpacing(3);
        row->addWidget(new QLabel(translateToQString("ADD KEYWORDS"), this));
        row->addStretch();
        grid->addLayout(row, 9, 1);
        m_keywordsEdit = new KeywordsListEdit(this);
        m_keywordsEdit->setObjectName("KEYWORDS EDIT");
        m_keywordsEdit->setKeywords(defaultKeywords(defaultOctavaneInkSet()));
        grid->addWidget(new QLabel(translateToQString("KEYWORDS:"), this), 10, 0, Qt::AlignRight);
        grid->addWidget(m_keywordsEdit, 10, 1);
    }
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 11, 0, 1, 2);
    grid->addWidget(m_warning, 12, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    if (editable)
        buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    else
        m_cancel->hide();
    grid->addWidget(buttons, 13, 0, 1, 2);
    // Return in the name edit finishes the edit, not the dialog.
    auto* stealer = new AutoDefaultStealer(this);
    stealer->addWatched(m_nameEdit);
    stealer->addButton(m_ok);
    stealer->addButton(m_cancel);

    const int index = m_inkSetChooser->indexOfInkSet(inkSet);
    if (index >= 0)
        m_inkSetChooser->setCurrentIndex(index);
    if (workData)
        m_fixedProfileName = workData->profileName();
    setInks(initialInks);
    m_inkList->fitWidthAndHeight(0);
    // Qt opens a window at most two thirds of the screen wide, which on a
    // small screen cuts the list's columns: the dialog opens at the size its
    // list needs, within the screen.
    if (const QScreen* screen = this->screen())
        resize(sizeHint().boundedTo(screen->availableGeometry().size()));
    setWarningLine();
    if (!editable) {
        m_nameEdit->setEnabled(false);
        m_inkSetChooser->setEnabled(false);
        m_inkList->setSelectionMode(QAbstractItemView::NoSelection);
    }

    sigfwd::connect(m_inkSetChooser, &QComboBox::currentIndexChanged, this, [this] { onInkSetChanged(); });
    sigfwd::connect(m_inkList, &QWidget::customContextMenuRequested, this,
                    [this](const QPoint& position) { showContextMenu(position); });
    m_selectionConnection = m_inkList->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onSelectionChanged(); });
    sigfwd::connect(m_replaceInk, &QAction::triggered, this, [this] { onReplaceInk(); });
    sigfwd::connect(m_ok, &QPushButton::clicked, this, [this] { onOk(); });
    sigfwd::connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_addKeywords) {
        sigfwd::connect(m_addKeywords, &QCheckBox::toggled, this, [this](bool on) { onAddKeywordsToggled(on); });
        sigfwd::connect(m_keywordsEdit, &QLineEdit::editingFinished, this, [this] { onKeywordsEdited(); });
    }
    sigfwd::connect(m_curves, &OvSelectCurvesWidget::changed, this, [this] { onDesiredCurvesChanged(); });
    if (m_fixedProfileName.empty()) {
        sigfwd::connect(m_nameEdit, &QLineEdit::editingFinished, this, [this] { onNameEdited(); });
        m_nameEdit->setText(QString::fromUtf8(defaultProfileName(m_inkSetChooser->currentInkSet())));
    } else {
        m_nameEdit->setText(QString::fromUtf8(m_fixedProfileName));
        m_nameEdit->setEnabled(false);
    }
}

NewOctavaneProfileDialog::~NewOctavaneProfileDialog() = default;

std::string NewOctavaneProfileDialog::defaultProfileName(int inkSet)
{
    return uniqueProfileName("Octavane_" + inkSetName(inkSet, 0), false, {});
}

std::string NewOctavaneProfileDialog::profileName() const { return m_nameEdit->text().toStdString(); }

int NewOctavaneProfileDialog::inkSet() const { return m_inkSetChooser->currentInkSet(); }

std::vector<boost::shared_ptr<InkModel>> NewOctavaneProfileDialog::rowInks() const
{
    std::vector<boost::shared_ptr<InkModel>> inks;
    const auto rows = m_inkListModel->sourceListModel();
    for (int i = 0; i < rows->size(); ++i)
        if (auto item = rows->itemAt(i))
            if (auto ink = boost::dynamic_pointer_cast<InkModel>(item->colorObject()))
                inks.push_back(ink);
    return inks;
}

std::vector<boost::shared_ptr<InkModel>> NewOctavaneProfileDialog::inks() const
{
    if (m_inkListModel->sourceListModel()->size() < 4)
        return inkModelsOfInkSet(inkSet());
    return rowInks();
}

OctavaneDesiredCurveMap NewOctavaneProfileDialog::desiredCurves() const
{
    OctavaneDesiredCurveMap curves;
    const std::vector<int> channels = octavaneInksOfInkSet(inkSet());
    const auto rows = m_inkListModel->sourceListModel();
    for (int i = 0; i < rows->size() && i < int(channels.size()); ++i)
        if (auto item = boost::dynamic_pointer_cast<OctavaneInkChannelItem>(rows->itemAt(i)))
            curves[static_cast<TCMS::InkSetInk>(channels[size_t(i)])] = item->desiredCurve;
    return curves;
}

std::set<std::string> NewOctavaneProfileDialog::keywords() const
{
    std::set<std::string> out;
    if (m_addKeywords && m_addKeywords->isChecked())
        m_keywordsEdit->keywords(out);
    return out;
}

void NewOctavaneProfileDialog::fillInkList(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    const int set = inkSet();
    const auto standardInks = inkModelsOfInkSet(set);
    const std::vector<int> channels = octavaneInksOfInks(standardInks);
    const auto& rows = inks.empty() ? standardInks : inks;
    m_desiredCurves = recalculateDesiredCurves(static_cast<TCMS::InkSet>(set), rows, m_workflow, m_curveSetName,
                                               m_workData ? &m_workData->desiredCurves() : nullptr);
    const auto list = m_inkListModel->sourceListModel();
    list->remove(0, list->size());
    std::vector<ItemModelPtr> items;
    // More inks than channels are beyond what an ink set holds.
    for (size_t i = 0; i < rows.size() && i < channels.size(); ++i) {
        const auto channel = static_cast<TCMS::InkSetInk>(channels[i]);
        const auto found = m_desiredCurves.find(channel);
        items.push_back(boost::make_shared<OctavaneInkChannelItem>(
            rows[i], channel, found != m_desiredCurves.end() ? found->second : OctavaneDesiredCurvePtr()));
    }
    list->insert(0, items);
}

void NewOctavaneProfileDialog::setInks(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    fillInkList(inks);
    const int set = inkSet();
    // The chooser's hints depend on the ink set and its inks.
    if (m_curves)
        m_curves->setInks(set, rowInks());
    if (!m_nameEdited && m_fixedProfileName.empty())
        m_nameEdit->setText(QString::fromUtf8(defaultProfileName(set)));
    if (!m_keywordsEdited && m_keywordsEdit)
        m_keywordsEdit->setKeywords(defaultKeywords(set));
    updateSectionsIcon();
}

void NewOctavaneProfileDialog::updateSectionsIcon() { m_sectionsIcon->setInkSet(inkSet(), rowInks()); }

void NewOctavaneProfileDialog::onInkSetChanged() { setInks({}); }

void NewOctavaneProfileDialog::onAddKeywordsToggled(bool on)
{
    if (m_keywordsEdit)
        m_keywordsEdit->setEnabled(on);
}

void NewOctavaneProfileDialog::onDesiredCurvesChanged()
{
    m_workflow = m_curves->desiredCurveWorkflow();
    m_curveSetName = m_curves->curveSetName();
    fillInkList(rowInks());
}

bool NewOctavaneProfileDialog::isReplacementValid(const boost::shared_ptr<InkModel>& candidate, int row) const
{
    auto inks = rowInks();
    if (row < 0 || row >= int(inks.size()) || !candidate)
        return false;
    inks[size_t(row)] = candidate;
    return inkSetOfInks(inks) == inkSet();
}

bool NewOctavaneProfileDialog::replaceInk(int row, const boost::shared_ptr<InkModel>& candidate)
{
    const auto list = m_inkListModel->sourceListModel();
    const auto item = boost::dynamic_pointer_cast<OctavaneInkChannelItem>(list->itemAt(row));
    if (!item || !candidate)
        return false;
    if (!isReplacementValid(candidate, row)) {
        QMessageBox::warning(
            this, translateToQString("MESSAGE"),
            translateToQString("IT IS NOT POSSIBLE TO REPLACE INK '%1' WITH INK '%2'. DOING SO WOULD RESULT IN A "
                               "CHANGE OF INK SET.")
                .arg(QString::fromUtf8(item->colorObject()->name()), QString::fromUtf8(candidate->name())),
            QMessageBox::Ok);
        return false;
    }
    // The row keeps its channel, desired curve and selection; only the ink
    // changes.
    item->setColorObject(candidate);
    list->changed(row, 1);
    m_inkList->viewport()->update();
    return true;
}

bool NewOctavaneProfileDialog::setInkName(const QModelIndex& index, const QVariant& value)
{
    const auto item = boost::dynamic_pointer_cast<OctavaneInkChannelItem>(itemModelFromIndex(index));
    const auto current = item ? boost::dynamic_pointer_cast<InkModel>(item->colorObject()) : InkModelPtr();
    if (!current)
        return false;
    const std::string book = current->bookName() == "process" ? std::string() : current->bookName();
    const std::string newName = value.toString().toStdString();
    if (newName.empty() || newName == current->name())
        return false;
    const InkModelPtr candidate = findInkByName(newName, book);
    if (!candidate)
        return false;
    return replaceInk(index.row(), candidate);
}

int NewOctavaneProfileDialog::selectedRow() const
{
    QItemSelectionModel* selection = m_inkList->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    if (rows.size() != 1)
        return -1;
    return m_inkList->proxy()->mapToSource(rows.front()).row();
}

void NewOctavaneProfileDialog::showContextMenu(const QPoint& position)
{
    m_contextMenu->clear();
    m_contextMenu->addAction(m_replaceInk);
    m_contextMenu->popup(m_inkList->viewport()->mapToGlobal(position));
}

void NewOctavaneProfileDialog::onSelectionChanged() { m_replaceInk->setEnabled(selectedRow() >= 0); }

void NewOctavaneProfileDialog::onReplaceInk()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const auto item =
        boost::dynamic_pointer_cast<OctavaneInkChannelItem>(m_inkListModel->sourceListModel()->itemAt(row));
    const auto current = item ? boost::dynamic_pointer_cast<InkModel>(item->colorObject()) : InkModelPtr();
    if (!current)
        return;
    ColorObjectsSelectorDialog selector(this);
    selector.setObjectName("SELECT REPLACEMENT INK");
    selector.setMessageText(
        translateToQString("SELECT A REPLACEMENT INK FOR '%1':").arg(QString::fromUtf8(current->name())));
    const InkModelPtr chosen = selectColorObject<InkModel>(&selector, m_selectorContext);
    if (!chosen || !replaceInk(row, chosen))
        return;
    const std::vector<int> channels = octavaneInksOfInkSet(inkSet());
    if (row >= int(channels.size()))
        return;
    const auto rgb = chosen->rgb();
    const auto level = [](double value) { return int(value * 255.999999); };
    m_sectionsIcon->setSectionColor(sectionBitOfInk(static_cast<TCMS::InkSetInk>(channels[size_t(row)])),
                                    QColor(level(rgb[0]), level(rgb[1]), level(rgb[2]), 255));
}

void NewOctavaneProfileDialog::setWarningLine()
{
    if (!m_workData)
        return;
    if (m_workData->hasProcessedSection())
        m_warning->setMessage(translateToQString(
            "IT IS NOT POSSIBLE TO CHANGE THE INK SET OR THE DESIRED CURVES ONCE A SECTION HAS BEEN PROCESSED."));
    else if (m_editable && !m_workData->sectionsInSynchronization().empty())
        m_warning->setMessage(
            translateToQString("YOU HAVE UNFINISHED WORK ON A PROFILE SECTION.\nALL UNFINISHED WORK ON SECTION "
                               "PROCESSING FOR THIS PROFILE WILL BE RESET IF YOU CHANGE THE DESIRED CURVES."));
}

void NewOctavaneProfileDialog::onOk()
{
    if (m_editable && !m_curves->isValid) {
        QMessageBox::warning(
            this, translateToQString("MESSAGE"),
            translateToQString("THE CURVE SET YOU SELECTED IS INVALID. PLEASE SELECT A DIFFERENT CURVE SET OR "
                               "SYNCHRONIZATION SETTING."),
            QMessageBox::Ok);
        return;
    }
    GeneralPreferences* preferences = GeneralPreferences::instance();
    if (preferences->octavaneWorkflow() != m_workflow) {
        ColorSettingsPreferences::instance()->setGrayAim(TandemaWrapper::Unknown);
        ColorSettingsPreferences::instance()->save();
    }
    preferences->setOctavaneWorkflow(m_workflow);
    preferences->setOctavaneCurveset(m_curveSetName);
    GeneralPreferences::save();
    if (m_workData) {
        accept();
        return;
    }
    if (checkProfileName(this, profileName(), false, true, std::string(), QString()) == 0)
        accept();
}

boost::shared_ptr<ProfileModel> createOctavaneProfileInteractively(QWidget* parent)
{
    NewOctavaneProfileDialog dialog(parent, nullptr, 1);
    if (dialog.exec() != QDialog::Accepted || dialog.profileName().empty())
        return {};
    const OctavaneProfileEditorModelPtr model =
        makeNewOctavaneProfileEditorModel(dialog.profileName(), dialog.inkSet(), dialog.inks(), dialog.desiredCurves(),
                                          dialog.desiredCurveWorkflow(), dialog.curveSetName());
    const std::set<std::string> keywords = dialog.keywords();
    // A keyword failure is not worth losing the new profile over.
    if (!keywords.empty() && model->profile()->storeKeywords(keywords, true) != 0)
        logErrorStream() << "Could not add keywords to new Octavane profile" << std::endl;
    return model->profile();
}
