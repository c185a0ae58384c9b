// The small panes that the import dialog's details area shows when there is
// nothing else: no preview, a failed load, a failed import.
#pragma once

#include <QWidget>

class QString;

class NoPreviewAvailablePane : public QWidget
{
public:
    explicit NoPreviewAvailablePane(QWidget* parent);
};

class PreviewErrorPane : public QWidget
{
public:
    PreviewErrorPane(QWidget* parent, const QString& message);
};

class ImportErrorPane : public QWidget
{
public:
    ImportErrorPane(QWidget* parent, const QString& message);
};
