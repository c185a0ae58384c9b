// Layout and filling of the patch details, the two-colour swatch and the
// rescaling of channel fractions to percentages.
#include "View/PatchDetailsWidget.h"

#include "View/ColorObjectItem.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"

#include "Imported/HueKernelShared/LabSpace.h"

#include "Widgets/ColorValueWidget.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/Style.h"
#include "Widgets/WidgetHolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Shows one measured patch as ink percentages, target and measured Lab rows, a split swatch and a
// colour difference. The constructor lays out the fixed parts and leaves the place for the channel
// rows to setChannels, which setProfile also goes through. Those rows have to be installed before
// showValues, which otherwise drops the channel values and fills just the Lab rows, swatch and
// difference. showValues checks the length of each list, because the Lab helpers read three
// entries without checking. setMeasuredVisible swaps the measured column for a strut within one
// holder.
TwoColorWidget::TwoColorWidget(QWidget* parent) : QWidget(parent) { setFixedSize(60, 60); }

TwoColorWidget::~TwoColorWidget() = default;

void TwoColorWidget::setColors(const QColor& first, const QColor& second)
{
    m_first = first;
    m_second = second;
    update();
}

void TwoColorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, Qt::white);
    painter.fillRect(r.adjusted(1, 1, -1, -1), m_first);
    // QRect::right() is left + width - 1, so the 1 restores the true width. At 60 pixels the
    // second colour covers x = 30 to 58 over the first, which keeps 1 to 29, so both halves are 29
    // pixels wide inside the frame.
    const int w = r.right() - r.left() + 1;
    painter.fillRect(QRect(QPoint(r.left() + w / 2, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)), m_second);
}

std::vector<double> rescaleValues(const double* values, unsigned count, double a, double b, double c, double d)
{
    std::vector<double> out(values, values + count);
    for (double& v : out)
        v = (v - a) / (b - a) * (d - c) + c;
    return out;
}

namespace {

const double kTwoPi = 6.283185307179586;

void showLab(LabValueWidget* widget, const std::vector<double>& lab)
{
    // A vector without a whole Lab triple shows nothing rather than reading
    // past its end.
    if (lab.size() < 3) {
        widget->setValues(nullptr, nullptr);
        return;
    }
    // The temporary vector lives until the end of this statement, so the pointer is valid for the
    // whole call.
    widget->setValues(labRowValues(lab).data(), nullptr);
}

} // namespace

std::vector<double> labRowValues(const std::vector<double>& lab)
{
    double lhc[3];
    TLabSpace::LabToLHC(lab.data(), lhc);
    // LabToLHC puts hue before chroma, while the rows want chroma first, hence index 2 before
    // index 1. Hue arrives in radians: a quarter turn of about 1.5708 becomes 90 degrees.
    return {lab[0], lab[1], lab[2], lhc[2], lhc[1] * 360.0 / kTwoPi};
}

QColor labDisplayColor(const std::vector<double>& lab)
{
    double rgb[3] = {0, 0, 0};
    ColorLibraryContext::instance().labToRgb(lab.data(), rgb, 1);
    QColor color;
    // int() truncates, so the factor just below 256 gives the 256 levels equal shares while 1.0
    // still ends at 255. A factor of 256 would turn 1.0 into 256, which QColor rejects as out of
    // range.
    color.setRgb(int(rgb[0] * 255.999999), int(rgb[1] * 255.999999), int(rgb[2] * 255.999999), 255);
    return color;
}

PatchDetailsWidget::PatchDetailsWidget(QWidget* parent, const QString& targetTitle, const QString& measuredTitle,
                                       Qt::Orientation orientation)
    : QWidget(parent), m_orientation(orientation)
{
    const bool horizontal = orientation == Qt::Horizontal;
    if (horizontal)
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);

    auto* content = new QWidget(this);
    content->setContentsMargins(0, 0, 0, 0);
    m_channelsHolder = new WidgetHolder<ColorValueWidget>(content);

    const QString target = targetTitle.isEmpty() ? translateToQString("PROFILE") : targetTitle;
    const QString measured = measuredTitle.isEmpty() ? translateToQString("MEASURED") : measuredTitle;
    m_targetLab = newLabValueWidget(QStringLiteral("TARGET LAB VALUES"), content, {target, 0, 1}, 2);
    m_swatch = new TwoColorWidget(content);
    // The measured column sits in a holder of its own so that setMeasuredVisible can exchange it
    // without rebuilding the layout.
    m_measuredHolder = new WidgetHolder<QWidget>(content);
    m_measuredLab = newLabValueWidget(QStringLiteral("MEASURED LAB VALUES"), content, {measured, 0, 1}, 2);
    m_measuredHolder->setWidget(m_measuredLab);

    auto* deltaRow = new QWidget(content);
    // Limited to the swatch's width, so that a long translated caption can't widen the middle
    // column.
    deltaRow->setMaximumWidth(m_swatch->width());
    m_deltaCaption = new QLabel(translateToQString("DELTA E:"), deltaRow);
    m_deltaValue = new QLabel(QStringLiteral("-"), deltaRow);
    m_deltaValue->setObjectName(QStringLiteral("PROFILE VS MEASURED DELTA E VALUE"));
    resetFontSize(m_deltaCaption);
    resetFontSize(m_deltaValue);
    auto* deltaLayout = new QHBoxLayout(deltaRow);
    deltaLayout->setContentsMargins(0, 0, 0, 0);
    deltaLayout->setSpacing(4);
    deltaLayout->addWidget(m_deltaCaption);
    deltaLayout->addWidget(m_deltaValue);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addSpacing(20);
    middle->addWidget(m_swatch);
    middle->addWidget(deltaRow, 0, Qt::AlignHCenter);
    middle->addStretch();

    auto* values = new QHBoxLayout;
    values->setContentsMargins(0, 0, 0, 0);
    // In the vertical arrangement a stretch on either side keeps the Lab columns centred under the
    // channel rows.
    if (!horizontal)
        values->addStretch();
    values->addWidget(m_targetLab);
    values->addLayout(middle);
    values->addWidget(m_measuredHolder);
    if (!horizontal)
        values->addStretch();

    QBoxLayout* contentLayout = nullptr;
    if (horizontal) {
        auto* separator = new LineWidget(content, Qt::Vertical);
        separator->setColor(borderColor());
        contentLayout = new QHBoxLayout(content);
        contentLayout->setContentsMargins(0, 0, 0, 0);
        contentLayout->addSpacing(6);
        contentLayout->addWidget(m_channelsHolder);
        contentLayout->addSpacing(6);
        contentLayout->addWidget(separator);
        contentLayout->addSpacing(6);
    } else {
        contentLayout = new QVBoxLayout(content);
        contentLayout->setContentsMargins(0, 0, 0, 0);
        contentLayout->addWidget(m_channelsHolder, 0, Qt::AlignHCenter);
    }
    contentLayout->addLayout(values);
    contentLayout->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content, 0, Qt::AlignHCenter);
    outer->addStretch();

    // Takes its width from the measured column, which must therefore exist by now. In the vertical
    // arrangement the strut keeps that room, so the target column stays put when the measured one
    // goes; in the horizontal one it is 0 wide and the room is given up.
    m_strut = new StrutWidget(content, Qt::Horizontal, horizontal ? 0 : m_measuredLab->sizeHint().width());
    m_strut->hide();
}

// Both the measured values and the strut stay children of the content
// widget whichever the holder shows, so Qt deletes them with it.
PatchDetailsWidget::~PatchDetailsWidget() = default;

ColorValueWidget* PatchDetailsWidget::channelWidget() const { return m_channelsHolder->widget(); }

// A null profile changes nothing: the rows of the previous profile stay.
void PatchDetailsWidget::setProfile(const boost::shared_ptr<ProfileModel>& profile, const std::set<InkPtr>& greyed)
{
    if (!profile)
        return;
    setChannels(profile->inks(), profile->inkAbbreviations(), QStringLiteral("REFINED COLOR VALUES"), greyed);
}

// Builds a new row widget on each call instead of changing the old one, so showValues has to
// follow to fill the new rows.
void PatchDetailsWidget::setChannels(const std::vector<InkPtr>& inks, const std::vector<std::string>& names,
                                     const QString& objectName, const std::set<InkPtr>& greyed)
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int n = int(inks.size());
    ColorValueWidget* channels =
        newColorValueWidget(objectName, m_channelsHolder, n, {QString(), 0, 1}, horizontal ? 2 : 1);
    channels->setAllSecondaryTexts(QStringLiteral("%"));
    for (int i = 0; i < n; ++i) {
        const auto u = std::size_t(i);
        // names may be shorter than inks; the remaining rows then get a swatch but no
        // abbreviation.
        if (u < names.size()) {
            QString name = qStringFromUtf8(names[u]);
            // Just single letters are raised: "c" becomes "C", or "C:" in the horizontal
            // arrangement, while "Or" keeps its case.
            if (name.size() == 1)
                name = name.toUpper();
            if (horizontal)
                name += QLatin1Char(':');
            channels->setChannelText(i, name);
        }
        channels->setRowPixmap(i, colorObjectSwatchPixmap(inks[u]));
        // The set compares shared pointers, not ink contents, so greyed must hold the very ink
        // objects passed in inks. A separate but equal ink would not grey its row.
        channels->setLabelActive(i, greyed.count(inks[u]) == 0);
    }
    m_channelsHolder->setWidget(channels);
}

void PatchDetailsWidget::showValues(const std::vector<double>& channelValues, const std::vector<double>& targetLab,
                                    const std::vector<double>& measuredLab, double deltaE)
{
    if (ColorValueWidget* channels = channelWidget()) {
        const std::size_t rows = channels->valueLabels().size();
        // Fewer values than rows would be read past their end: show none.
        if (channelValues.empty() || channelValues.size() < rows) {
            channels->setValues(nullptr, nullptr);
        } else {
            // The rows carry a "%" sign, so fractions are scaled first: 0.4 is shown as 40. A list
            // longer than the rows is accepted too.
            const std::vector<double> percentages =
                rescaleValues(channelValues.data(), unsigned(channelValues.size()), 0, 1, 0, 100);
            channels->setValues(percentages.data(), nullptr);
        }
    }
    showLab(m_targetLab, targetLab);
    showLab(m_measuredLab, measuredLab);
    // The same limit as in showLab: labDisplayColor reads three entries, so a shorter list gives
    // an invalid QColor instead.
    const QColor first = targetLab.size() >= 3 ? labDisplayColor(targetLab) : QColor();
    const QColor second = measuredLab.size() >= 3 ? labDisplayColor(measuredLab) : QColor();
    m_swatch->setColors(first, second);
    // The difference is shown as passed in; it isn't computed from the two Lab values here, so the
    // caller has to keep them consistent.
    m_deltaValue->setText(qStringFromUtf8(formatDoubleStd(deltaE, 2, 0)));
}

// Both widgets are kept for the next switch, so the current one is taken out of the holder and not
// deleted.
void PatchDetailsWidget::setMeasuredVisible(bool visible)
{
    m_measuredHolder->takeWidget();
    if (visible)
        m_measuredHolder->setWidget(m_measuredLab);
    else
        m_measuredHolder->setWidget(m_strut);
    // After the move: taking a new parent hides a widget.
    m_measuredLab->setVisible(visible);
    m_strut->setVisible(!visible);
    // The difference goes with the measured values it refers to. The swatch is left alone and
    // keeps showing both colours.
    m_deltaValue->setVisible(visible);
    m_deltaCaption->setVisible(visible);
}

// Titles are used as given: unlike in the constructor, an empty one isn't replaced by a default.
void PatchDetailsWidget::setTitles(const QString& targetTitle, const QString& measuredTitle)
{
    m_targetLab->setTitle(targetTitle);
    m_measuredLab->setTitle(measuredTitle);
}
