/*
 * Builds the message panes of the import dialog, which all show one centred, wrapping label that
 * fills the pane.
 */
#include "ImportPanes.h"

#include "View/TranslatedTexts.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// Installs the pane's layout, so call it once per pane: a widget takes only one. The label and
// layout belong to the pane and are deleted with it.
QLabel* addCentredText(QWidget* pane, const QString& text)
{
    auto* label = new QLabel(text, pane);
    label->setObjectName("PANE TEXT");
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return label;
}

} // namespace

NoPreviewAvailablePane::NoPreviewAvailablePane(QWidget* parent) : QWidget(parent)
{
    setObjectName("NO PREVIEW AVAILABLE PANE");
    QLabel* label = addCentredText(this, translateToQString("NO PREVIEW AVAILABLE"));
    // Replaces the general object name that the helper gave the label.
    label->setObjectName("NO PREVIEW AVAILABLE");
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(palette);
}

PreviewErrorPane::PreviewErrorPane(QWidget* parent, const QString& message) : QWidget(parent)
{
    setObjectName("PREVIEW ERROR PANE");
    // The message is inserted after translation, so the translated text must keep its %1.
    addCentredText(this, translateToQString("AN ERROR OCCURED GENERATING THE PREVIEW: %1").arg(message));
}

ImportErrorPane::ImportErrorPane(QWidget* parent, const QString& message) : QWidget(parent)
{
    setObjectName("IMPORT ERROR PANE");
    addCentredText(this, translateToQString("AN ERROR OCCURED DURING IMPORT: %1").arg(message));
}
