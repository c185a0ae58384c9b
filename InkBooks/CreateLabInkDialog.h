// The dialog that makes a new ink from Lab values, typed or picked on the
// a/b plane, with an LCH mode that only changes how the second and third
// channel are shown; and the square a/b-plane picker it uses.
#pragma once

#include <QDialog>
#include <QImage>
#include <QMetaObject>
#include <QWidget>

#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class BackgroundGenerator;
class InkModel;
class QComboBox;
class QDoubleValidator;
class QLabel;
class QPushButton;
class QSlider;
class RevertingLineEdit;

// The a/b plane at one lightness in a logical square of 256 units: a runs
// to the right, b upwards. A mouse press reports the point under it.
class QuickSelector : public QWidget
{
public:
    explicit QuickSelector(QWidget* parent = nullptr);
    ~QuickSelector() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

    // Draws the plane again after the lightness changed.
    void updatePlane();

    double lightness = 75;
    double markedA = 0;
    double markedB = 0;

    boost::signals2::signal<void(int a, int b)> pointPicked;

    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    boost::shared_ptr<BackgroundGenerator> m_generator;
    // The image reads these bytes: kept as long as the image is.
    boost::shared_array<unsigned char> m_rgb;
    QImage m_image;
};

class CreateLabInkDialog : public QDialog
{
public:
    explicit CreateLabInkDialog(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CreateLabInkDialog() override;

    // A new ink of the chosen Lab, without name and ink book.
    boost::shared_ptr<InkModel> labInk() const;

    const double* lab() const { return m_lab; }
    bool isLchMode() const { return m_lch; }
    QuickSelector* picker() const { return m_picker; }
    QSlider* slider(int channel) const { return m_sliders[channel]; }
    RevertingLineEdit* edit(int channel) const { return m_edits[channel]; }
    QLabel* channelLabel(int channel) const { return m_labels[channel]; }
    QLabel* swatch() const { return m_swatch; }
    QComboBox* colorSpaceSelector() const { return m_combo; }

    void onColorSpaceChanged(int index);
    void onLEdited();
    void onAOrCEdited();
    void onBOrHEdited();
    void onLSliderMoved();
    void onAOrCSliderMoved();
    void onBOrHSliderMoved();
    void onPlanePicked(int a, int b);

private:
    void updatePreview();
    void connectSelectors();
    void disconnectSliders();
    void showNumber(int channel, double value);
    double editNumber(int channel) const;
    void redrawPicker(double lightness);
    void setLabFromLch(double c, double hueDegrees);

    double m_lab[3] = {100, 0, 0};
    bool m_lch = false;
    QComboBox* m_combo;
    QLabel* m_labels[3];
    QSlider* m_sliders[3];
    RevertingLineEdit* m_edits[3];
    QDoubleValidator* m_lValidator;
    QDoubleValidator* m_abValidator;
    QDoubleValidator* m_cValidator;
    QDoubleValidator* m_hValidator;
    QLabel* m_swatch;
    QuickSelector* m_picker;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QMetaObject::Connection m_sliderConnections[3];
    boost::signals2::scoped_connection m_pickerConnection;
};
