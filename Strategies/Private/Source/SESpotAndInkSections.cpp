// The read-only page of the spot-colour section: the strategy's exception
// inks.
#include "Strategies/SESpotAndInkSections.h"

#include "Strategies/StrategyEditorModel.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A page of one label that lists lines of the strategy.
QLabel* addListLabel(QWidget* section)
{
    auto* label = new QLabel(section);
    label->setObjectName(QStringLiteral("SECTION CONTENTS"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(section);
    layout->addWidget(label);
    layout->addStretch();
    return label;
}

QString inkText(const InkModelPtr& ink)
{
    return ink ? qStringFromUtf8(ink->bookName() + " / " + ink->inkName()) : QStringLiteral("?");
}

QString linesOr(const QStringList& lines, const char* emptyKey)
{
    return lines.isEmpty() ? translateToQString(emptyKey) : lines.join(QLatin1Char('\n'));
}

} // namespace

SEConvertSpotColorsSection::SEConvertSpotColorsSection(StrategyEditorWidget* editor) : StrategyEditorSection(editor)
{
    addListLabel(this);
}

SEConvertSpotColorsSection::~SEConvertSpotColorsSection() = default;
QPixmap SEConvertSpotColorsSection::sectionIcon() const
{
    return QPixmap(QStringLiteral(":/StrategySectionConvertSpotColors.png"));
}
std::string SEConvertSpotColorsSection::sectionTitle() const { return "CONVERT SPOT COLORS"; }

void SEConvertSpotColorsSection::refresh()
{
    QStringList lines;
    if (const auto strategy = model()->strategy())
        for (const auto& ink : strategy->exceptionInks())
            lines << inkText(ink);
    findChild<QLabel*>(QStringLiteral("SECTION CONTENTS"))->setText(linesOr(lines, "NO SPOT COLOR EXCEPTIONS"));
}
