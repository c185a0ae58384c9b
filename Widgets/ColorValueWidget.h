// The channel values of one colour as a small grid (icon, channel name,
// value, unit per channel) with an optional bold title and separator line;
// LabValueWidget is preset with the rows L, a, b, C and H.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class ElidingLabel;
class LineWidget;

class ColorValueWidget : public QWidget
{
public:
    struct TitleOptions
    {
        QString title;     // empty: no title
        int position = 0;  // 0 above the values, 1 below, others nowhere
        int alignment = 0; // 1 centred, 2 right, others left
    };

    ColorValueWidget(QWidget* parent, const std::vector<QString>& channelNames, const TitleOptions& title,
                     Qt::Orientation orientation);
    ColorValueWidget(QWidget* parent, int channelCount, const TitleOptions& title, Qt::Orientation orientation);
    ~ColorValueWidget() override;

    // Room, in pixels, between a caption and its value in rows.
    static constexpr int kCaptionGap = 6;

    // Operations on a channel ignore an index out of range.
    void setChannelText(int index, const QString& text);
    void setRowPixmap(int index, const QPixmap& pixmap);
    void setTitle(const QString& title);
    // One value per channel with one decimal; null values show the
    // placeholder (UTF-8), or nothing when that is null too.
    void setValues(const double* values, const char* placeholder);
    void setAllSecondaryTexts(const QString& text);
    void setLabelActive(int index, bool active);
    void setRowVisible(int index, bool visible);
    std::vector<QLabel*> valueLabels() const { return m_valueLabels; }
    ElidingLabel* titleLabel() const { return m_titleLabel; }
    LineWidget* titleLine() const { return m_titleLine; }

private:
    void build(int channelCount, const TitleOptions& title, Qt::Orientation orientation);
    bool valid(int index) const { return index >= 0 && index < int(m_valueLabels.size()); }

    std::vector<QLabel*> m_iconLabels;
    std::vector<QLabel*> m_channelLabels;
    std::vector<QLabel*> m_valueLabels;
    std::vector<QLabel*> m_unitLabels;
    ElidingLabel* m_titleLabel = nullptr;
    LineWidget* m_titleLine = nullptr;
};

class LabValueWidget : public ColorValueWidget
{
public:
    LabValueWidget(QWidget* parent, const TitleOptions& title, Qt::Orientation orientation);
    ~LabValueWidget() override;
};
