// One plane of colour space for the two-dimensional viewer: the a*b* plane
// at a lightness (type 0) or the lightness/chroma plane at a hue (type 3),
// painted with its colours, the gamut outlines of the chosen profiles,
// arrowed axes with a grid, and a marker for every ink.
#pragma once

#include "View/TwoDViewerEntries.h"
#include "AppServices/Signals.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>

#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class BackgroundGenerator;

// An image over a shared buffer: copies share both.
struct PlaneImage
{
    boost::shared_array<unsigned char> bytes;
    QImage image;
};

class TwoDViewerScene : public QGraphicsScene
{
public:
    static constexpr int Resolution = 256;

    // value: the hue for plane type 3, else the lightness. The scene is
    // owned by its viewer and drawn by the one view that shows it.
    TwoDViewerScene(QWidget* viewer, boost::shared_ptr<ProfilesViewerList> profiles, int planeType, int value,
                    boost::shared_ptr<TwoDInkList> inks);
    ~TwoDViewerScene() override;

    void setProfilesShown(bool source, bool destination, bool update);
    void setHue(double hue, bool update);
    void setLightness(double lightness, bool update);
    void setPlaneType(int type, bool update);
    void setLabelsShown(bool shown, bool update);
    void setAxisShown(bool shown);
    // Scene units per plane unit; the view sets it from its width.
    void setZoom(double zoom) { m_zoom = zoom; }

    PlaneImage lightnessPlaneBackground();
    PlaneImage huePlaneBackground();
    // The translucent image of the gamut slices of the shown profiles; as
    // its last step it rebuilds the ink items without an update.
    PlaneImage buildGamutImage();
    // Deletes every item and makes the ink items anew; the number of inks.
    int refreshInkItems(bool update);
    void addInkItems(const TwoDInkRepresentativePtr& ink);
    void onPatchClicked(int value);

    int planeType() const { return m_planeType; }
    double hue() const { return m_hue; }
    double lightness() const { return m_lightness; }
    double zoom() const { return m_zoom; }
    bool showSource() const { return m_showSource; }
    bool showDestination() const { return m_showDestination; }
    bool showLabels() const { return m_showLabels; }
    bool showAxis() const { return m_showAxis; }
    const PlaneImage& gamutImage() const { return m_gamutImage; }
    const PlaneImage& backgroundImage() const { return m_backgroundImage; }

    // A plane value chosen in the scene: an ink clicked, or the snap of a
    // plane-type change to an ink.
    boost::signals2::signal<void(int)> valueSelected;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    // Shows the plane of the type at its stored value: gamut image first,
    // then the background.
    void movePlane(int type, bool update);
    PlaneImage planeBackground(int type, double value);
    QGraphicsView* mappingView() const;

    double m_zoom = 1.0;
    boost::shared_ptr<ProfilesViewerList> m_profiles;
    int m_resolution = Resolution;
    int m_planeType = 0;
    bool m_showSource = true;
    bool m_showLabels = false;
    bool m_showDestination = true;
    bool m_showAxis = true;
    boost::shared_ptr<BackgroundGenerator> m_background;
    double m_hue = 1.0;
    double m_lightness = 75.0;
    boost::shared_array<unsigned char> m_pixels;
    std::vector<int> m_coverage;
    boost::shared_array<unsigned char> m_backgroundColours;
    PlaneImage m_gamutImage;
    PlaneImage m_backgroundImage;
    boost::shared_ptr<TwoDInkList> m_inks;
};

// Shows the scene and sets its zoom from the view's width.
class TwoDViewerGraphicsView : public QGraphicsView
{
public:
    TwoDViewerGraphicsView(TwoDViewerScene* scene, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TwoDViewerScene* m_scene;
};
