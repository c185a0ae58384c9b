// The convert-process-inks section: the strategy's clean-colours settings
// as six check boxes.
#include "Strategies/SEConvertCMYKSection.h"

#include "Strategies/StrategyEditorModel.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/CleanColors.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct Row
{
    const char* name;
    const char* book;
    const char* ink;
};

// clang-format off
// The six rows of CheckBoxInk, then black.
const Row kRows[] = {
    {"CYAN",                   "process",       "cyan"},
    {"MAGENTA",                "process",       "magenta"},
    {"YELLOW",                 "process",       "yellow"},
    {"RED (MAGENTA + YELLOW)", "ZazuzirOdavez", "Red"},
    {"GREEN (CYAN + YELLOW)",  "ZazuzirOdavez", "Green"},
    {"BLUE (CYAN + MAGENTA)",  "ZazuzirOdavez", "Blue"},
    {"BLACK",                  "process",       "black"},
};
// clang-format on
constexpr int kBlackRow = 6;

// Each secondary as (first colour, second colour), the order in which it
// is stored.
const std::pair<int, int> kSecondaryColors[] = {{2, 1}, {2, 0}, {0, 1}};

QLabel* heading(const char* key, QWidget* parent)
{
    auto* label = new QLabel(translateToQString(key), parent);
    label->setObjectName(QString::fromLatin1(key));
    QPalette palette = label->palette();
    palette.setBrush(QPalette::WindowText, QBrush(Qt::black));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSize(10);
    // Qt 6 reads a numeric weight of 75 as nearly thin; bold is meant.
    font.setBold(true);
    label->setFont(font);
    return label;
}

// An ink missing from the colour database leaves the swatch empty.
QPixmap swatchPixmap(const Row& row)
{
    const InkModelPtr ink = findInk(row.book, row.ink);
    if (!ink)
        return QPixmap();
    const auto rgb = ink->rgb();
    return makeSwatchPixmap(QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), 255));
}

// Which secondary an ink of the active ink set takes the place of: red and
// orange inks red, green inks green, blue and violet inks blue.
int secondaryReplacedBy(const TCMS::InkSetInk& ink)
{
    const std::string name = TIDB_GetInkNameFromInkSetInk(ink);
    if (name == "red" || name == "orange")
        return SEConvertCMYKSection::Red;
    if (name == "green")
        return SEConvertCMYKSection::Green;
    if (name == "blue" || name == "violet")
        return SEConvertCMYKSection::Blue;
    return -1;
}

} // namespace

SEConvertCMYKSection::SEConvertCMYKSection(StrategyEditorWidget* editor) : StrategyEditorSection(editor)
{
    readColorToChannel();
    readCleanColors();
    buildWidgets();
    for (int i = 0; i < 6; ++i) {
        const auto ink = CheckBoxInk(i);
        sigfwd::connect(m_checkBoxes[std::size_t(i)], &QCheckBox::toggled, this,
                        [this, ink](bool checked) { onCheckBoxToggled(ink, checked); });
    }
}

SEConvertCMYKSection::~SEConvertCMYKSection() = default;

QPixmap SEConvertCMYKSection::sectionIcon() const { return QPixmap(QStringLiteral(":/StrategySectionCMYKInks.png")); }

std::string SEConvertCMYKSection::sectionTitle() const { return "CONVERT PROCESS INKS"; }

std::map<int, int> processColorChannels(const std::vector<std::string>& inkAbbreviations)
{
    std::map<int, int> channels;
    for (std::size_t i = 0; i < inkAbbreviations.size(); ++i) {
        if (inkAbbreviations[i].empty())
            continue;
        switch (inkAbbreviations[i].front()) {
        case 'c':
        case 'C': channels[0] = int(i); break;
        case 'm':
        case 'M': channels[1] = int(i); break;
        case 'y':
        case 'Y': channels[2] = int(i); break;
        default: break;
        }
    }
    return channels;
}

void SEConvertCMYKSection::readColorToChannel()
{
    const auto strategy = model()->strategy();
    const ProfileModelPtr destination = strategy ? strategy->destinationProfileOrNull() : nullptr;
    if (!destination)
        return;
    // Entries are overwritten, none removed.
    for (const auto& [color, channel] : processColorChannels(destination->inkAbbreviations()))
        m_colorToChannel[color] = channel;
}

void SEConvertCMYKSection::readCleanColors()
{
    const auto strategy = model()->strategy();
    const TCleanColorsSettings* settings = strategy ? TCMS_ColTransfGetCleanColorSettings(strategy->handle()) : nullptr;
    for (int i = 0; i < TCMS_CleanColorsGetNrPrimaries(settings); ++i) {
        int channel = -1;
        TCMS_CleanColorsGetPrimary(settings, i, &channel);
        m_primaryChannels.insert(channel);
    }
    for (int i = 0; i < TCMS_CleanColorsGetNrSecondaries(settings); ++i) {
        int first = -1, second = -1;
        TCMS_CleanColorsGetSecondary(settings, i, &first, &second);
        m_secondaryChannelPairs.insert({first, second});
    }
}

void SEConvertCMYKSection::buildWidgets()
{
    auto* panel = new QLabel;
    panel->setFrameStyle(QFrame::Box);
    panel->setStyleSheet(QStringLiteral("QLabel { background-color : white;}"));
    panel->setMinimumSize(220, 250);
    auto* inner = new QGridLayout(panel);
    inner->addWidget(heading("PRIMARY COLORS:", panel), 0, 0, 1, 4);
    m_secondaryHeading = heading("SECONDARY COLORS:", panel);
    inner->setRowMinimumHeight(6, 10);
    inner->addWidget(m_secondaryHeading, 7, 0, 1, 4);
    // Grid rows of cyan, magenta, yellow, red, green, blue, black.
    const int gridRows[] = {2, 3, 4, 8, 9, 10, 5};
    for (int i = 0; i <= kBlackRow; ++i) {
        auto* box = new QCheckBox(panel);
        box->setMaximumWidth(30);
        box->setObjectName(QString::fromLatin1(kRows[i].name));
        auto* swatch = new QLabel(panel);
        swatch->setPixmap(swatchPixmap(kRows[i]));
        auto* name = new QLabel(translateToQString(kRows[i].name), panel);
        inner->addWidget(box, gridRows[i], 1);
        inner->addWidget(swatch, gridRows[i], 2);
        inner->addWidget(name, gridRows[i], 3, Qt::AlignLeft);
        if (i == kBlackRow) {
            box->setChecked(true);
            box->setEnabled(false);
        } else {
            m_checkBoxes.push_back(box);
            m_swatches.push_back(swatch);
        }
    }
    inner->setRowStretch(11, 1);
    inner->addWidget(new QWidget(panel), 10, 4);
    inner->setColumnStretch(4, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setContentsMargins(0, 0, 0, 0);
    scroll->setMinimumSize(220, 250);
    scroll->setMaximumSize(220, 250);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    scroll->setWidget(panel);

    auto* info = new QWidget(this);
    info->setMinimumHeight(50);
    auto* infoLayout = new QHBoxLayout(info);
    m_infoIcon = new QLabel(info);
    m_infoIcon->setPixmap(QPixmap(QStringLiteral(":/InfoIcon.png")));
    m_infoText = new QLabel(translateToQString("BLACK IS ALWAYS KEPT PURE."), info);
    m_infoText->setObjectName(QStringLiteral("INFO TEXT"));
    m_infoText->setWordWrap(true);
    infoLayout->addStretch();
    infoLayout->addWidget(m_infoIcon);
    infoLayout->addWidget(m_infoText);
    infoLayout->addStretch();

    auto* outer = new QGridLayout;
    outer->addWidget(new QLabel(translateToQString("SELECT ALL THE COLORS YOU WANT TO KEEP PURE:"), this), 0, 1,
                     Qt::AlignCenter);
    outer->addWidget(scroll, 2, 1, Qt::AlignCenter);
    outer->addWidget(info, 3, 1, Qt::AlignCenter);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(3, 1);
    outer->setColumnMinimumWidth(1, 110);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(outer);
    layout->addStretch();
}

bool SEConvertCMYKSection::rowChannels(CheckBoxInk ink, std::pair<int, int>& channels) const
{
    auto channel = [this](int color, int& out) {
        const auto it = m_colorToChannel.find(color);
        if (it == m_colorToChannel.end())
            return false;
        out = it->second;
        return true;
    };
    if (ink <= Yellow)
        return channel(int(ink), channels.first) && channel(int(ink), channels.second);
    const auto colors = kSecondaryColors[ink - Red];
    return channel(colors.first, channels.first) && channel(colors.second, channels.second);
}

void SEConvertCMYKSection::onCheckBoxToggled(CheckBoxInk ink, bool checked)
{
    std::pair<int, int> channels;
    if (!rowChannels(ink, channels))
        return;
    const std::size_t before = selectionSize();
    const std::pair<int, int> reversed(channels.second, channels.first);
    if (ink <= Yellow) {
        if (checked)
            m_primaryChannels.insert(channels.first);
        else
            m_primaryChannels.erase(channels.first);
    } else if (checked) {
        // A pair is one colour whichever order the strategy stored it in.
        if (!m_secondaryChannelPairs.count(reversed))
            m_secondaryChannelPairs.insert(channels);
    } else {
        m_secondaryChannelPairs.erase(channels);
        m_secondaryChannelPairs.erase(reversed);
    }
    if (selectionSize() != before) {
        m_changed = true;
        model()->setModified(true);
    }
}

void SEConvertCMYKSection::refresh()
{
    const auto strategy = model()->strategy();
    if (!strategy)
        return;
    const ProfileModelPtr source = strategy->sourceProfileOrNull();
    const ProfileModelPtr destination = strategy->destinationProfileOrNull();
    const bool linear = source == destination || (source && destination && source->isSameObject(destination));
    const bool enabled = !model()->isReadOnly() && !linear;
    for (int i = 0; i < 6; ++i) {
        std::pair<int, int> channels;
        // A colour the output has no channel for cannot be kept pure.
        m_checkBoxes[std::size_t(i)]->setEnabled(enabled && rowChannels(CheckBoxInk(i), channels));
        m_checkBoxes[std::size_t(i)]->setVisible(true);
        m_swatches[std::size_t(i)]->setVisible(true);
    }
    m_secondaryHeading->setVisible(true);

    bool hidden[3] = {false, false, false};
    if (destination && destination->isICCProfile())
        for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(strategy->strategyInkSetNumber())) {
            const int row = secondaryReplacedBy(ink);
            if (row < 0)
                continue;
            hidden[row - Red] = true;
            m_checkBoxes[std::size_t(row)]->setVisible(false);
            m_swatches[std::size_t(row)]->setVisible(false);
        }
    if (hidden[0] && hidden[1] && hidden[2])
        m_secondaryHeading->setVisible(false);

    m_infoText->setText(translateToQString("BLACK IS ALWAYS KEPT PURE."));
    if (hidden[0] || hidden[1] || hidden[2])
        m_infoText->setText(translateToQString(
            "CERTAIN SECONDARY COLORS COULD NOT BE KEPT PURE SINCE THE OUTPUT PROFILE IS AN ICC PROFILE WHICH "
            "CONTAINS NON-CMYK INKS FOR THESE COLORS. BLACK IS ALWAYS KEPT PURE."));
    if (linear)
        m_infoText->setText(
            translateToQString("PURE COLORS IS DISABLED FOR LINEAR STRATEGIES. BLACK IS ALWAYS KEPT PURE."));
    updateCheckBoxes();
}

void SEConvertCMYKSection::updateCheckBoxes()
{
    for (int i = 0; i < 6; ++i) {
        const auto ink = CheckBoxInk(i);
        std::pair<int, int> channels;
        bool checked = false;
        if (rowChannels(ink, channels))
            checked = ink <= Yellow ? m_primaryChannels.count(channels.first) > 0
                                    : m_secondaryChannelPairs.count(channels) > 0
                                          || m_secondaryChannelPairs.count({channels.second, channels.first}) > 0;
        m_checkBoxes[std::size_t(i)]->setChecked(checked);
    }
}

void SEConvertCMYKSection::writeCleanColorsSettings()
{
    const auto strategy = model()->strategy();
    if (!m_changed || !strategy)
        return;
    TCleanColorsSettings* settings = TCMS_CleanColorsSettingsNew();
    for (int channel : m_primaryChannels)
        TCMS_CleanColorsSettingsAddPrimary(settings, channel);
    for (const auto& [first, second] : m_secondaryChannelPairs)
        TCMS_CleanColorsSettingsAddSecondary(settings, first, second);
    TCMS_ColTransfSetCleanColorsSettings(strategy->handle(), settings);
    TCMS_CleanColorsSettingsKill(settings);
}

void SEConvertCMYKSection::reloadCleanColorsSettings()
{
    m_primaryChannels.clear();
    m_secondaryChannelPairs.clear();
    readColorToChannel();
    readCleanColors();
}
