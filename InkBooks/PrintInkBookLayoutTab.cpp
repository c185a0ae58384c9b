// The layout options of an ink-book chart and the rules that tie them to
// the format, the book and the chosen part of it.
#include "InkBooks/PrintInkBookLayoutTab.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Models/InkBookModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/ItemPainting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QLabel* label(const char* key, QWidget* parent) { return new QLabel(translateToQString(key), parent); }

} // namespace

PrintInkBookLayoutTab::PrintInkBookLayoutTab(const boost::shared_ptr<PrintInkBookData>& data, QWidget* parent)
    : QWidget(parent), m_data(data)
{
    m_style = new QComboBox(this);
    m_style->addItem(QIcon(), translateToQString("PANTONE INK BOOK FORMAT"));
    m_style->addItem(translateToQString("SMALL INK BOOK FORMAT"));
    m_include = new QRadioButton(translateToQString("INCLUDE, PRESERVING INK BOOK LAYOUT"), this);
    m_skip = new QRadioButton(translateToQString("SKIP, MINIMIZING PAPER USE"), this);
    m_skip->setChecked(true);
    m_outputValues = new QCheckBox(translateToQString("OUTPUT VALUES"), this);
    m_expectedDeltaE = new QCheckBox(translateToQString("EXPECTED DELTA E"), this);
    m_markOutOfGamut = new QCheckBox(translateToQString("MARK 'OUT OF GAMUT' INKS"), this);
    m_columnAndPageNumbers = new QCheckBox(translateToQString("COLUMN AND PAGE NUMBERS"), this);
    m_patchesPerStrip = new WholeNumberSpinBox(this);
    m_patchesPerStrip->setRange(1, 10);
    m_fromInkBook = new QCheckBox(translateToQString("FROM INK BOOK"), this);
    m_stepAndRepeat = new QCheckBox(translateToQString("ENABLE STEP AND REPEAT AND FINISHING MARKS."), this);
    m_stepAndRepeat->setObjectName(QStringLiteral("MULTIPAGE PDF CHECKBOX"));
    m_stepAndRepeat->setChecked(m_data->stepAndRepeat());

    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    auto line = [&](int row) { grid->addWidget(new LineWidget(this, Qt::Horizontal), row, 0, 1, 2); };
    grid->addWidget(label("LAYOUT STYLE:", this), 0, 0, Qt::AlignLeft);
    grid->addWidget(m_style, 0, 1, Qt::AlignLeft);
    line(1);
    grid->addWidget(label("EMPTY PATCHES:", this), 2, 0, Qt::AlignLeft);
    grid->addWidget(m_include, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_skip, 3, 1, Qt::AlignLeft);
    line(4);
    grid->addWidget(label("ADD INFO:", this), 5, 0, Qt::AlignLeft);
    grid->addWidget(m_outputValues, 5, 1, Qt::AlignLeft);
    grid->addWidget(m_expectedDeltaE, 6, 1, Qt::AlignLeft);
    grid->addWidget(m_markOutOfGamut, 7, 1, Qt::AlignLeft);
    grid->addWidget(m_columnAndPageNumbers, 8, 1, Qt::AlignLeft);
    line(9);
    grid->addWidget(label("PATCHES PER STRIP:", this), 10, 0, Qt::AlignLeft);
    grid->addWidget(m_patchesPerStrip, 10, 1, Qt::AlignLeft);
    grid->setRowMinimumHeight(10, m_patchesPerStrip->sizeHint().height());
    grid->addWidget(m_fromInkBook, 11, 1, Qt::AlignLeft);
    line(12);
    grid->setRowStretch(12, 1);
    grid->addWidget(m_stepAndRepeat, 13, 0, 1, 2);

    sigfwd::connect(m_outputValues, &QCheckBox::stateChanged, this,
                    [this] { m_data->setOutputValues(m_outputValues->isChecked()); });
    sigfwd::connect(m_expectedDeltaE, &QCheckBox::stateChanged, this,
                    [this] { m_data->setExpectedDeltaE(m_expectedDeltaE->isChecked()); });
    sigfwd::connect(m_markOutOfGamut, &QCheckBox::stateChanged, this,
                    [this] { m_data->setMarkOutOfGamut(m_markOutOfGamut->isChecked()); });
    sigfwd::connect(m_columnAndPageNumbers, &QCheckBox::stateChanged, this,
                    [this] { m_data->setColumnAndPageNumbers(m_columnAndPageNumbers->isChecked()); });
    sigfwd::connect(m_style, &QComboBox::currentIndexChanged, this, [this] { onLayoutStyleChanged(); });
    sigfwd::connect(m_include, &QRadioButton::toggled, this,
                    [this] { m_data->setPreserveLayout(m_include->isChecked()); });
    sigfwd::connect(m_skip, &QRadioButton::toggled, this,
                    [this] { m_data->setPreserveLayout(m_include->isChecked()); });
    sigfwd::connect(m_patchesPerStrip, &QSpinBox::valueChanged, this,
                    [this](int value) { m_data->setPatchesPerStrip(value); });
    sigfwd::connect(m_fromInkBook, &QCheckBox::stateChanged, this, [this] { onFromInkBookChanged(); });
    sigfwd::connect(m_stepAndRepeat, &QCheckBox::toggled, this, [this](bool on) { m_data->setStepAndRepeat(on); });
    m_modeConnection =
        m_data->selectionModeChanged.connect([this](PIBSelectionMode mode) { onSelectionModeChanged(mode); });

    m_style->setCurrentIndex(0);
    onLayoutStyleChanged();
    m_fromInkBook->setChecked(true);
    onFromInkBookChanged();
    onSelectionModeChanged(m_data->selectionMode());
}

PrintInkBookLayoutTab::~PrintInkBookLayoutTab() = default;

void PrintInkBookLayoutTab::onLayoutStyleChanged()
{
    const int style = m_style->currentIndex() == 0 ? 0 : 1;
    m_data->setLayoutStyle(style);
    m_columnAndPageNumbers->setChecked(true);
    m_markOutOfGamut->setChecked(false);
    m_expectedDeltaE->setChecked(false);
    m_outputValues->setChecked(false);
    const auto books = m_data->inkBooks();
    const bool pantone = !books.empty() && books.front() && TIDB_BookIsPantoneBook(books.front()->bookName().c_str());
    (pantone ? m_include : m_skip)->setChecked(true);
    for (QCheckBox* box : {m_outputValues, m_expectedDeltaE, m_markOutOfGamut})
        box->setEnabled(style == 0);
}

void PrintInkBookLayoutTab::onFromInkBookChanged()
{
    if (!m_fromInkBook->isChecked()) {
        m_patchesPerStrip->setEnabled(true);
        return;
    }
    const auto books = m_data->inkBooks();
    const int rows = !books.empty() && books.front() ? books.front()->numRows() : 1;
    m_patchesPerStrip->setValue(rows);
    m_patchesPerStrip->setEnabled(false);
    // The record keeps a book's own count even beyond what the box shows;
    // a book without rows still prints one patch per strip.
    m_data->setPatchesPerStrip(rows);
}

void PrintInkBookLayoutTab::onSelectionModeChanged(PIBSelectionMode mode)
{
    switch (mode) {
    case PageRange:
        m_fromInkBook->setChecked(true);
        m_fromInkBook->setEnabled(false);
        m_include->setEnabled(true);
        m_skip->setEnabled(true);
        break;
    case InkSelection:
        m_fromInkBook->setEnabled(true);
        m_skip->setChecked(true);
        m_include->setEnabled(false);
        m_skip->setEnabled(false);
        break;
    default:
        m_fromInkBook->setEnabled(true);
        m_include->setEnabled(true);
        m_skip->setEnabled(true);
        break;
    }
}
