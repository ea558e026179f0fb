// How many times an edit writes its cell, and what the grid tells on the way,
// for each grid editor kind and each way an edit ends (the rule is in
// StoreWritesHarness.h).

#include "tests/grid/editors/GridEditorKinds.h"

namespace {

using namespace storewrites;
using EditorStoreWrites = StoreWrites;

// One edit per kind, ending and answer of the check. Each row leaves out,
// with its reason, the endings that are the kind's own keys.
TEST_F(EditorStoreWrites, EachKindChecksThenWritesOnceUnderEveryEndingAndCheck)
{
    grid->SetEditLink(new TWriteLink(form.get()));
    const std::vector<KindCase> kinds = GridEditorKinds();
    for (const KindCase& k : kinds)
        for (Ending e : k.Endings)
            for (Check c : kAllChecks) Run(k, e, c);
}

// While the text, spin or edit-button editor is open the cell follows what
// is typed; the other kinds leave the cell alone until the edit ends. Escape
// puts back exactly the text the cell held, markup included.
TEST_F(EditorStoreWrites, TheCellFollowsTypingInTheTextSpinAndEditButtonKinds)
{
    using E = TEditorType;
    struct Case {
        KindCase Kind;
        const char* WhileOpen;   // the cell while the editor is open; nullptr: the cell's own text
    };
    const Case cases[] = {
        {{"text", E::edNormal, "abc", u'q', {{Qt::Key_W, "w"}}, nullptr, {}}, "qw"},
        {{"text over markup", E::edNormal, "<b>abc</b>", QChar(), {{Qt::Key_End, ""}, {Qt::Key_X, "x"}}, nullptr, {}},
         "abcx"},
        {{"edit button", E::edEditBtn, "abc", u'q', {}, nullptr, {}}, "q"},
        {{"numeric edit button", E::edNumericEditBtn, "5", u'7', {}, nullptr, {}}, "7"},
        {{"spin", E::edSpinEdit, "41", QChar(), {{Qt::Key_Up, ""}}, nullptr, {}}, "42"},
        {{"combo edit", E::edComboEdit, "ONE", u'k', {}, nullptr, {}}, nullptr},
        {{"unit edit button", E::edUnitEditBtn, "5", u'7', {}, nullptr, {}}, nullptr},
        {{"date", E::edDateEdit, "10/03/2026", QChar(), {{Qt::Key_Up, ""}}, nullptr, {}}, nullptr},
    };
    for (const Case& c : cases) {
        const KindCase& k = c.Kind;
        SCOPED_TRACE(k.Name);
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        ASSERT_TRUE(EditorOpen());
        for (const auto& [key, text] : k.Change) Press(key, QString::fromLatin1(text));
        EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(c.WhileOpen ? c.WhileOpen : k.Cell));
        Press(Qt::Key_Escape, QStringLiteral("\x1b"));
        gLog = nullptr;
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(k.Cell)) << "Escape puts the cell back";
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const String& s) { return s.startsWith(QStringLiteral("validate")); }), 0);
        Tidy();
    }
}

// A cell far longer than a line edit holds by default goes through an edit
// whole: the editor takes all of it and stores all of it back.
TEST_F(EditorStoreWrites, ALongCellGoesThroughAnEditWholeInEveryTextKind)
{
    using E = TEditorType;
    const std::string longText(40000, 'w');
    const std::vector<KindCase> kinds = {
        {"text", E::edNormal, longText.c_str(), QChar(), {}, nullptr, {}},
        {"combo edit", E::edComboEdit, longText.c_str(), QChar(), {}, nullptr, {}},
        {"edit button", E::edEditBtn, longText.c_str(), QChar(), {}, nullptr, {}},
    };
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.Name);
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        ASSERT_TRUE(EditorOpen());
        Press(Qt::Key_End);
        Press(Qt::Key_X, QStringLiteral("x"));
        Press(Qt::Key_Return, QStringLiteral("\r"));
        gLog = nullptr;
        EXPECT_EQ(grid->Cells(kCol, kRow).size(), qsizetype(longText.size() + 1));
        EXPECT_TRUE(grid->Cells(kCol, kRow).endsWith(QStringLiteral("wx")));
        Tidy();
    }
}

// Enter with AdvanceOnEnter moves on from every kind: the row and column
// events are asked once for that move, and the value is stored once.
TEST_F(EditorStoreWrites, EnterThatAdvancesAsksTheMoveOnceFromEveryKind)
{
    using E = TEditorType;
    grid->Navigation()->SetAdvanceOnEnter(true);
    const KindCase kinds[] = {
        {"text", E::edNormal, "abc", u'q', {}, "q", {}},
        {"combo", E::edComboEdit, "ONE", u'k', {}, "k", {}},
        {"spin", E::edSpinEdit, "41", QChar(), {{Qt::Key_Up, ""}}, "42", {}},
        {"date", E::edDateEdit, "10/03/2026", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026", {}},
        {"date and time", E::edDateTimeEdit, "10/03/2026 09:15", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026 09:15", {}},
        {"edit button", E::edEditBtn, "abc", u'q', {}, "q", {}},
    };
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.Name);
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        for (const auto& [key, text] : k.Change) Press(key, QString::fromLatin1(text));
        Press(Qt::Key_Return, QStringLiteral("\r"));
        Flush();
        gLog = nullptr;
        QStringList told;
        for (const String& s : log) told << s;
        SCOPED_TRACE(told.join(QStringLiteral("; ")).toStdString());
        EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(k.Stored));
        const TGridCoord now{grid->Col(), grid->Row()};
        EXPECT_NE(now, (TGridCoord{kCol, kRow}));
        const auto count = [&](const String& s) { return std::count(log.begin(), log.end(), s); };
        EXPECT_EQ(count(QStringLiteral("store ") + QString::fromLatin1(k.Stored)), 1);
        EXPECT_EQ(count(QStringLiteral("enter")), 0);
        if (now.Y != kRow) { EXPECT_EQ(count(QStringLiteral("row %1>%2").arg(kRow).arg(now.Y)), 1); }
        if (now.X != kCol) { EXPECT_EQ(count(QStringLiteral("col %1>%2").arg(kCol).arg(now.X)), 1); }
        const auto moves = std::count_if(log.begin(), log.end(), [](const String& s) {
            return s.startsWith(QStringLiteral("row ")) || s.startsWith(QStringLiteral("col "));
        });
        EXPECT_EQ(moves, (now.Y != kRow) + (now.X != kCol));
        if (grid->EditActive() || grid->InplaceEditor()->Visible()) Press(Qt::Key_Escape, QStringLiteral("\x1b"));
        Flush();
    }
}

// An Enter that reaches the text editor as a character alone (its key went
// down elsewhere) ends the edit the way the Enter key does, under each answer
// of the check: the same writes, events, cursor and editor.
TEST_F(EditorStoreWrites, EnterCharacterAloneEndsTheTextEditAsTheEnterKey)
{
    struct Outcome {
        std::vector<String> Log;
        String Cell, Editor;
        bool Open = false;
        TGridCoord Cursor{};
    };
    const KindCase text{"text", TEditorType::edNormal, "abc", u'q', {}, "q", {}};
    const auto endOnce = [&](bool charOnly) {
        if (!charOnly) {
            Press(Qt::Key_Return, QStringLiteral("\r"));
            return;
        }
        ASSERT_TRUE(grid->InplaceEditor()->Visible());
        SendMessage(grid->InplaceEditor(), WM_CHAR, 13, 0);
        Flush();
    };
    const auto run = [&](Check c, bool charOnly) {
        check = c;
        refusals = 0;
        int sameWrites = 0;
        OpenEditor(text, sameWrites);
        Outcome o;
        endOnce(charOnly);
        o.Open = EditorOpen();
        o.Editor = o.Open ? grid->InplaceEditor()->Text() : String();
        if (c == Check::RefuseOnce && o.Open) endOnce(charOnly);
        gLog = nullptr;
        o.Log = log;
        o.Cell = grid->Cells(kCol, kRow);
        o.Cursor = {grid->Col(), grid->Row()};
        if (EditorOpen()) o.Log.push_back(QStringLiteral("still open"));
        Tidy();
        return o;
    };
    for (Check c : {Check::Accept, Check::RefuseOnce, Check::Replace}) {
        SCOPED_TRACE(Name(c));
        const Outcome key = run(c, false);
        const Outcome alone = run(c, true);
        EXPECT_EQ(alone.Log, key.Log);
        EXPECT_EQ(alone.Cell, key.Cell);
        EXPECT_EQ(alone.Open, key.Open);
        EXPECT_EQ(alone.Editor, key.Editor) << "a refused Enter keeps the typed text";
        EXPECT_EQ(alone.Cursor, key.Cursor);
    }
}

// A header click that sorts: a refused check holds the whole click, so its
// release sorts nothing and the check runs once; the next click, accepted,
// stores the value and sorts.
TEST_F(EditorStoreWrites, ARefusedHeaderClickSortsNothingOnItsRelease)
{
    grid->SortSettings()->SetShow(true);
    const char* keys[] = {"", "d", "c", "b", "a"};
    for (int r = 1; r < 5; ++r) grid->SetCells(3, r, QString::fromLatin1(keys[r]));
    const KindCase text{"text", TEditorType::edNormal, "abc", u'q', {}, "q", {}};
    check = Check::RefuseOnce;
    int sameWrites = 0;
    OpenEditor(text, sameWrites);
    HeldClick(Middle(3, 0));
    gLog = nullptr;
    const auto column = [&] {
        QStringList all;
        for (int r = 1; r < 5; ++r) all << grid->Cells(3, r);
        return all.join(QStringLiteral(","));
    };
    EXPECT_EQ(column(), QStringLiteral("d,c,b,a")) << "nothing sorted";
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(grid->Cells(kCol, kRow), QStringLiteral("abc"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const String& s) { return s.startsWith(QStringLiteral("validate")); }), 1);
    HeldClick(Middle(3, 0));
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(column(), QStringLiteral("a,b,c,d"));
    EXPECT_EQ(grid->Cells(kCol, 3), QStringLiteral("q")) << "the accepted value moved with its row";
    Tidy();
}

} // namespace
