// The strategy name checks and their warnings.
#include "Strategies/StrategyNames.h"

#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QMessageBox>

namespace {

bool isEdgeSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The key of the first rule the name breaks; empty when it breaks none.
QString nameProblem(const std::string& name)
{
    if (name.empty())
        return translateToQString("PLEASE ENTER A NAME");
    if (isEdgeSpace(name.front()) || isEdgeSpace(name.back()))
        return translateToQString("COLOR STRATEGY NAMES CANNOT START OR END WITH SPACES.");
    if (findStrategyByName(name))
        return translateToQString("A COLOR STRATEGY WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.")
            .arg(qStringFromUtf8(name));
    return QString();
}

int checkName(QWidget* parent, const std::string& name, const char* titleKey)
{
    const QString problem = nameProblem(name);
    if (problem.isEmpty())
        return 0;
    if (!parent)
        return 2;
    const auto answer = QMessageBox::warning(parent, translateToQString(titleKey), problem,
                                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    return answer == QMessageBox::Ok ? 1 : 2;
}

} // namespace

int validateNewStrategyName(QWidget* parent, const std::string& name)
{
    return checkName(parent, name, "CREATE COLOR STRATEGY");
}

int validateStrategyRename(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& strategy,
                           const std::string& newName)
{
    if (const auto model = boost::dynamic_pointer_cast<StrategyModel>(strategy))
        if (model->strategyName() == newName)
            return 0;
    return checkName(parent, newName, "RENAME COLOR STRATEGY");
}
