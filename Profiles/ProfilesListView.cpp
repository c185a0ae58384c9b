/*
 * Constructs the profiles list on its base view, adding no behaviour.
 */
#include "Profiles/ProfilesListView.h"

ProfilesListView::ProfilesListView(QWidget* parent) : ColorObjectListView(parent) {}

ProfilesListView::~ProfilesListView() = default;
