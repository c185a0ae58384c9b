// One page of a test chart on screen, drawn by the chart library through the
// chart-writer interface: patches in the colours they get when printed
// (simulated through the output profile and shown through the monitor
// profile), ink percentages as tool tips, a highlighted patch, and the ink
// coverages of a clicked patch. Also the navigation of the page: zooming
// within fixed bounds, rubber-band zoom, panning and fitting.
#pragma once

#include "Imported/HueChartShared/ChartWriter.h"
#include "Imported/HueMeasureUiShared/ColorValues.h"
#include "AppServices/Signals.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QObject>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ProfileModel;
class ChartRefinementItem;
class QGraphicsScene;

// A patch of the page: its channel values (1 = no ink) and the ink names of
// its tool tip; room around it for the highlight shadow.
class ChartPatch : public QObject, public QGraphicsRectItem
{
    Q_OBJECT
public:
    ChartPatch(const QRectF& rect, const std::vector<double>& values, const std::vector<std::string>& inkNames);
    ~ChartPatch() override;

    const std::vector<double>& values() const { return m_values; }
    const std::vector<std::string>& inkNames() const { return m_inkNames; }
    // 1 - value per channel.
    std::vector<double> coverages() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    void clicked(ChartPatch* patch);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::vector<double> m_values;
    std::vector<std::string> m_inkNames;
};

// Outlines and filled shapes of the page, drawn antialiased.
class ChartShape : public QGraphicsPolygonItem
{
public:
    explicit ChartShape(const QPolygonF& polygon);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

class ChartView : public VEDEvive::TChartWriterInterface, public QGraphicsView
{
public:
    enum InteractionMode : int {
        SelectionMode = 0,
        ZoomInMode = 1,
        ZoomOutMode = 2,
        PanMode = 3
    };

    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // The coverages of a patch clicked in selection mode.
    boost::signals2::signal<void(std::vector<double>)> patchClicked;

    // An empty display name stands for the colour settings' default monitor
    // profile; a name no profile carries leaves the view without display
    // profile (patches are then not drawn).
    virtual void setProfile(const boost::shared_ptr<ProfileModel>& profile, const std::string& displayProfile);
    // Takes profile, inks, process-channel map and spot colours from the
    // strategy of the first refinement item.
    void setRefinementModels(const std::vector<boost::shared_ptr<ChartRefinementItem>>& models);
    void setInkNames(const std::vector<std::string>& names);
    // For each process channel, the index of the profile ink it drives.
    void setChannelToInkMap(const std::vector<int>& map) { m_channelToInk = map; }
    void setSpotColors(const std::vector<Measure::RGBValue>& colors) { m_spotColors = colors; }

    boost::shared_ptr<ProfileModel> chartProfile() const { return m_profile; }
    boost::shared_ptr<ProfileModel> displayProfile() const { return m_displayProfile; }
    const std::vector<std::string>& inkNames() const { return m_inkNames; }
    const std::vector<int>& channelToInkMap() const { return m_channelToInk; }
    const std::vector<Measure::RGBValue>& spotColors() const { return m_spotColors; }
    int channelCount() const { return m_channels; }
    QGraphicsScene* chartScene() const { return m_scene; }
    const std::vector<ChartPatch*>& patches() const { return m_patches; }

    // The chart writer's operations (0 = done).
    int setupPage(int channels, double width, double height, double patchWidth, double patchHeight,
                  const char* fontFamily) override;
    int beginPage() override;
    int endPage() override;
    int setOrigin(double x, double y) override;
    int setPatchSize(double width, double height) override;
    int drawPatch(const double* values, double x, double y) override;
    int drawText(const char* text, int size, double x, double y, int orientation, int alignment, bool inverse) override;
    int drawLine(double x1, double y1, double x2, double y2, double width) override;
    int drawPolygon(int count, const double* xs, const double* ys, bool filled, const double* values) override;
    int drawBarcode(const char* text, double x, double y, double width, double height) override;
    int drawImage(const char* path, double x, double y, double width, double height) override;

    // The display colour of channel values; empty when it cannot be computed.
    virtual Measure::RGBValue patchColor(const std::vector<double>& values);

    void setHighlightEnabled(bool enabled);
    bool highlightEnabled() const { return m_highlightEnabled; }
    // Highlights the first patch whose coverages lie within 0.001 of these.
    bool highlightPatch(const std::vector<double>& coverages);
    void highlightItem(QGraphicsItem* item);
    bool highlightedCoverages(std::vector<double>& coverages) const;
    QGraphicsItem* highlightedItem() const { return m_highlighted; }

    // Scene units per millimetre, and the conversions of chart positions.
    double scale() const;
    double toScene(double mm) const;
    double fromScene(double units) const;
    double absoluteX(double x) const { return x + m_originX; }
    double absoluteY(double y) const { return y + m_originY; }
    double relativeX(double x) const { return x - m_originX; }
    double relativeY(double y) const { return y - m_originY; }

    // Navigation.
    void setInteractionMode(InteractionMode mode);
    InteractionMode interactionMode() const { return m_mode; }
    void fitToScene();
    void zoomBy(double factor, const QPointF& centre);
    void setZoom(double factor, const QPointF& centre);
    void zoomIn(const QPointF& centre);
    void zoomOut(const QPointF& centre);
    double zoomFactor() const { return m_zoom; }

    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onPatchClicked(ChartPatch* patch);
    QPointF scenePoint(double x, double y) const;

    bool m_highlightEnabled = false;
    int m_channels = 0;
    double m_patchWidth = 0.0;
    double m_patchHeight = 0.0;
    double m_defaultPatchWidth = 0.0;
    double m_defaultPatchHeight = 0.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    std::string m_fontFamily;
    QGraphicsScene* m_scene = nullptr;
    boost::shared_ptr<ProfileModel> m_profile;
    boost::shared_ptr<ProfileModel> m_displayProfile;
    std::vector<std::string> m_inkNames;
    QGraphicsItem* m_highlighted = nullptr;
    std::vector<ChartPatch*> m_patches;
    InteractionMode m_mode = SelectionMode;
    std::vector<Measure::RGBValue> m_spotColors;
    std::vector<int> m_channelToInk;
    double m_zoom = 1.0;
};
