// The horizontal header of the list and tree views: it paints each section's
// title itself so that a check box, a drop-down arrow or a pixmap can stand
// beside the elided title, reports clicks on those through boost signals
// instead of sorting, and shows per-section tool tips after a short rest.
#pragma once

#include "AppServices/Signals.h"

#include <QHeaderView>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <map>

class ExtendedHeaderView : public QHeaderView
{
public:
    enum DecorationKind {
        NoDecoration = 0,
        CheckBoxDecoration = 1,
        DropDownDecoration = 2,
        PixmapDecoration = 3
    };

    boost::signals2::signal<void(int section, bool checked)> sectionChecked;
    boost::signals2::signal<void(int section, const QPoint& globalPos)> dropDownClicked;

    // The owner view is also the Qt parent.
    ExtendedHeaderView(Qt::Orientation orientation, QWidget* owner);
    ~ExtendedHeaderView() override;

    void setSectionDecoration(int section, int kind);
    int sectionDecoration(int section) const;
    void setSectionPixmap(int section, const QPixmap& pixmap, int margin, bool rightAligned);
    void setSectionChecked(int section, bool checked);
    bool isSectionChecked(int section) const;
    void setSectionToolTip(int section, const QString& toolTip);
    QString sectionToolTip(int section) const;
    // The untruncated title stored when the section's title had to be elided.
    QString sectionFullTitle(int section) const;
    void repaintSection(int section);
    // The width a section needs to show its whole title as this header paints
    // it: beside its pixmap, check box or drop-down arrow, and the sort mark
    // on the sorted section. The section's size hint asks for it.
    int titleRoom(int section) const;

    int hoverSection() const { return hoverSection_; }
    bool isToolTipPending() const { return toolTipTimer.isActive(); }
    // The text the tool tip of the hovered section shows, empty for none.
    QString pendingToolTipText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // The toolkit counts room for a sort mark on every section, which only
    // the sorted one draws, and none for the decorations this header draws.
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    struct SectionDecoration
    {
        int kind = 0;
        QPixmap pixmap;
        int margin = 0;
        int rightAligned = 0;
        bool checked = false;
        QString toolTip;
        QString fullTitle;
    };

    // The room paintSection keeps left and right of a section's title.
    void titleMargins(int section, int* left, int* right) const;
    SectionDecoration& record(int section);
    const SectionDecoration* findRecord(int section) const;
    // The decorated section under a position along the header, and whether
    // the position is in its check-box or drop-down hit zone.
    int decoratedSectionAt(int position, bool* inHitZone) const;
    int positionOf(const QMouseEvent* event) const;
    void setHeaderTextSuppressed(bool on) const;
    void showToolTip();

    QTimer toolTipTimer;
    mutable std::map<int, SectionDecoration> decorations;
    int hoverSection_ = -1;
    bool hoverOnDecoration = false;
};
