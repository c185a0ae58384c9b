// The press cards of the icon view of all presses: a picture of the press
// model with its status light and one-click verb, the panel of the press's
// parameters and of its current configuration, and the line of its
// unfinished task. A card talks back only through its delegate's action
// signal: 0 set profile, 1 choose the current configuration, 2 set ink
// limits.
#pragma once

#include "Widgets/IconItemDelegate.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <QPixmap>
#include <QPointer>
#include <QString>

#include <vector>

class DigitalPressIconIndexWidget;
class DigitalPressModel;
class DigitalPressUnfinishedTaskIconWidget;
class ElidingLabel;
class HyperLink;
class QLabel;
class QPushButton;

enum DigitalPressCardEvent {
    PressCardSetProfile = 0,
    PressCardSelectCurrentConfiguration = 1,
    PressCardSetInkLimits = 2
};

// The large picture of a press maker (0 Durst, 1 Epson, 2 HP, other) and,
// for HP, its model family.
const char* pressLargePicturePath(int vendor, int hpModel);
// The large status light of a configuration status; empty for other values.
QString pressStatusLightPath(int status);

class DigitalPressIconIndexWidgetDelegate : public IconIndexWidgetDelegate
{
public:
    explicit DigitalPressIconIndexWidgetDelegate(QAbstractItemView* owner);
    ~DigitalPressIconIndexWidgetDelegate() override;

    IconIndexWidget* createIndexWidget(QWidget* parentView, IconIndexWidgetDelegate* delegate,
                                       const QModelIndex& sourceIndex) override;
    int selectionStyle(const QModelIndex& index) const override;

    // Every card made so far reads its press again.
    void refreshCards();

private:
    std::vector<QPointer<IconIndexWidget>> m_cards;
    boost::signals2::scoped_connection m_unitsChanged;
};

class DigitalPressIconWidget : public QWidget
{
public:
    DigitalPressIconWidget(QWidget* parent, DigitalPressIconIndexWidget* card);
    ~DigitalPressIconWidget() override;

    void setPress(const boost::shared_ptr<DigitalPressModel>& press);
    void setStatus(int status);
    void setButtonMode(int mode);

    QPixmap pressPicture() const { return m_picture; }
    QPixmap statusLight() const { return m_light; }
    QString picturePath() const { return m_picturePath; }
    QString lightPath() const { return m_lightPath; }
    QPushButton* button() const { return m_button; }
    int buttonMode() const { return m_mode; }
    // Where the picture and the light are drawn in the rectangle.
    QPoint pictureOrigin(const QRect& rect) const;
    QPoint lightOrigin(const QRect& rect) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DigitalPressIconIndexWidget* m_card;
    boost::shared_ptr<DigitalPressModel> m_press;
    QPixmap m_picture;
    QString m_picturePath;
    QPixmap m_light;
    QString m_lightPath;
    QPushButton* m_button;
    int m_mode = 0;
};

class DigitalPressParamsWidget : public QWidget
{
public:
    DigitalPressParamsWidget(QWidget* parent, DigitalPressIconIndexWidget* card);
    ~DigitalPressParamsWidget() override;

    void setPress(const boost::shared_ptr<DigitalPressModel>& press);
    // The print-settings link: the device preferences of the current
    // configuration.
    void editPrintSettings();

    ElidingLabel* pressNameLabel() const { return m_pressName; }
    ElidingLabel* pressServerLabel() const { return m_pressServer; }
    ElidingLabel* dfeServerLabel() const { return m_dfeServer; }
    ElidingLabel* typeLabel() const { return m_type; }
    HyperLink* configurationLink() const { return m_configurationLink; }
    HyperLink* printSettingsLink() const { return m_printSettingsLink; }
    ElidingLabel* substrateLabel() const { return m_substrate; }
    ElidingLabel* printDimensionsLabel() const { return m_printDimensions; }
    ElidingLabel* inkSetLabel() const { return m_inkSet; }
    ElidingLabel* profileLabel() const { return m_profile; }
    ElidingLabel* inkLimitationLabel() const { return m_inkLimitation; }
    ElidingLabel* setUpLabel() const { return m_setUp; }
    ElidingLabel* lastLineLabel() const { return m_lastLine; }
    ElidingLabel* screeningLabel() const { return m_screening; }
    ElidingLabel* inkTypeLabel() const { return m_inkType; }

private:
    boost::shared_ptr<DigitalPressModel> m_press;
    DigitalPressIconIndexWidget* m_card;
    ElidingLabel* m_pressServer;
    ElidingLabel* m_dfeServer;
    ElidingLabel* m_pressName;
    ElidingLabel* m_type;
    HyperLink* m_printSettingsLink;
    HyperLink* m_configurationLink;
    ElidingLabel* m_substrate;
    ElidingLabel* m_printDimensions;
    ElidingLabel* m_inkSet;
    ElidingLabel* m_profile;
    ElidingLabel* m_inkLimitation;
    ElidingLabel* m_setUp;
    ElidingLabel* m_lastLine;
    ElidingLabel* m_screening;
    ElidingLabel* m_inkType;
};

class DigitalPressUnfinishedTasksWidget : public QWidget
{
public:
    explicit DigitalPressUnfinishedTasksWidget(QWidget* parent);
    ~DigitalPressUnfinishedTasksWidget() override;

    void setPress(const boost::shared_ptr<DigitalPressModel>& press);

    DigitalPressUnfinishedTaskIconWidget* iconWidget() const { return m_icon; }
    QLabel* textLabel() const { return m_text; }

private:
    DigitalPressUnfinishedTaskIconWidget* m_icon;
    QLabel* m_text;
};

class DigitalPressIconIndexWidget : public IconIndexWidget
{
public:
    DigitalPressIconIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate);
    ~DigitalPressIconIndexWidget() override;

    void updateFromIndex(const QModelIndex& index, bool selected) override;
    // Passes a card event on to the delegate with the card's index.
    void notifyDelegate(int code);

    DigitalPressIconWidget* iconWidget() const { return m_icon; }
    DigitalPressParamsWidget* paramsWidget() const { return m_params; }
    DigitalPressUnfinishedTasksWidget* unfinishedTasksWidget() const { return m_tasks; }

private:
    DigitalPressIconWidget* m_icon;
    DigitalPressParamsWidget* m_params;
    DigitalPressUnfinishedTasksWidget* m_tasks;
};
