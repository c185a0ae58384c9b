#include "ImportPanes.h"

#include "View/TranslatedTexts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

void addCentredText(QWidget* pane, const QString& text)
{
    auto* label = new QLabel(text, pane);
    label->setObjectName("PANE TEXT");
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->addWidget(label);
}

} // namespace

NoPreviewAvailablePane::NoPreviewAvailablePane(QWidget* parent) : QWidget(parent)
{
    setObjectName("NO PREVIEW AVAILABLE PANE");
    addCentredText(this, translateToQString("NO PREVIEW AVAILABLE"));
}

PreviewErrorPane::PreviewErrorPane(QWidget* parent, const QString& message) : QWidget(parent)
{
    setObjectName("PREVIEW ERROR PANE");
    addCentredText(this, message);
}

ImportErrorPane::ImportErrorPane(QWidget* parent, const QString& message) : QWidget(parent)
{
    setObjectName("IMPORT ERROR PANE");
    addCentredText(this, message);
}
