// The picture of an extended-gamut profile's sections: the CMYK section as
// a disc, the extra-ink sections as ring sectors around it in their inks'
// colours. A click reports the section under the mouse.
#pragma once

#include "Octavane/OctavaneTypes.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

class InkModel;

// 1 cyan, magenta, yellow, black; 2 red, orange; 4 green; 8 blue, violet;
// 0 otherwise.
int sectionBitOfInk(TCMS::InkSetInk ink);
// The bit of the first extra ink, 1 for process inks only, 0 when empty.
int sectionBitOfInks(const std::vector<TCMS::InkSetInk>& inks);

class OctavaneSectionsIcon : public QWidget
{
    Q_OBJECT
public:
    OctavaneSectionsIcon(QWidget* parent, bool clickable);
    ~OctavaneSectionsIcon() override;

    void setInkSet(int inkSet, const std::vector<boost::shared_ptr<InkModel>>& inks);
    void setSectionStates(const std::vector<TCMS::InkSetInk>& inks);
    void setHighlightMask(int mask);
    int highlightMask() const { return m_highlightMask; }
    int shownMask() const { return m_shownMask; }
    bool setSectionLabel(int bit, const QString& label);
    QString sectionLabel(int bit) const;
    bool setSectionColor(int bit, const QColor& color);
    QColor sectionColor(int bit) const;
    // The CMYK disc's picture as last painted.
    QString cmykPicture() const { return m_cmykPicture; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void sectionClicked(int bit);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Section
    {
        QColor color;
        QPixmap picture;
        QString label;
        double x;
        double y;
    };

    void setSectionFromInk(int bit, int ink, const boost::shared_ptr<InkModel>& model);
    void drawSection(QPainter& painter, const QSize& size, int bit, bool faded) const;

    int m_shownMask = 0;
    int m_highlightMask = 0;
    std::map<int, Section> m_sections;
    QString m_cmykPicture;
};
