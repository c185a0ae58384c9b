// The wizard page on which the user puts together the inks a wizard
// refines: from the colour-object selector or from PDF jobs. The refining
// wizards derive their own pages from it.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <optional>
#include <string>
#include <vector>

class ColorObjectModel;
class ColorObjectsSelectorDialog;
class InkListModel;
class InkModel;
class ListView;
class PlusMinusButton;
class QLabel;
class QPushButton;
class ScopedConnection;
class WarningWidget;
struct ColorObjectsSelectorContext;

class SelectInksPage : public WizardWithHistoryPage
{
public:
    using InkFilter = boost::function<bool(boost::shared_ptr<ColorObjectModel>)>;
    using InkList = std::vector<boost::shared_ptr<InkModel>>;

    explicit SelectInksPage(QWidget* parent = nullptr);
    ~SelectInksPage() override;

    // Called with the selector before it is shown.
    virtual void customizeInkSelector(ColorObjectsSelectorDialog* dialog);

    void setHeaderText(const QString& text);
    void setNoteText(const QString& text);
    void setInstructionText(const QString& text);
    // An empty text removes the warning.
    void setWarning(const QString& text);
    bool hasWarning() const;
    void setInkFilter(const InkFilter& filter);
    void setAddFromFileButton(bool visible, const QString& text);
    void setExcludedInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks);
    void setInks(const InkList& inks, bool editable);
    // The book whose ink wins over a same-named ink of a user's own book
    // when inks are added from a PDF file: the run's, else the preferred
    // one of the preferences.
    void setPreferredInkBook(const std::string& book) { m_preferredInkBook = book; }
    // In the order the rows were added, whatever the view's sorting.
    InkList inks() const;

    void initializePage() override;
    bool validatePage() override;

    void addInks();
    void removeSelectedInks();
    void addInksFromFiles();
    // Whether a row shows an ink of this name and book, in any case.
    bool containsInk(const boost::shared_ptr<InkModel>& ink) const;

    ListView* listView() const { return m_listView; }
    boost::shared_ptr<InkListModel> listModel() const { return m_listModel; }
    PlusMinusButton* plusMinusButton() const { return m_plusMinusButton; }
    QPushButton* addFromFileButton() const { return m_addFromFileButton; }

    // The file dialog and the confirmation the PDF import uses; tests
    // replace them.
    using FileChooser = boost::function<QStringList(QWidget* parent, const QString& caption, const QString& folder,
                                                    const QString& filter)>;
    void setFileChooser(const FileChooser& chooser) { m_fileChooser = chooser; }

private:
    void updateButtons();

    InkFilter m_inkFilter;
    QLabel* m_headerLabel;
    QLabel* m_noteLabel;
    ListView* m_listView;
    boost::shared_ptr<InkListModel> m_listModel;
    PlusMinusButton* m_plusMinusButton;
    QPushButton* m_addFromFileButton;
    WarningWidget* m_warningWidget;
    QLabel* m_instructionLabel;
    bool m_readOnly = false;
    bool m_addFromFileEnabled = false;
    boost::shared_ptr<ColorObjectsSelectorContext> m_selectorContext;
    std::vector<boost::shared_ptr<ColorObjectModel>> m_excludedInks;
    FileChooser m_fileChooser;
    std::optional<std::string> m_preferredInkBook;
    boost::shared_ptr<ScopedConnection> m_selectionConnection;
    boost::signals2::scoped_connection m_plusConnection;
    boost::signals2::scoped_connection m_minusConnection;
};
