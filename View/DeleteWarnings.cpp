// The delete warnings ask the task-record model which unfinished tasks
// refer to each object; without that model no object counts as linked.
#include "View/DeleteWarnings.h"

#include "View/ColorObjectErrorItems.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/ColorObjectModel.h"

#include <QPushButton>
#include <QStringList>

namespace {

// Finds the unfinished tasks behind the objects about to be deleted and turns the user's answer
// into a result code. Both confirm functions start from this look-up and open no dialog when it
// finds nothing. Otherwise they list the tasks in an error dialog and compare the clicked button
// with the ones they added. The version for several objects also edits the caller's list, so the
// caller must read the code and the list together.
std::vector<IncompleteWorkRecordPtr> recordsReferencing(const boost::shared_ptr<ColorObjectModel>& object)
{
    const IncompleteWorkModel* model = incompleteWorkModel();
    return model && object ? model->recordsUsingObject(object) : std::vector<IncompleteWorkRecordPtr>();
}

// "<title> (<date and time>)".
QString taskLine(const IncompleteWorkRecord& record)
{
    return qStringFromStdString(record.title()) + QStringLiteral(" (")
           + formatRecordDateTime(record.creationDate(), true, 0) + QLatin1Char(')');
}

// Texts shared by both dialogs. The error list is used for warnings here, hence the new column
// title.
void prepare(MultipleErrorsDialog& dialog, const QString& message)
{
    dialog.setWindowTitle(translateToQString("CHROMAPLAN"));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog.setMessage(message);
    dialog.errorColumn()->setTitle(translateToQString("WARNING"));
}

} // namespace

int confirmDeleteColorObject(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& object)
{
    // A null object has no records, so the function returns before the name is read below.
    const std::vector<IncompleteWorkRecordPtr> records = recordsReferencing(object);
    if (records.empty())
        return DeleteUnlinked;

    const QString quotedName = QLatin1Char('\'') + qStringFromStdString(object->name()) + QLatin1Char('\'');
    // arg() fills both placeholders at once and leaves a name with "%" in it alone.
    const QString message = translateToQString("%1 HAS LINKS TO THE FOLLOWING UNFINISHED TASKS. THESE TASKS WILL BE "
                                               "INVALIDATED IF %1 IS DELETED.")
                                .arg(quotedName)
                            + QStringLiteral("\n\n") + translateToQString("DO YOU STILL WANT TO DELETE IT?");

    MultipleErrorsDialog dialog(parent);
    QPushButton* yes = dialog.addButton(QDialogButtonBox::AcceptRole, translateToQString("YES"));
    QPushButton* no = dialog.addButton(QDialogButtonBox::RejectRole, translateToQString("NO"));
    prepare(dialog, message);
    const QPixmap taskIcon(QStringLiteral(":/HeaderUnfinishedTaskIcon.png"));
    const QString linked = translateToQString("HAS LINKS TO THE ITEM");
    for (const IncompleteWorkRecordPtr& record : records)
        if (record)
            dialog.addError(createNonColorObjectErrorItem(0, taskIcon, taskLine(*record), linked));
    dialog.exec();

    // The result depends on which button was clicked, not on its role or on what exec() returns.
    if (dialog.clickedButton() == yes)
        return DeleteAll;
    if (dialog.clickedButton() == no)
        return DeleteOnlyUnlinked;
    return DeleteUnlinked;
}

int confirmDeleteColorObjects(QWidget* parent, std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                              bool offerCancel)
{
    // A single object gets the dialog that names it. NO empties the list, since its one object is
    // the linked one; YES leaves it as it was.
    if (objects.size() == 1) {
        const int result = confirmDeleteColorObject(parent, objects.front());
        if (result == DeleteOnlyUnlinked)
            objects.clear();
        return result;
    }
    if (objects.empty())
        return DeleteUnlinked;

    // Objects without tasks are set aside in their original order and the others become rows. For
    // A, B and C with tasks on B alone, unlinked holds A and C, and the dialog shows one row for
    // B.
    std::vector<boost::shared_ptr<ColorObjectModel>> unlinked;
    std::vector<ErrorItemPtr> rows;
    for (const boost::shared_ptr<ColorObjectModel>& object : objects) {
        const std::vector<IncompleteWorkRecordPtr> records = recordsReferencing(object);
        if (records.empty()) {
            unlinked.push_back(object);
            continue;
        }
        // All tasks of an object share its row, joined by commas, so an object appears once
        // however many tasks use it.
        QStringList lines;
        for (const IncompleteWorkRecordPtr& record : records)
            if (record)
                lines << taskLine(*record);
        rows.push_back(createColorObjectErrorItem(0, object, lines.join(QStringLiteral(", "))));
    }
    if (rows.empty())
        return DeleteUnlinked;

    const QString message = translateToQString("THE FOLLOWING ITEMS HAVE LINKS TO UNFINISHED TASKS. THE TASKS WILL BE "
                                               "INVALIDATED IF THE ITEMS ARE DELETED.")
                            + QStringLiteral("\n\n") + translateToQString("DO YOU STILL WANT TO DELETE THEM?");
    MultipleErrorsDialog dialog(parent);
    // All the buttons have the accept role, so the role cannot tell YES from NO; the pointers kept
    // here do.
    QPushButton* yes = dialog.addButton(QDialogButtonBox::AcceptRole, translateToQString("YES"));
    QPushButton* no = dialog.addButton(QDialogButtonBox::AcceptRole, translateToQString("NO"));
    QPushButton* cancel =
        offerCancel ? dialog.addButton(QDialogButtonBox::AcceptRole, translateToQString("CANCEL")) : nullptr;
    prepare(dialog, message);
    dialog.addErrors(rows);
    dialog.exec();

    QPushButton* clicked = dialog.clickedButton();
    if (clicked == yes)
        return DeleteAll;
    if (clicked == no) {
        // The caller's list changes only now, after the choice. In the example above NO leaves A
        // and C; if every object has tasks, the list ends up empty.
        objects = unlinked;
        return DeleteOnlyUnlinked;
    }
    // Without a CANCEL button, closing the dialog counts as cancelling.
    if (clicked == cancel) {
        objects.clear();
        return DeleteCancelled;
    }
    return DeleteUnlinked;
}
