// ICC profiles travel as plain ICC files. The importer brings the file into
// the database as a temporary profile as soon as it is listed, lets the user
// assign an ink to every channel, and only on import names the channels,
// saves the profile under its import name and counts it.
#pragma once

#include "Transport/AbstractImporter.h"
#include "View/ColorObjectListView.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemLists.h"

#include <QWidget>

#include <boost/signals2/signal.hpp>

#include <functional>
#include <string>
#include <vector>

class InkModel;
class ListQtModel;
class ListView;
class ProfileModel;
class WarningWidget;
struct ColorObjectsSelectorContext;

class ICCProfileImporter : public AbstractImporter
{
public:
    ICCProfileImporter(ImportBatch* batch, const QString& archivePath);
    ~ICCProfileImporter() override;

    boost::shared_ptr<ProfileModel> profile() const { return m_profile; }
    const std::vector<boost::shared_ptr<InkModel>>& inks() const { return m_inks; }
    int inkState() const { return m_inkState; }
    int originalInkSet() const { return m_originalInkSet; }
    int currentInkSet() const { return m_currentInkSet; }
    // Why the file was refused before anything of it was stored (it is not
    // whole), in the user's words; empty otherwise.
    const QString& loadProblem() const { return m_loadProblem; }

    void setChannelInk(unsigned channel, const boost::shared_ptr<InkModel>& ink);
    void updateInkState();

protected:
    bool doIsImportable() const override;
    QString doNotImportableText() const override;
    QPixmap doStatusPixmap() const override;
    QString doArchiveNotImportableText() const override;
    void doInitialize() override;
    int doValidateName(const QString& name, QWidget* parent) override;
    QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const override;
    int doKind() const override { return 3; }
    QString doKindText() const override;
    QPixmap doIcon() const override;
    void doAfterOtherImport() override;
    bool doImport(Progress* progress, QString& message) override;
    void doAfterImport() override;
    bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) override;
    void doAfterRename(const QString& newName) override;
    bool doUnimport(Progress* progress, QString& message) override;
    void doAfterUnimport() override;
    QWidget* doCreateImportPane(QWidget* parent) override;
    QWidget* doCreatePreviewPane(QWidget* parent) override;

private:
    bool m_prepared = false;
    boost::shared_ptr<ProfileModel> m_profile;
    bool m_ownsTemporaryProfile = true;
    std::vector<boost::shared_ptr<InkModel>> m_inks;
    int m_inkState = 0;
    int m_originalInkSet = -1;
    int m_currentInkSet = -1;
    QString m_loadProblem;
};

// Why the ICC profile file at the UTF-8 path is not whole (cut short,
// damaged, not to be opened), in the user's words; empty when it is.
QString iccProfileFileProblem(const std::string& path);

// The file of the database's profile of that name, or "".
std::string iccProfileFilePath(const std::string& profileName, bool writeFolderOnly);
// 0 ready, 1 an ink not yet assigned, 2 an ink missing from the database,
// 3 the inks form another ink set than the loaded profile named, 4 no
// profile.
int iccInkAssignmentState(const boost::shared_ptr<ProfileModel>& profile,
                          const std::vector<boost::shared_ptr<InkModel>>& inks, int originalInkSet);

class AssignProfileInkItem : public ItemModel
{
public:
    explicit AssignProfileInkItem(const boost::shared_ptr<InkModel>& ink) : ink(ink) {}
    boost::shared_ptr<InkModel> ink;
};

class ProfileAssignInksWidget;

// The NAME cell: the ink's swatch (or the missing icon) at the left and the
// "ASSIGN"/"CHANGE" link at the right.
class AssignProfileInkNameItemDelegate : public ColumnItemDelegate
{
public:
    AssignProfileInkNameItemDelegate(QAbstractItemView* owner, const ProfileAssignInksWidget* widget);

    // What the link of the row reads; empty on a locked list.
    QString linkText(const QModelIndex& index) const;
    int linkTextWidth() const { return m_linkTextWidth; }

protected:
    int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& rect) const override;
    void paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& rect) const override;

private:
    const ProfileAssignInksWidget* m_widget;
    QString m_changeText;
    QString m_assignText;
    QFont m_linkFont;
    int m_linkTextWidth = 0;
};

class AssignProfileInkNameColumnDelegate : public ColumnDelegate
{
public:
    explicit AssignProfileInkNameColumnDelegate(ProfileAssignInksWidget* widget);
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;

private:
    ProfileAssignInksWidget* m_widget;
};

class AssignProfileInkBookColumnDelegate : public ColumnDelegate
{
public:
    AssignProfileInkBookColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// One row per profile channel with its ink; a click on a row lets the user
// choose another ink for the channel.
class ProfileAssignInksWidget : public QWidget
{
public:
    // Chooses the ink for a channel; null when the user cancelled. Tests
    // replace it; by default the colour-object selector asks.
    // The filter is true for the inks the selector offers disabled; the
    // context is the widget's own, so each list remembers its last section.
    using InkChooser = std::function<boost::shared_ptr<InkModel>(
        QWidget* parent, const QString& message, const ColorObjectItemFilter& filter,
        const boost::shared_ptr<ColorObjectsSelectorContext>& context)>;
    static InkChooser& inkChooser();

    explicit ProfileAssignInksWidget(QWidget* parent);
    ~ProfileAssignInksWidget() override;

    boost::signals2::signal<void(unsigned channel, boost::shared_ptr<InkModel> ink)> inkAssigned;

    void setProfile(const boost::shared_ptr<ProfileModel>& profile,
                    const std::vector<boost::shared_ptr<InkModel>>& inks);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    bool isLocked() const { return m_locked; }
    std::vector<boost::shared_ptr<InkModel>> assignedInks() const;
    bool hasMissingInk() const;
    boost::shared_ptr<ProfileModel> profile() const { return m_profile; }
    ListView* listView() const { return m_view; }
    // What a click on the row does.
    void chooseInkForRow(int row);

private:
    void updateCursor();

    boost::shared_ptr<ProfileModel> m_profile;
    bool m_locked = false;
    bool m_readOnly = false;
    ListView* m_view;
    boost::shared_ptr<ListModel> m_rows;
    boost::shared_ptr<ListQtModel> m_model;
    boost::shared_ptr<ColorObjectsSelectorContext> m_selectorContext;
};

class ICCProfileImportPane : public QWidget
{
public:
    ICCProfileImportPane(QWidget* parent, ICCProfileImporter* importer);

    void updateMessage();
    void setMessageColor(const QColor& color);
    ProfileAssignInksWidget* inksWidget() const { return m_inks; }

private:
    ICCProfileImporter* m_importer;
    WarningWidget* m_warning;
    ProfileAssignInksWidget* m_inks;
};

AbstractImporterPtr makeICCProfileImporter(ImportBatch* batch, const QString& archivePath);
