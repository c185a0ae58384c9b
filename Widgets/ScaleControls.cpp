// Scale slider wiring and the line splitter's handles.
#include "Widgets/ScaleControls.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>

namespace {

int hundredths(double value) { return static_cast<int>(value * 100); }

} // namespace

ScaleSlider::ScaleSlider(QWidget* parent, const boost::shared_ptr<RangeValueModel>& model)
    : QWidget(parent), model(model)
{
    valueConnection = model->valueChanged.connect([this](double value) {
        if (!updating)
            slider_->setValue(hundredths(value));
    });
    rangeConnection = model->rangeChanged.connect(
        [this](double minimum, double maximum) { slider_->setRange(hundredths(minimum), hundredths(maximum)); });

    smallerLabel = new QLabel(this);
    smallerLabel->setPixmap(QPixmap(":/ScaleSmallerIcon.png"));
    biggerLabel = new QLabel(this);
    biggerLabel->setPixmap(QPixmap(":/ScaleBiggerIcon.png"));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setAttribute(Qt::WA_MacSmallSize);
    slider_->setRange(hundredths(model->minimum()), hundredths(model->maximum()));
    slider_->setValue(hundredths(model->value()));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(smallerLabel, 0, Qt::AlignVCenter);
    layout->addWidget(slider_, 0, Qt::AlignVCenter);
    layout->addWidget(biggerLabel, 0, Qt::AlignVCenter);

    // While the user drags, the model's answer must not move the slider back.
    sliderConnection =
        makeScopedQtConnection(sigfwd::connect(slider_, &QAbstractSlider::valueChanged, [this](int value) {
            updating = true;
            this->model->setValue(value / 100.0);
            updating = false;
        }));
}

ScaleSlider::~ScaleSlider() = default;

LineSplitter::LineSplitter(QWidget* parent) : QSplitter(parent), lineColor_(::lineColor()) {}

LineSplitter::LineSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), lineColor_(::lineColor())
{}

LineSplitter::~LineSplitter() = default;

QSplitterHandle* LineSplitter::createHandle() { return new LineSplitterHandle(orientation(), this); }

LineSplitterHandle::LineSplitterHandle(Qt::Orientation orientation, LineSplitter* parent)
    : QSplitterHandle(orientation, parent)
{}

LineSplitterHandle::~LineSplitterHandle() = default;

LineSplitter* LineSplitterHandle::lineSplitter() const { return static_cast<LineSplitter*>(splitter()); }

QSize LineSplitterHandle::sizeHint() const
{
    const int width = lineSplitter()->lineWidth();
    return orientation() == Qt::Horizontal ? QSize(width, 0) : QSize(0, width);
}

void LineSplitterHandle::resizeEvent(QResizeEvent* event)
{
    setAttribute(Qt::WA_MouseNoMask);
    const int grab = lineSplitter()->lineWidth() + 1;
    if (orientation() == Qt::Horizontal)
        setContentsMargins(grab, 0, grab, 0);
    else
        setContentsMargins(0, grab, 0, grab);
    setMask(contentsRect());
    QWidget::resizeEvent(event);
}

void LineSplitterHandle::paintEvent(QPaintEvent*)
{
    if (lineSplitter()->lineWidth() <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), lineSplitter()->lineColor());
}
