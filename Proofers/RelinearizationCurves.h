// Building blocks of the relinearization views: the create-linearization
// settings, one row of the ink list (substrate or ink) and the 300 x 300
// chart of linearization curves (input percent across, output percent up).
#pragma once

#include "Widgets/ItemLists.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;

class CreateLinearizationSettingsWidget : public QWidget
{
public:
    explicit CreateLinearizationSettingsWidget(QWidget* parent = nullptr);
    ~CreateLinearizationSettingsWidget() override;

    QLabel* gamutReductionLink() const { return m_link; }
    QCheckBox* applyLinearization() const { return m_apply; }

private:
    QLabel* m_title;
    QLabel* m_link;
    QCheckBox* m_apply;
};

class InkLinearizationDataItem : public ItemModel
{
public:
    InkLinearizationDataItem(const std::string& name, std::uint32_t dotGain, const std::string& stateKey, bool selected,
                             std::uint32_t oldDotGain);
    ~InkLinearizationDataItem() override;

    std::string name;
    std::uint32_t dotGain;
    std::string stateKey;
    bool selected;
    std::uint32_t oldDotGain;
    double profileLab[3] = {0, 0, 0};
    bool profileLabUnknown = true;
    double measuredLab[3] = {0, 0, 0};
    bool measuredLabUnknown = true;
};

struct CurveEntry
{
    std::vector<double> values;
    std::string name;
    // 0 measured points, 1 correction curve, 2 old correction curve.
    int kind = 0;
    bool visible = false;
    QColor colour;
    // Connected entries are curves; the others are drawn as markers.
    bool connected = false;
};

class RelinearizationCurveDisplayWidget : public QWidget
{
public:
    // The result page draws markers at the measured values; the details of
    // the report draw everything from the pixel curves.
    enum Variant {
        ResultPageVariant = 0,
        DetailsVariant = 1
    };

    explicit RelinearizationCurveDisplayWidget(QWidget* parent = nullptr, Variant variant = ResultPageVariant);
    ~RelinearizationCurveDisplayWidget() override;

    QSize sizeHint() const override;
    void setCurves(const std::vector<CurveEntry>& entries);
    // The caller repaints after a batch of changes.
    void setCurveVisible(int index, bool visible);

    const std::vector<CurveEntry>& curves() const { return m_entries; }
    const std::vector<std::vector<double>>& pixelCurves() const { return m_pixels; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildPixelCurves();

    Variant m_variant;
    std::vector<CurveEntry> m_entries;
    std::vector<std::vector<double>> m_pixels;
};
