// Switches through which an item delegate has the model leave out the text or
// the decoration of the one cell it is painting, so that it can draw those
// parts itself on top of the standard painting.
#pragma once

class QVariant;

class ItemQtModelBase
{
public:
    ItemQtModelBase();
    virtual ~ItemQtModelBase();

    void setSuppressText(bool on) { suppressText_ = on; }
    bool suppressText() const { return suppressText_; }
    void setSuppressDecoration(bool on) { suppressDecoration_ = on; }
    bool suppressDecoration() const { return suppressDecoration_; }

    // A decoration pixmap as an icon that shows the same picture when the
    // row is selected, so that selected rows show it untinted.
    static QVariant untintedIcon(const QVariant& decoration);

private:
    bool suppressText_ = false;
    bool suppressDecoration_ = false;
};
