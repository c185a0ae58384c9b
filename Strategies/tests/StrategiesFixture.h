// Colour settings for the strategy module's tests: the shared settings
// folder with the database model, strategies written for a test, and the
// answering of modal message boxes.
#pragma once

#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>

namespace StrategiesTest {

class StrategiesTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        prepareFolder();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    // Adds files to the colour-settings folder before the models read it.
    virtual void prepareFolder() {}
    // A profile of the folder's profile bytes under another name and ink list.
    void addProfile(const std::string& name, const std::string& bytesOf, const std::string& format,
                    const std::string& inks)
    {
        const auto folder = m_dir / "cms" / "profiles";
        std::filesystem::copy_file(folder / (bytesOf + ".icc"), folder / (name + ".icc"));
        std::ofstream((folder / (name + ".ini")).string())
            << "format=" << format << "\ntype=print\ninks=" << inks << "\n";
    }
    // A strategy file as the library stand-in keeps it, loaded into the model.
    StrategyModelPtr addStrategy(const std::string& name, const std::string& text)
    {
        std::ofstream((m_dir / "cms" / "strategies" / (name + ".ini")).string()) << text;
        return colorObjectDatabaseModel()->strategies()->refreshStrategy(name);
    }
    static StrategyModelPtr strategy(const std::string& name)
    {
        auto found = findStrategyByName(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static ProfileModelPtr profile(const std::string& name)
    {
        for (const auto& child : colorObjectDatabaseModel()->profiles()->children())
            if (child->name() == name)
                return boost::dynamic_pointer_cast<ProfileModel>(child);
        ADD_FAILURE() << name;
        return nullptr;
    }
};

// What a message box showed before it was answered.
struct SeenBox
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The window the box stood on (null for a box of no parent).
    QWidget* window = nullptr;
};

// Answers the next modal message box with the button of the given role
// (its standard button when given), keeping what it showed.
inline void answerNextMessageBox(SeenBox& seen, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.window = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

} // namespace StrategiesTest
