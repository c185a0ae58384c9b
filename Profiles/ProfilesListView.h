// The profiles explorer's list view: a colour-object list of its own class,
// so that styles and tests tell it from the other explorers' lists.
#pragma once

#include "View/ColorObjectListView.h"

class ProfilesListView : public ColorObjectListView
{
    Q_OBJECT
public:
    explicit ProfilesListView(QWidget* parent = nullptr);
    ~ProfilesListView() override;
};
