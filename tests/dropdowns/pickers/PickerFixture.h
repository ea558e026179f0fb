#pragma once
// A shown form holding one drop-down, on one monitor, with the test clock.
#include "dropdowns/base/ZvDropDownForm.h"
#include "platform/Forms.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <class TDropDown>
struct TPickerFixture : ::testing::Test {
    TTestSeams Seams;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TDropDown* Edit = nullptr;
    // The control inside the open pop-up that a click has given the focus, if any.
    TWinControl* ListFocus = nullptr;

    void SetUp() override
    {
        Seams.SetMonitors({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 1024), true}});
        Form->SetBounds(0, 0, 400, 300);
        Edit = new TDropDown(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(20, 20, 200, 21);
        Form->Show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Edit->HideDropDown(false);
        Form.reset();
    }
    // One keystroke at the edit (key down, character, key up).
    void Press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const String& text = {})
    {
        Simulate::Key(Edit, qtKey, modifiers, text);
    }
    void Open()
    {
        Edit->ShowDropDown();
        ASSERT_TRUE(Edit->DroppedDown());
    }
    // A user's steps and what the edit shows after them: its text, its item and whether the list is open.
    struct TSequence {
        std::vector<const char*> Steps;
        const char* Text;
        int Item;
        bool Open;
    };
    // Plays each sequence after `reset` and checks the text `shown` reads and the item `item` reads.
    void CheckSequences(const std::vector<TSequence>& cases, const std::function<void()>& reset,
                        const std::function<String()>& shown, const std::function<int()>& item)
    {
        for (const TSequence& c : cases) {
            reset();
            Play(c.Steps);
            std::string steps;
            for (const char* step : c.Steps) steps += std::string(step) + " ";
            EXPECT_EQ(shown(), QString::fromLatin1(c.Text)) << steps;
            EXPECT_EQ(item(), c.Item) << steps;
            EXPECT_EQ(Edit->DroppedDown(), c.Open) << steps;
        }
    }
    // Plays a user's steps, each key to the control that has the focus at that
    // moment (the edit, or the open list that took it; the edit when none has): "Down", "Up", "Left",
    // "Right", "PgDn", "PgUp", "Home", "End", "Enter", "Esc", "Tab", "Alt+Down",
    // "Alt+Up", "F4", "Button" (a click on the drop-down button), or one letter typed.
    void Play(const std::vector<const char*>& steps)
    {
        struct TNamed {
            const char* Name;
            int Key;
            Qt::KeyboardModifiers Modifiers;
            const char* Text;
        };
        static const TNamed named[] = {
            {"Down", Qt::Key_Down, Qt::NoModifier, ""},      {"Up", Qt::Key_Up, Qt::NoModifier, ""},
            {"Left", Qt::Key_Left, Qt::NoModifier, ""},      {"Right", Qt::Key_Right, Qt::NoModifier, ""},
            {"PgDn", Qt::Key_PageDown, Qt::NoModifier, ""},  {"PgUp", Qt::Key_PageUp, Qt::NoModifier, ""},
            {"Home", Qt::Key_Home, Qt::NoModifier, ""},      {"End", Qt::Key_End, Qt::NoModifier, ""},
            {"Enter", Qt::Key_Return, Qt::NoModifier, "\r"}, {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
            {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},     {"Alt+Down", Qt::Key_Down, Qt::AltModifier, ""},
            {"Alt+Up", Qt::Key_Up, Qt::AltModifier, ""},    {"F4", Qt::Key_F4, Qt::NoModifier, ""},
        };
        for (const char* step : steps) {
            const String name = QString::fromLatin1(step);
            if (name == QStringLiteral("Button")) {
                Simulate::Click(Edit->Button()->Button(), Point(3, 3));
                QApplication::processEvents();
                continue;
            }
            // A pop-up window that took no focus of its own leaves the keys with the edit.
            TWinControl* target = FindControl(QApplication::focusWidget());
            // The offscreen platform activates no window, so a list given the focus by
            // a click is followed here until its pop-up closes and the edit has it again.
            if (!target && ListFocus && Edit->DroppedDown()) target = ListFocus;
            if (!target) target = Edit;
            const auto it = std::find_if(std::begin(named), std::end(named),
                                         [&](const TNamed& n) { return name == QLatin1String(n.Name); });
            if (it != std::end(named)) {
                Simulate::Key(target, it->Key, it->Modifiers, QString::fromLatin1(it->Text));
            } else {
                ASSERT_EQ(name.size(), 1) << "unknown step " << step;
                const QChar c = name.at(0);
                Simulate::Key(target, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0, Qt::NoModifier, name);
            }
            QApplication::processEvents();
        }
    }
};

// A shown gallery window of type TWindow, on one monitor, with the screenshot folder made.
template <class TWindow>
struct TGalleryWindowFixture : ::testing::Test {
    TTestSeams Seams;
    std::unique_ptr<TWindow> Form;
    void SetUp() override
    {
        Seams.SetMonitors({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 1024), true}});
        Form = std::make_unique<TWindow>(nullptr);
        Form->Show();
        QApplication::processEvents();
        QDir().mkpath(ScreenshotFolder());
    }
};
