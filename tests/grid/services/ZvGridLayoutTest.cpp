// Keeping the grid's layout: column widths and positions in an INI file or the
// registry stand-in, the column state string and the print settings section.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "platform/Forms.h"
#include "platform/IniFiles.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

namespace {

// Fixture for the layout tests: a form with one grid whose row 0 holds the headers H0 to H2, plus
// a temporary folder where each test's INI and text files go, made anew for every test.
struct GridLayout : GridOnForm<> {
    TempFolder dir;
    // The form and its grids go first: the folder outlives whatever they write there as they go.
    ~GridLayout() override { form.reset(); }

    // The form is larger than the 460 by 300 grid, so every column of a grid from MakeGrid fits on
    // the form.
    void SetUp() override
    {
        form->SetBounds(0, 0, 480, 320);
        grid = MakeGrid();
    }
    // Each call adds one more grid to the same form. The headers in row 0 let a test tell which
    // column is which after moves and hides, since cells keep their text when a column moves.
    TZvStringGrid* MakeGrid()
    {
        auto* g = AddGrid(0, 0, 460, 300);
        g->SetColCount(3);
        g->SetRowCount(3);
        for (int c = 0; c < 3; ++c) g->SetCells(c, 0, QStringLiteral("H%1").arg(c));
        return g;
    }
    // Sizes and positions share the key and section set here: a save of either writes into
    // layout.ini under this section, with Col and Pos keys side by side.
    void UseIni(TZvStringGrid* g, const String& section = "Cols")
    {
        g->ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
        g->ColumnSize()->SetKey(dir.File("layout.ini"));
        g->ColumnSize()->SetSection(section);
    }
};

// Column 3 is widened and then hidden, so its width 33 must not reach the file. The columns never
// set keep the default width of 64, and the file uses LF line ends.
TEST_F(GridLayout, ColumnWidthsRoundTripAndOnlyDisplayedColumnsAreWritten)
{
    grid->SetColCount(4);
    grid->SetColWidths(1, 80);
    grid->SetColWidths(3, 33);
    grid->HideColumn(3);
    UseIni(grid);
    grid->SaveColSizes();
    EXPECT_EQ(dir.Read("layout.ini"), QByteArray("[Cols]\nCol0=64\nCol1=80\nCol2=64\n"));

    // A second grid on the same form reads the section back; its column 1 proves the 80 written by
    // the first grid.
    TZvStringGrid* other = MakeGrid();
    UseIni(other);
    other->LoadColSizes();
    EXPECT_EQ(other->ColWidths(0), 64);
    EXPECT_EQ(other->ColWidths(1), 80);
    EXPECT_EQ(other->ColWidths(2), 64);
}

// The first load of a path that does not exist leaves an empty file behind. The second load reads
// a CRLF file holding a bad value, a comment line and a key for column 9, which these three
// columns lack.
TEST_F(GridLayout, LoadingFromANewPathCreatesTheFileAndBrokenValuesKeepTheWidth)
{
    UseIni(grid);
    grid->LoadColSizes();
    EXPECT_TRUE(QFile::exists(dir.File("layout.ini")));
    EXPECT_EQ(dir.Read("layout.ini"), QByteArray());

    // Col0=abc cannot be read as a number, so column 0 keeps 64, while Col1=90 applies; the
    // comment line and Col9 are only carried through when the file is written back.
    dir.Write("layout.ini", "[Cols]\r\nCol0=abc\r\nCol1=90\r\n; kept\r\nCol9=5\r\n");
    grid->LoadColSizes();
    EXPECT_EQ(grid->ColWidths(0), 64);
    EXPECT_EQ(grid->ColWidths(1), 90);
    // Written back whole: nothing lost, the line ends kept.
    EXPECT_EQ(dir.Read("layout.ini"), QByteArray("[Cols]\r\nCol0=abc\r\nCol1=90\r\n; kept\r\nCol9=5\r\n"));
}

// Either an empty key or an empty section turns every load and save of sizes and positions into a
// no-op; the folder staying empty proves that no file was created.
TEST_F(GridLayout, WithoutKeyOrSectionNothingIsReadOrWritten)
{
    struct Case { const char* key; const char* section; };
    for (const Case c : {Case{"", "Cols"}, Case{"x.ini", ""}}) {
        grid->ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
        // An empty C string gives an empty String key; any other name is placed inside the
        // temporary folder, so a file written by mistake would show up there.
        grid->ColumnSize()->SetKey(*c.key ? dir.File(c.key) : String());
        grid->ColumnSize()->SetSection(c.section);
        grid->SaveColSizes();
        grid->LoadColSizes();
        grid->SaveColPositions();
        grid->LoadColPositions();
        EXPECT_TRUE(QDir(dir.Path()).isEmpty()) << c.key << c.section;
    }
}

TEST_F(GridLayout, SaveOnDestroyAndLoadOnCreateThroughTheRegistryStandIn)
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(TRegistryIniFile::StoragePath());
    grid->ColumnSize()->SetLocation(TColumnSizeLocation::clRegistry);
    grid->ColumnSize()->SetKey("Software\\Test\\Grid");
    grid->ColumnSize()->SetSection("Columns");
    // With Save on, destroying the grid writes its widths, so the delete below is the only save
    // this test makes.
    grid->ColumnSize()->SetSave(true);
    grid->SetColWidths(2, 111);
    delete grid;
    // Reading with a default of -1 tells a missing Col2 apart from a stored width of 111.
    const TRegistryIniFile reg("Software\\Test\\Grid");
    EXPECT_EQ(reg.ReadInteger("Columns", "Col2", -1), 111);

    TZvStringGrid* other = MakeGrid();
    other->ColumnSize()->SetLocation(TColumnSizeLocation::clRegistry);
    other->ColumnSize()->SetKey("Software\\Test\\Grid");
    other->ColumnSize()->SetSection("Columns");
    other->LoadColSizes();
    EXPECT_EQ(other->ColWidths(2), 111);
    // The storage file is removed again, so later tests start with no stored columns.
    QFile::remove(TRegistryIniFile::StoragePath());
}

// The positions round trip needs four headers on both grids, because MakeGrid labels only three
// columns.
TEST_F(GridLayout, ColumnPositionsRoundTrip)
{
    grid->SetColCount(4);
    for (int c = 0; c < 4; ++c) grid->SetCells(c, 0, QStringLiteral("H%1").arg(c));
    // The order is recorded before the move; after the load, the other grid holds an order of four
    // entries as well.
    grid->SetColumnOrder();
    grid->MoveColumn(0, 3);
    // The header texts in shown order after the move are the result that the other grid must
    // reproduce.
    const std::vector<String> moved = {grid->Cells(0, 0), grid->Cells(1, 0), grid->Cells(2, 0), grid->Cells(3, 0)};
    UseIni(grid);
    grid->SaveColPositions();
    const QByteArray text = dir.Read("layout.ini");
    EXPECT_TRUE(text.contains("Pos0=") && text.contains("Pos3=")) << text.constData();

    TZvStringGrid* other = MakeGrid();
    other->SetColCount(4);
    for (int c = 0; c < 4; ++c) other->SetCells(c, 0, QStringLiteral("H%1").arg(c));
    UseIni(other);
    other->LoadColPositions();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(other->Cells(c, 0), moved[std::size_t(c)]) << c;
    EXPECT_EQ(other->ColumnOrder()->Count(), 4);
}

// Without Pos0 the load does nothing: the headers stay H0 to H2 in place and no column order is
// created.
TEST_F(GridLayout, PositionsWithoutPos0ChangeNothing)
{
    UseIni(grid);
    dir.Write("layout.ini", "[Cols]\nPos1=0\nPos2=1\n");
    grid->LoadColPositions();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, 0), QStringLiteral("H%1").arg(c));
    EXPECT_TRUE(grid->ColumnOrder()->Empty());
}

// The state string is four parts split by '#': the column count, the widths, the order and the
// visibility flags (1 for shown). Here 3#64,80,64#0,1,2#1,1,1 is three columns, only column 1 at
// 80, in order and all shown.
TEST_F(GridLayout, ColumnStateStringBothWays)
{
    grid->SetColWidths(1, 80);
    EXPECT_EQ(grid->ColumnStatesToString(), "3#64,80,64#0,1,2#1,1,1");

    TZvStringGrid* other = MakeGrid();
    // Width 20 is set first, so the 64 checked after the load comes from the string and not from
    // the grid's default.
    other->SetColWidths(0, 20);
    other->StringToColumnStates("3#64,80,64#0,1,2#1,1,1");
    EXPECT_EQ(other->ColCount(), 3);
    EXPECT_EQ(other->ColWidths(0), 64);
    EXPECT_EQ(other->ColWidths(1), 80);
    EXPECT_EQ(other->ColumnStatesToString(), "3#64,80,64#0,1,2#1,1,1");
}

// Four columns with column 2 hidden give a count of 4, four widths and the flags 1,1,0,1.
TEST_F(GridLayout, ColumnStateHoldsHiddenColumns)
{
    grid->SetColCount(4);
    grid->SetColWidths(0, 50);
    grid->HideColumn(2);
    // N counts the hidden column; widths past ColCount are the default width.
    EXPECT_EQ(grid->ColumnStatesToString(), "4#50,64,64,64#0,1,2,3#1,1,0,1");

    TZvStringGrid* other = MakeGrid();
    // A grid of three columns loads a four-column state: afterwards three columns are shown and
    // one is hidden, and widths 50 and 70 land on the first two.
    other->StringToColumnStates("4#50,70,64,64#0,1,2,3#1,1,0,1");
    EXPECT_EQ(other->ColCount(), 3);
    EXPECT_EQ(other->NumHiddenColumns(), 1);
    EXPECT_TRUE(other->IsHiddenColumn(2));
    EXPECT_EQ(other->ColWidths(0), 50);
    EXPECT_EQ(other->ColWidths(1), 70);
}

// Each bad string may either throw or be ignored, but the grid's state string must read the same
// afterwards.
TEST_F(GridLayout, MalformedColumnStatesChangeNothing)
{
    grid->SetColWidths(1, 80);
    const String before = grid->ColumnStatesToString();
    // The cases are: empty, no '#' at all, a count that is not a number, an order list one short
    // of the count, a width that is not a number, an order entry that is not a number, and a
    // negative count.
    const char* bad[] = {"", "3,64,80", "x#64#0#1", "3#64,80,64#0,1#1,1,1", "3#64,a,64#0,1,2#1,1,1",
                         "3#64,80,64#0,z,2#1,1,1", "-2#1#0#1"};
    for (const char* v : bad) {
        try {
            grid->StringToColumnStates(v);
        } catch (const std::exception&) {
            // a clear error is fine; a changed grid is not
        }
        // The comparison runs after every input, whether it threw or was ignored, so a partly
        // applied state would fail here.
        EXPECT_EQ(grid->ColumnStatesToString(), before) << v;
    }
}

// A change is made to each kind of value (number, Y/N flag, enum, text, font, string list), so the
// round trip covers every encoding.
TEST_F(GridLayout, PrintSettingsAreWrittenInTheirKeyOrderAndComeBack)
{
    TPrintSettings* p = grid->PrintSettings();
    p->SetColumnSpacing(5);
    p->SetCentered(false);
    p->SetBorders(TPrintBorders::pbAround);
    p->SetPageNr(TPrintPosition::ppBottomCenter);
    p->SetTitleText("Report");
    p->SetFitToPage(TFitToPage::fpShrink);
    p->Font()->SetName("Courier");
    p->Font()->SetSize(12);
    p->Font()->SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
    p->SetOrientation(TPrinterOrientation::poLandscape);
    p->TitleLines()->SetText("first\nsecond");
    p->SetPrintGraphics(true);
    grid->SavePrintSettings(dir.File("print.ini"), "Print");

    // The file is read back through TMemIniFile, independent of the grid, and ReadSection lists
    // the keys in the order they appear in the file.
    TMemIniFile ini(dir.File("print.ini"));
    std::vector<String> keys;
    ini.ReadSection("Print", keys);
    const std::vector<String> order = {
        "ColumnSpacing", "RowSpacing", "TitleSpacing", "FixedHeight", "FixedWidth", "Centered", "NoAutoSize",
        "UseFixedHeight", "UseFixedWidth", "RepeatFixedRows", "RepeatFixedCols", "UseDisplFont", "UseDefOrientation",
        "Borders", "BorderColor", "BorderStyle", "Date", "PageNr", "Title", "Time", "DateFormat", "TitleText",
        "FooterSize", "HeaderSize", "LeftSize", "RightSize", "FitToPage", "FontName", "FontSize", "FontStyle",
        "FontColor", "HeaderFontName", "HeaderFontSize", "HeaderFontStyle", "HeaderFontColor", "FooterFontName",
        "FooterFontSize", "FooterFontStyle", "FooterFontColor", "PageNumSep", "PageSuffix", "PagePrefix",
        "Orientation", "TitleLines", "PrintGraphics"};
    EXPECT_EQ(keys, order);
    // Booleans are written as Y or N, and the font style set as a number, 5 here for bold with
    // underline.
    EXPECT_EQ(ini.ReadString("Print", "Centered", ""), "N");
    EXPECT_EQ(ini.ReadString("Print", "FontStyle", ""), "5");
    // The line break in TitleLines is written as a backslash and n, so the value stays on one
    // line; loaded back, it gives two lines again.
    EXPECT_EQ(ini.ReadString("Print", "TitleLines", ""), "first\\nsecond");
    EXPECT_EQ(ini.ReadString("Print", "PageNr", ""), "6");

    TZvStringGrid* other = MakeGrid();
    other->LoadPrintSettings(dir.File("print.ini"), "Print");
    const TPrintSettings* q = other->PrintSettings();
    EXPECT_EQ(q->ColumnSpacing(), 5);
    EXPECT_FALSE(q->Centered());
    EXPECT_EQ(q->Borders(), TPrintBorders::pbAround);
    EXPECT_EQ(q->PageNr(), TPrintPosition::ppBottomCenter);
    EXPECT_EQ(q->TitleText(), "Report");
    EXPECT_EQ(q->FitToPage(), TFitToPage::fpShrink);
    EXPECT_EQ(q->Font()->Name(), "Courier");
    EXPECT_EQ(q->Font()->Size(), 12);
    EXPECT_EQ(q->Font()->Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
    EXPECT_EQ(q->Orientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(q->TitleLines()->Count(), 2);
    EXPECT_EQ(q->TitleLines()->Strings(1), "second");
    EXPECT_TRUE(q->PrintGraphics());
}

// Keys missing from the file do not keep the grid's values; they take the loader's own defaults
// (ColumnSpacing 20, HeaderSize 100, Arial at 10), which differ from a fresh grid's (0, Tahoma at
// 8).
TEST_F(GridLayout, PrintSettingsLoadDefaultsAndTheStoredStyleExactly)
{
    TPrintSettings* p = grid->PrintSettings();
    p->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    p->SetBorders(TPrintBorders::pbDouble);
    // Bad values are handled differently by key: Borders=12 is ignored and the previous value
    // stays, Orientation=7 and Date=9 fall back to portrait and ppNone, and a lowercase y reads as
    // false.
    dir.Write("print.ini", "[Print]\nFontStyle=0\nBorders=12\nOrientation=7\nCentered=y\nDate=9\n");
    grid->LoadPrintSettings(dir.File("print.ini"), "Print");
    EXPECT_EQ(p->Font()->Style(), TFontStyles());        // plain stays plain
    EXPECT_EQ(p->Borders(), TPrintBorders::pbDouble);     // out of range: unchanged
    EXPECT_EQ(p->Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_FALSE(p->Centered());                          // only "Y" is true
    EXPECT_EQ(p->Date(), TPrintPosition::ppNone);
    EXPECT_EQ(p->ColumnSpacing(), 20);
    EXPECT_EQ(p->HeaderSize(), 100);
    EXPECT_EQ(p->Font()->Name(), "Arial");
    EXPECT_EQ(p->Font()->Size(), 10);

    // A file that cannot be written back still loads.
    dir.Write("ro.ini", "[Print]\nColumnSpacing=7\n");
    // The file is readable only, so a load that tried to write it back would fail; the spacing 7
    // shows the load still applied.
    QFile::setPermissions(dir.File("ro.ini"), QFileDevice::ReadOwner);
    grid->LoadPrintSettings(dir.File("ro.ini"), "Print");
    EXPECT_EQ(p->ColumnSpacing(), 7);
}

}   // namespace

namespace {
// The message of the exception of type E that F raises.
template <typename E, typename F> String ErrorOf(F f)
{
    // Runs f and returns the message of an E it throws, or the text "no error" when f returns
    // normally; exceptions of other types pass through.
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

// Visual properties are saved as CRLF lines of Key=Value; Lines splits them and drops the empty
// part after the last line end.
struct GridVisualProps : GridLayout {
    QStringList Lines(const String& name)
    {
        return String::fromUtf8(dir.Read(name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};
}   // namespace

TEST_F(GridVisualProps, SavedFileHoldsEveryKeyInOrderWithItsValueFormat)
{
    // The hint colour has no name, so it is written as a $ followed by eight hex digits, while
    // clRed keeps its name.
    grid->SetColor(clRed);
    grid->SetHintColor(0x00123456);
    grid->SetURLShow(true);
    grid->Font()->SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut});
    grid->Font()->SetSize(11);
    grid->Font()->SetName("Courier");
    grid->FixedFont()->SetStyle(TFontStyles{});
    grid->ControlLook()->SetControlStyle(TGridControlStyle::csFlat);
    grid->BackGround()->SetDisplay(TBackGroundDisplay::bdGradientVert);
    grid->SetLook(TGridLook::glCustom);
    grid->SaveVisualProps(dir.File("look.txt"));
    const QStringList lines = Lines("look.txt");

    QStringList keys;
    // Each key is the text before the first '=', so a value holding '=' would not change the key
    // list.
    for (const String& l : lines) keys << l.section(u'=', 0, 0);
    const QStringList order = {
        "Color", "HintColor", "SelectionColor", "SelectionColorTo", "SelectionMirrorColor", "SelectionMirrorColorTo",
        "SelectionTextColor", "URLColor", "URLShow", "URLShowInText", "ScrollColor", "ActiveRowColor", "ActiveRowShow",
        "ActiveCellShow", "Font.Color", "Font.Style", "Font.Size", "Font.Name", "ActiveCellColor", "ActiveCellColorTo",
        "ActiveCellFont.Color", "ActiveCellFont.Style", "ActiveCellFont.Size", "ActiveCellFont.Name",
        "FixedFont.Color", "FixedFont.Style", "FixedFont.Size", "FixedFont.Name", "Balloon.BackgroundColor",
        "Balloon.TextColor", "Balloon.Transparency", "Bands.PrimaryColor", "Bands.SecondaryColor", "Bands.Active",
        "SortSettings.IndexColor", "FloatingFooter.Color", "ControlLook.CheckSize", "ControlLook.Color",
        "ControlLook.CommentColor", "ControlLook.ControlStyle", "ControlLook.FixedGradientFrom",
        "ControlLook.FixedGradientTo", "ControlLook.RadioSize", "ControlLook.FlatButton",
        "ControlLook.ProgressBorderColor", "ControlLook.ProgressXP", "Look", "SearchFooter.Color",
        "SearchFooter.ColorTo", "Grouping.HeaderColor", "Grouping.HeaderColorTo", "Grouping.HeaderTextColor",
        "Grouping.HeaderUnderline", "Grouping.HeaderLineColor", "Grouping.HeaderLineWidth", "Grouping.SummaryColor",
        "Grouping.SummaryColorTo", "Grouping.SummaryTextColor", "Grouping.SummaryLine", "Grouping.SummaryLineColor",
        "Grouping.SummaryLineWidth", "GridLineColor", "GridFixedLineColor", "BackGround.Top", "BackGround.Left",
        "BackGround.Display", "BackGround.Cells", "BackGround.Color", "BackGround.ColorTo"};
    EXPECT_EQ(keys, order);
    // An empty style set gives an empty value, glCustom is written as an empty Look, and a colour
    // never set stays clNone.
    const QStringList expected = {"Color=clRed", "HintColor=$00123456", "URLShow=true", "Font.Style=fsBold,fsStrikeOut",
                                  "Font.Size=11", "Font.Name=Courier", "FixedFont.Style=",
                                  "ControlLook.ControlStyle=csFlat", "Look=", "BackGround.Display=bdGradientVert",
                                  "Grouping.HeaderColor=clNone", "Bands.Active=false"};
    for (const String& e : expected) EXPECT_TRUE(lines.contains(e)) << e.toStdString();
}

// The round trip succeeds when the file saved from the loaded grid equals the first file byte for
// byte, so no key is lost or reformatted.
TEST_F(GridVisualProps, RoundTripGivesTheSameLook)
{
    grid->SetSelectionColor(0x00ABCDEF);
    grid->SetActiveRowShow(true);
    grid->ActiveCellFont()->SetStyle(TFontStyles{TFontStyle::fsItalic});
    grid->ActiveCellFont()->SetColor(clBlue);
    grid->Balloon()->SetTransparency(200);
    grid->Grouping()->SetHeaderLineWidth(5);
    grid->ControlLook()->SetControlStyle(TGridControlStyle::csTheme);
    grid->BackGround()->SetCells(TBackGroundCells::bcAll);
    grid->SetLook(TGridLook::glXP);
    grid->SaveVisualProps(dir.File("a.txt"));

    auto* other = MakeGrid();
    other->LoadVisualProps(dir.File("a.txt"));
    EXPECT_EQ(other->SelectionColor(), TColor(0x00ABCDEF));
    EXPECT_TRUE(other->ActiveRowShow());
    EXPECT_EQ(other->ActiveCellFont()->Style(), TFontStyles{TFontStyle::fsItalic});
    EXPECT_EQ(other->ActiveCellFont()->Color(), clBlue);
    EXPECT_EQ(other->Balloon()->Transparency(), 200);
    EXPECT_EQ(other->Grouping()->HeaderLineWidth(), 5);
    EXPECT_EQ(other->ControlLook()->ControlStyle(), TGridControlStyle::csTheme);
    EXPECT_EQ(other->BackGround()->Cells(), TBackGroundCells::bcAll);
    EXPECT_EQ(other->Look(), TGridLook::glXP);
    other->SaveVisualProps(dir.File("b.txt"));
    EXPECT_EQ(dir.Read("a.txt"), dir.Read("b.txt"));
}

// The mixed lines come before a full file, so every key is present and the first line for a key
// wins: the lowercase balloon key gives clLime, not the clRed after it.
TEST_F(GridVisualProps, LoadingIgnoresKeyCaseTakesTheFirstLineAndReadsValuesByKind)
{
    grid->SaveVisualProps(dir.File("base.txt"));
    QByteArray text = "balloon.backGROUNDcolor=clLime\r\nBalloon.BackgroundColor=clRed\r\n"
                      "URLSHOW=True\r\nURLShowInText=yes\r\nHintColor=\r\n"
                      "CONTROLLOOK.CONTROLSTYLE=CSWINXP\r\nBackGround.Display=bdNothing\r\n"
                      "Font.Style=fsItalic,FSBOLD\r\nfont.size=14\r\n";
    // The complete base file is appended because a missing Font.Size makes the load throw, as the
    // broken-file test shows.
    text += dir.Read("base.txt");
    dir.Write("mixed.txt", text);
    // Display and style are set beforehand, so the checks can tell an ignored value (bdNothing,
    // FSBOLD) from a default.
    grid->BackGround()->SetDisplay(TBackGroundDisplay::bdFixed);
    grid->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    grid->LoadVisualProps(dir.File("mixed.txt"));
    EXPECT_EQ(grid->Balloon()->BackgroundColor(), clLime);
    EXPECT_TRUE(grid->URLShow());
    EXPECT_FALSE(grid->URLShowInText()) << "only TRUE in any case is true";
    EXPECT_EQ(grid->HintColor(), clNone) << "an empty colour is no colour";
    EXPECT_EQ(grid->ControlLook()->ControlStyle(), TGridControlStyle::csWinXP);
    EXPECT_EQ(grid->BackGround()->Display(), TBackGroundDisplay::bdFixed) << "an unknown name changes nothing";
    EXPECT_EQ(grid->Font()->Style(), TFontStyles{TFontStyle::fsItalic}) << "style names are case-sensitive";
    EXPECT_EQ(grid->Font()->Size(), 14);
}

// Opening and creating errors name the file. The partial files then show that the load walks the
// keys in the saved order, stops at the first failure, and keeps what it applied before it.
TEST_F(GridVisualProps, BrokenFilesRaiseTheirErrorsAndKeepWhatWasApplied)
{
    EXPECT_EQ(ErrorOf<Exception>([&] { grid->LoadVisualProps(dir.File("missing.txt")); }),
              "Cannot open file " + dir.File("missing.txt"));
    EXPECT_EQ(ErrorOf<Exception>([&] { grid->SaveVisualProps(dir.File("no/such/dir/x.txt")); }),
              "Cannot Create " + dir.File("no/such/dir/x.txt"));

    // ScrollColor comes before Font.Size in the key order and GridLineColor after it, so these two
    // show where the load stopped.
    grid->SetScrollColor(clMaroon);
    grid->SetGridLineColor(clMaroon);
    struct Case {
        const char* name;
        QByteArray text;
        const char* error;
    } cases[] = {
        {"no Font.Size", "Color=clAqua\r\nFont.Color=clRed\r\n", "'' is not a valid integer value"},
        {"bad Font.Size", "Color=clAqua\r\nFont.Size=big\r\n", "'big' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Color is reset to white each round, so clAqua proves that this load applied it.
        grid->SetColor(clWhite);
        dir.Write("broken.txt", c.text);
        // The conversion message quotes the raw value: a missing Font.Size gives an empty value,
        // so the message shows ''.
        EXPECT_EQ(ErrorOf<EConvertError>([&] { grid->LoadVisualProps(dir.File("broken.txt")); }), c.error);
        EXPECT_EQ(grid->Color(), clAqua) << "keys before the failing one stay applied";
        EXPECT_EQ(grid->Font()->Color(), c.text.contains("Font.Color") ? clRed : clNone);
    }
    EXPECT_EQ(grid->ScrollColor(), clNone) << "a missing colour before the failure is no colour";
    EXPECT_EQ(grid->GridLineColor(), clMaroon) << "keys after the failing one are not reached";
}

namespace {

// The sort state string drives the grid's own sort, both ways.
TEST_F(GridLayout, SortStringsSortTheGridAndComeBack)
{
    // Row 0 holds the headers and rows 1 to 4 the data, so a column is read from rows 1 to 4.
    grid->SetColCount(4);
    grid->SetRowCount(5);
    const char* rows[4][4] = {{"b", "2", "x", "1"}, {"a", "1", "z", "2"}, {"c", "1", "y", "3"}, {"a", "2", "w", "4"}};
    auto fill = [&] {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r + 1, QString::fromLatin1(rows[r][c]));
    };
    auto column = [&](int c) {
        QStringList out;
        for (int r = 1; r < 5; ++r) out << grid->Cells(c, r);
        return out.join(u',');
    };
    struct Case { const char* text; int col; const char* order; const char* saved; };
    // For i;u1;d3, the rows with 1 in column 1 (column 3 values 2 and 3) come before those with 2
    // (1 and 4), and each pair is sorted descending, which gives 3,2,4,1.
    const Case cases[] = {
        {"u2", 2, "w,x,y,z", "u2"},
        {"d0", 0, "c,b,a,a", "d0"},
        {"x3", 3, "4,3,2,1", "d3"},   // no "u": descending
        {"i;u1;d3", 3, "3,2,4,1", "i;u1;d3"},   // 1 ascending, then 3 descending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fill();
        grid->SortSettings()->LoadFromString(QString::fromLatin1(c.text));
        EXPECT_TRUE(grid->SortSettings()->Show());
        EXPECT_EQ(column(c.col), c.order);
        EXPECT_EQ(grid->SortSettings()->SaveToString(), c.saved);
    }
    // "i;" alone turns index sorting on and sorts nothing.
    fill();
    // With no index entries, i; alone turns index display on and leaves column 3 in its fill
    // order.
    grid->SortIndexes()->Clear();
    grid->SortSettings()->LoadFromString("i;");
    EXPECT_TRUE(grid->SortSettings()->IndexShow());
    EXPECT_EQ(column(3), "1,2,3,4");
    // Too short to say anything.
    try {
        // The one-character string must throw; reaching the next line means it was accepted.
        grid->SortSettings()->LoadFromString("u");
        ADD_FAILURE() << "a one-character sort state must be refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid sort settings specifier");
    }
}

// Moved and hidden columns: positions and widths come back, the hidden column stays hidden.
TEST_F(GridLayout, PositionsAndWidthsWithAHiddenColumnRoundTrip)
{
    // Each grid from make has four labelled columns and uses the shared INI section, so the saving
    // and loading grids differ only in what the test does to them.
    auto make = [&] {
        TZvStringGrid* g = MakeGrid();
        g->SetColCount(4);
        for (int c = 0; c < 4; ++c) g->SetCells(c, 0, QStringLiteral("H%1").arg(c));
        UseIni(g);
        return g;
    };
    // grid now points to a new grid; the fixture's first grid stays on the form without being
    // used.
    grid = make();
    grid->SetColumnOrder();
    grid->MoveColumn(1, 3);
    grid->SetColWidths(0, 40);
    grid->HideColumn(2);
    QStringList shown;
    for (int c = 0; c < grid->ColCount(); ++c) shown << grid->Cells(c, 0);
    grid->SaveColPositions();
    grid->SaveColSizes();

    TZvStringGrid* other = make();
    // The hide is repeated on the loading grid before the loads, so positions and widths come back
    // onto a grid with the same hidden column.
    other->HideColumn(2);
    other->LoadColPositions();
    other->LoadColSizes();
    QStringList back;
    for (int c = 0; c < other->ColCount(); ++c) back << other->Cells(c, 0);
    EXPECT_EQ(back, shown);
    EXPECT_EQ(other->NumHiddenColumns(), 1);
    EXPECT_EQ(other->ColWidths(0), 40);
    EXPECT_EQ(other->ColumnOrder()->Count(), grid->ColumnOrder()->Count());
}

}   // namespace

namespace {

// A fresh grid's print settings, the whole section as written.
TEST_F(GridLayout, DefaultPrintSettingsGolden)
{
    // A fresh grid's section in full: LF line ends, Y/N flags, enums and colours as plain
    // integers, and empty values where the text is empty.
    grid->SavePrintSettings(dir.File("print.ini"), "Print");
    const QByteArray golden =
        "[Print]\n"
        "ColumnSpacing=0\nRowSpacing=0\nTitleSpacing=0\nFixedHeight=0\nFixedWidth=0\nCentered=Y\nNoAutoSize=N\n"
        "UseFixedHeight=N\nUseFixedWidth=N\nRepeatFixedRows=N\nRepeatFixedCols=N\nUseDisplFont=Y\n"
        "UseDefOrientation=N\nBorders=1\nBorderColor=0\nBorderStyle=0\nDate=0\nPageNr=0\nTitle=0\nTime=0\n"
        "DateFormat=dd/mm/yyyy\nTitleText=\nFooterSize=0\nHeaderSize=0\nLeftSize=0\nRightSize=0\nFitToPage=0\n"
        "FontName=Tahoma\nFontSize=8\nFontStyle=0\nFontColor=-16777208\n"
        "HeaderFontName=Tahoma\nHeaderFontSize=8\nHeaderFontStyle=0\nHeaderFontColor=-16777208\n"
        "FooterFontName=Tahoma\nFooterFontSize=8\nFooterFontStyle=0\nFooterFontColor=-16777208\n"
        "PageNumSep=/\nPageSuffix=\nPagePrefix=\nOrientation=0\nTitleLines=\nPrintGraphics=N\n";
    EXPECT_EQ(dir.Read("print.ini"), golden) << dir.Read("print.ini").constData();
}

}   // namespace

namespace {

// A visual-properties file that cannot be written whole keeps what it held:
// the process may write only a few bytes, far less than the properties take.
TEST_F(GridVisualProps, AFailedSaveKeepsTheFileSavedBefore)
{
    // The first save writes over 512 bytes, far more than the 256-byte limit used below, so the
    // second save cannot complete.
    grid->SetColor(clAqua);
    grid->SaveVisualProps(dir.File("look.txt"));
    const QByteArray before = dir.Read("look.txt");
    ASSERT_GT(before.size(), 512);

    grid->SetColor(clRed);
    String error;
    // The save runs under the size limit; ErrorOf records its message for the check.
    WithFileSizeLimit(256, [&] { error = ErrorOf<Exception>([&] { grid->SaveVisualProps(dir.File("look.txt")); }); });

    EXPECT_EQ(error, "Cannot Create " + dir.File("look.txt"));
    EXPECT_EQ(dir.Read("look.txt"), before);
    grid->LoadVisualProps(dir.File("look.txt"));
    EXPECT_EQ(grid->Color(), clAqua);
}

// Columns told apart by their header text, in the order shown (cells are
// addressed by real column, widths by shown one).
QStringList Shown(TZvStringGrid* g)
{
    // ColCount counts only shown columns; RealColIndex maps each shown position to the real column
    // whose row-0 text is its header.
    QStringList out;
    for (int c = 0; c < g->ColCount(); ++c) out << g->Cells(g->RealColIndex(c), 0);
    return out;
}

std::map<String, int> WidthsByHeader(TZvStringGrid* g)
{
    std::map<String, int> out;
    // ColWidths is indexed by shown position, so keying by header lets two grids be compared
    // whatever their column order.
    for (int c = 0; c < g->ColCount(); ++c) out[g->Cells(g->RealColIndex(c), 0)] = g->ColWidths(c);
    return out;
}

// Unlike MakeGrid, every grid made here has its order recorded, so MoveColumn and the position
// save work from that order.
struct ColumnLayout : GridLayout {
    TZvStringGrid* Make(int cols)
    {
        TZvStringGrid* g = MakeGrid();
        g->SetColCount(cols);
        for (int c = 0; c < cols; ++c) g->SetCells(c, 0, QStringLiteral("H%1").arg(c));
        g->SetColumnOrder();
        UseIni(g);
        return g;
    }
};

// Where the column of a header is shown now; -1 when hidden.
int ShownAt(TZvStringGrid* g, const String& header)
{
    // A hidden column is not in Shown, so indexOf gives -1 for it.
    return int(Shown(g).indexOf(header));
}

// The real column holding a header.
int RealOf(TZvStringGrid* g, const String& header)
{
    // AllColCount includes hidden columns, and Cells takes the real index, so a hidden header is
    // still found; -1 means no column holds it.
    for (int r = 0; r < g->AllColCount(); ++r)
        if (g->Cells(r, 0) == header) return r;
    return -1;
}

// A layout saved from a grid whose columns were moved and some hidden (the
// columns to hide named by header), loaded into a fresh grid that hides the
// same columns, in the order given.
struct Arrangement {
    int cols;
    std::vector<std::pair<int, int>> moves;
    std::vector<int> widths;   // by header number
    std::vector<int> hidden;   // header numbers
};

void Arrange(TZvStringGrid* g, const Arrangement& a)
{
    // Widths are set before any move, while shown position c still holds header Hc, so widths[c]
    // belongs to that header.
    for (int c = 0; c < a.cols; ++c) g->SetColWidths(c, a.widths[std::size_t(c)]);
    for (const auto& [from, to] : a.moves) g->MoveColumn(from, to);
    // Hidden after the moves, which are made among shown columns.
    for (int h : a.hidden) g->HideColumn(RealOf(g, QStringLiteral("H%1").arg(h)));
}

// Six columns, moved about, one hidden: every width comes back on its own
// column, whichever of widths and positions is loaded first.
TEST_F(ColumnLayout, WidthsFollowTheirColumnsThroughASavedReorder)
{
    // Six columns, H0 moved to position 4 and then the column at 5 moved to 1, widths 30 to 80, H2
    // hidden; each of the two rounds starts from a removed file.
    const Arrangement a{6, {{0, 4}, {5, 1}}, {30, 40, 50, 60, 70, 80}, {2}};
    for (const bool sizesFirst : {true, false}) {
        SCOPED_TRACE(sizesFirst ? "sizes first" : "positions first");
        QFile::remove(dir.File("layout.ini"));
        TZvStringGrid* g = Make(6);
        Arrange(g, a);
        g->SaveColSizes();
        g->SaveColPositions();

        TZvStringGrid* back = Make(6);
        // On a fresh grid, real column 2 is H2, so this hides the same column the saving grid hid.
        back->HideColumn(2);
        if (sizesFirst) back->LoadColSizes();
        back->LoadColPositions();
        if (!sizesFirst) back->LoadColSizes();
        EXPECT_EQ(Shown(back), Shown(g));
        EXPECT_EQ(WidthsByHeader(back), WidthsByHeader(g));
        EXPECT_EQ(back->NumHiddenColumns(), 1);
        EXPECT_EQ(ShownAt(back, "H2"), -1);
    }
}

// Random arrangements saved and loaded again come back column for column.
TEST_F(ColumnLayout, RandomArrangementsRoundTrip)
{
    // The fixed seed makes every run see the same 40 arrangements: 2 to 8 columns, widths 20 to
    // 109, up to five moves whose ends may coincide, and each header but the last hidden with odd
    // one in four, so one column always stays shown.
    std::mt19937 random(58);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Arrangement a;
        a.cols = 2 + int(random() % 7);
        for (int c = 0; c < a.cols; ++c) a.widths.push_back(20 + int(random() % 90));
        for (int m = int(random() % 6); m > 0; --m)
            a.moves.emplace_back(int(random() % unsigned(a.cols)), int(random() % unsigned(a.cols)));
        for (int h = 0; h < a.cols - 1; ++h)
            if (random() % 4 == 0) a.hidden.push_back(h);
        const bool sizesFirst = random() % 2 == 0;

        QFile::remove(dir.File("layout.ini"));
        TZvStringGrid* g = Make(a.cols);
        Arrange(g, a);
        g->SaveColSizes();
        g->SaveColPositions();

        TZvStringGrid* back = Make(a.cols);
        // On the fresh grid the header number is the real index; the columns are hidden from the
        // highest number down.
        for (auto it = a.hidden.rbegin(); it != a.hidden.rend(); ++it) back->HideColumn(*it);
        if (sizesFirst) back->LoadColSizes();
        back->LoadColPositions();
        if (!sizesFirst) back->LoadColSizes();
        ASSERT_EQ(Shown(back), Shown(g));
        ASSERT_EQ(WidthsByHeader(back), WidthsByHeader(g));
        ASSERT_EQ(back->NumHiddenColumns(), int(a.hidden.size()));
        // Both grids are deleted each round, so the form does not gather 80 grids.
        delete g;
        delete back;
    }
}

// A stored order that does not name every column exactly once is refused:
// the columns stay where they are.
TEST_F(ColumnLayout, AnOrderThatIsNoPermutationIsRefused)
{
    // The four cases are: one column named twice, too few columns, an index the grid lacks, and an
    // entry that is not a number.
    const char* cases[] = {
        "[Cols]\nPos0=2\nPos1=2\nPos2=0\nPos3=1\n",   // a column twice
        "[Cols]\nPos0=3\nPos1=0\n",                   // only some columns
        "[Cols]\nPos0=1\nPos1=0\nPos2=7\nPos3=2\n",   // a column the grid lacks
        "[Cols]\nPos0=1\nPos1=0\nPos2=x\nPos3=2\n",   // not a number
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        dir.Write("layout.ini", text);
        TZvStringGrid* g = Make(4);
        // The width of 77 is checked after the refused load, so a load that applied widths but not
        // the order would fail as well.
        g->SetColWidths(1, 77);
        g->LoadColPositions();
        EXPECT_EQ(Shown(g), (QStringList{"H0", "H1", "H2", "H3"}));
        EXPECT_EQ(g->ColWidths(1), 77);
        delete g;
    }
}
}   // namespace
