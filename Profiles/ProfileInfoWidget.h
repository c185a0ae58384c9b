// The read-only form of one profile's properties, and the small dialog that
// shows it alone.
#pragma once

#include <QDialog>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

class Progress;
class ProfileModel;
class QLabel;
class QPushButton;

class ProfileInfoWidget : public QWidget
{
public:
    // A profile given is loaded at once.
    ProfileInfoWidget(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent);
    ~ProfileInfoWidget() override;

    // Fills every value label; progress (may be null) sees 0 to 100.
    void load(const boost::shared_ptr<ProfileModel>& profile, Progress* progress);

    boost::shared_ptr<ProfileModel> profile() const { return m_profile; }
    // The value label of the object name, null when there is none.
    QLabel* valueLabel(const std::string& objectName) const;

private:
    QLabel* addRow(const char* captionKey, const char* valueName);
    void addSeparator(bool secondStrut);

    boost::shared_ptr<ProfileModel> m_profile;
    std::map<std::string, QLabel*> m_values;
    QLabel* m_versionCaption = nullptr;
    QLabel* m_inkLimitOrQlfCaption = nullptr;
};

class ProfileInfoDialog : public QDialog
{
public:
    ProfileInfoDialog(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent, Qt::WindowFlags flags);
    ~ProfileInfoDialog() override;

    ProfileInfoWidget* infoWidget() const { return m_info; }
    QPushButton* okButton() const { return m_ok; }

private:
    ProfileInfoWidget* m_info;
    QPushButton* m_ok;
};

// Shows the profile's information modally.
void showProfileInfoDialog(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent, Qt::WindowFlags flags);
