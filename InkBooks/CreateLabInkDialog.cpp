// The Lab ink dialog: three channels with sliders and edits, a preview
// swatch and the a/b-plane picker. The colour is kept as Lab throughout.
#include "InkBooks/CreateLabInkDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueToolsShared/GamutPlanes.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/AutoDefaultStealer.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/Style.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

QFrame* horizontalLine()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

QuickSelector::QuickSelector(QWidget* parent) : QWidget(parent)
{
    installEventFilter(this);
    m_generator = BackgroundGenerator::Create(colorLibrary(), std::string(), std::string());
    updatePlane();
}

QuickSelector::~QuickSelector() = default;

QSize QuickSelector::sizeHint() const { return QSize(75, 75); }

void QuickSelector::updatePlane()
{
    m_image = QImage();
    m_rgb = m_generator ? m_generator->PlaneGetRgbValues(128, 128, TPlane::LabAB, lightness)
                        : boost::shared_array<unsigned char>();
    // Rows of 128 pixels; the last column and row are not shown.
    if (m_rgb)
        m_image = QImage(m_rgb.get(), 127, 127, 384, QImage::Format_RGB888);
}

void QuickSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / 256.0, height() / 256.0);
    painter.setPen(Qt::NoPen);
    if (!m_image.isNull())
        painter.drawImage(QRect(QPoint(0, 0), QPoint(255, 255)), m_image);
    painter.setPen(QPen(lightness < 50 ? Qt::white : Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double x = markedA + 128, y = 128 - markedB;
    painter.drawLine(int(x - 10), int(y), int(x + 10), int(y));
    painter.drawLine(int(x), int(y - 10), int(x), int(y + 10));
}

bool QuickSelector::eventFilter(QObject* watched, QEvent* event)
{
    // The event's own position: synthetic and touch presses do not move the
    // cursor.
    if (watched == this && event->type() == QEvent::MouseButtonPress && width() > 0 && height() > 0) {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        const int a = int(std::floor(at.x() * 256 / width())) - 127;
        const int b = 127 - int(std::floor(at.y() * 256 / height()));
        pointPicked(a, b);
    }
    return QObject::eventFilter(watched, event);
}

CreateLabInkDialog::CreateLabInkDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(translateToQString("ADD LAB INK"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);

    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    // Return presses OK, except in a number field, where it takes the number.
    m_ok->setDefault(true);

    m_combo = new QComboBox;
    m_combo->setObjectName(QStringLiteral("COLOR SPACE SELECTOR"));
    m_combo->addItem(QIcon(), QStringLiteral("Lab         "), 0);
    m_combo->addItem(QIcon(), QStringLiteral("LCH         "), 1);
    auto* spaceRow = new QFormLayout;
    spaceRow->addRow(translateToQString("COLOR SPACE:"), m_combo);
    spaceRow->setLabelAlignment(Qt::AlignLeft);
    spaceRow->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    spaceRow->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    QMargins margins = spaceRow->contentsMargins();
    margins.setRight(10);
    spaceRow->setContentsMargins(margins);

    m_picker = new QuickSelector;
    m_picker->setMinimumSize(75, 75);
    m_swatch = new QLabel;
    m_swatch->setMinimumSize(75, 75);
    m_swatch->setAutoFillBackground(true);
    m_swatch->setBackgroundRole(QPalette::Window);

    const char* labels[3] = {"L", "a", "b"};
    const char* names[3] = {"L EDIT", "A OR C EDIT", "B OR H EDIT"};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(QString::fromLatin1(labels[i]));
        m_sliders[i] = new QSlider(Qt::Horizontal);
        m_sliders[i]->setSingleStep(1);
        m_sliders[i]->setRange(i == 0 ? 0 : -128, i == 0 ? 100 : 128);
        m_edits[i] = new RevertingLineEdit;
        m_edits[i]->setObjectName(QString::fromLatin1(names[i]));
        m_edits[i]->setAlignment(Qt::AlignRight);
        m_edits[i]->setFixedWidth(75);
    }
    m_sliders[0]->setValue(100);
    m_lValidator = new TypedNumberValidator(0, 100, 2, this);
    m_abValidator = new TypedNumberValidator(-128, 128, 2, this);
    m_cValidator = new TypedNumberValidator(0, 128, 2, this);
    m_hValidator = new TypedNumberValidator(0, 360, 0, this);
    for (int i = 0; i < 3; ++i) {
        showNumber(i, m_lab[i]);
        m_edits[i]->setValidator(i == 0 ? m_lValidator : m_abValidator);
    }
    auto* stealer = new AutoDefaultStealer(this);
    for (auto* edit : m_edits)
        stealer->addWatched(edit);
    stealer->addButton(m_ok);
    stealer->addButton(m_cancel);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(m_labels[i], i, 1);
        grid->addWidget(m_sliders[i], i, 2);
        grid->addWidget(m_edits[i], i, 3);
    }
    grid->addWidget(m_picker, 0, 4, 3, 1);
    auto* channels = new QFormLayout;
    channels->addRow(m_swatch, grid);

    auto* layout = new QFormLayout(this);
    layout->addRow(spaceRow);
    layout->addRow(horizontalLine());
    layout->addRow(channels);
    layout->addRow(horizontalLine());
    layout->addRow(buttons);

    updatePreview();
    connectSelectors();

    sigfwd::connect(m_edits[2], &QLineEdit::editingFinished, this, [this] { onBOrHEdited(); });
    sigfwd::connect(m_edits[1], &QLineEdit::editingFinished, this, [this] { onAOrCEdited(); });
    sigfwd::connect(m_edits[0], &QLineEdit::editingFinished, this, [this] { onLEdited(); });
    sigfwd::connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) { onColorSpaceChanged(index); });
    sigfwd::connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    sigfwd::connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CreateLabInkDialog::~CreateLabInkDialog() { disconnectSliders(); }

boost::shared_ptr<InkModel> CreateLabInkDialog::labInk() const { return labInkModel(m_lab, std::string()); }

void CreateLabInkDialog::showNumber(int channel, double value) { m_edits[channel]->setText(formatDouble(value, 2, 0)); }

double CreateLabInkDialog::editNumber(int channel) const
{
    // Edits finish only on text their validator takes, so this reads.
    double value = 0.0;
    return readNumberField(m_edits[channel]->text(), m_edits[channel]->locale(), value) ? value : 0.0;
}

void CreateLabInkDialog::redrawPicker(double lightness)
{
    m_picker->lightness = lightness;
    m_picker->updatePlane();
    m_picker->update();
}

void CreateLabInkDialog::setLabFromLch(double c, double hueDegrees)
{
    const double lhc[3] = {m_lab[0], hueDegrees * kTwoPi / 360.0, c};
    TLabSpace::LHCToLab(lhc, m_lab);
}

void CreateLabInkDialog::disconnectSliders()
{
    for (auto& c : m_sliderConnections)
        QObject::disconnect(c);
}

void CreateLabInkDialog::connectSelectors()
{
    m_pickerConnection = m_picker->pointPicked.connect([this](int a, int b) { onPlanePicked(a, b); });
    disconnectSliders();
    m_sliderConnections[0] = sigfwd::connect(m_sliders[0], &QSlider::valueChanged, this, [this] { onLSliderMoved(); });
    m_sliderConnections[1] =
        sigfwd::connect(m_sliders[1], &QSlider::valueChanged, this, [this] { onAOrCSliderMoved(); });
    m_sliderConnections[2] =
        sigfwd::connect(m_sliders[2], &QSlider::valueChanged, this, [this] { onBOrHSliderMoved(); });
}

void CreateLabInkDialog::onColorSpaceChanged(int index)
{
    const int space = m_combo->itemData(index).toInt();
    disconnectSliders();
    if (space == 1) {
        m_lch = true;
        m_labels[1]->setText(QStringLiteral("C"));
        m_labels[2]->setText(QStringLiteral("H"));
        m_edits[1]->setValidator(m_cValidator);
        m_edits[2]->setValidator(m_hValidator);
        double lhc[3];
        TLabSpace::LabToLHC(m_lab, lhc);
        m_sliders[1]->setRange(0, 128);
        m_sliders[2]->setRange(0, 360);
        const double hue = lhc[1] * 360.0 / kTwoPi;
        m_sliders[1]->setValue(int(lhc[2]));
        m_sliders[2]->setValue(int(hue));
        showNumber(1, lhc[2]);
        showNumber(2, hue);
    } else {
        m_lch = false;
        m_labels[1]->setText(QStringLiteral("a"));
        m_labels[2]->setText(QStringLiteral("b"));
        m_edits[1]->setValidator(m_abValidator);
        m_edits[2]->setValidator(m_abValidator);
        for (int i = 1; i < 3; ++i) {
            m_sliders[i]->setRange(-128, 128);
            m_sliders[i]->setValue(int(m_lab[i]));
            showNumber(i, m_lab[i]);
        }
    }
    connectSelectors();
}

void CreateLabInkDialog::onLEdited()
{
    m_edits[0]->end(false);
    const double l = editNumber(0);
    redrawPicker(l);
    m_sliders[0]->setValue(int(l));
    m_lab[0] = l;
    showNumber(0, l);
    updatePreview();
}

void CreateLabInkDialog::onAOrCEdited()
{
    const double v = editNumber(1);
    m_sliders[1]->setValue(int(v));
    if (m_lch)
        setLabFromLch(v, editNumber(2));
    else
        m_lab[1] = v;
    showNumber(1, v);
    updatePreview();
}

void CreateLabInkDialog::onBOrHEdited()
{
    const double v = editNumber(2);
    m_sliders[2]->setValue(int(v));
    if (m_lch)
        setLabFromLch(editNumber(1), v);
    else
        m_lab[2] = v;
    showNumber(2, v);
    updatePreview();
}

void CreateLabInkDialog::onLSliderMoved()
{
    const int p = m_sliders[0]->value();
    m_lab[0] = p;
    redrawPicker(p);
    showNumber(0, p);
    updatePreview();
}

void CreateLabInkDialog::onAOrCSliderMoved()
{
    const int p = m_sliders[1]->value();
    if (m_lch)
        setLabFromLch(p, m_sliders[2]->value());
    else
        m_lab[1] = p;
    showNumber(1, p);
    updatePreview();
}

void CreateLabInkDialog::onBOrHSliderMoved()
{
    const int p = m_sliders[2]->value();
    if (m_lch)
        setLabFromLch(m_sliders[1]->value(), p);
    else
        m_lab[2] = p;
    showNumber(2, p);
    updatePreview();
}

void CreateLabInkDialog::onPlanePicked(int a, int b)
{
    m_lab[1] = a;
    m_lab[2] = b;
    if (m_lch) {
        double lhc[3];
        TLabSpace::LabToLHC(m_lab, lhc);
        const double hue = lhc[1] * 360.0 / kTwoPi;
        showNumber(1, lhc[2]);
        showNumber(2, hue);
        // Each slider that moves sets the Lab from the whole numbers it holds.
        m_sliders[1]->setValue(int(lhc[2]));
        m_sliders[2]->setValue(int(hue));
    } else {
        showNumber(1, a);
        showNumber(2, b);
        m_sliders[1]->setValue(a);
        m_sliders[2]->setValue(b);
    }
    updatePreview();
}

void CreateLabInkDialog::updatePreview()
{
    double rgb[3] = {0, 0, 0};
    ColorLibraryContext::instance().labToRgb(m_lab, rgb, 1);
    QPalette palette = m_swatch->palette();
    auto byte = [](double v) { return int(std::clamp(v, 0.0, 1.0) * 255); };
    const QColor colour(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), 255);
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(colour));
    m_swatch->setPalette(palette);
    m_picker->markedA = m_lab[1];
    m_picker->markedB = m_lab[2];
    m_picker->updatePlane();
    m_picker->update();
}
