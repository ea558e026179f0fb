// The grid as an HTML table and as an XML list: the documents against golden
// files (plain and XHTML, the latter read back as XML), the cell texts'
// treatment, the pictures written beside the page, the file writers; the XML
// list saved and read back over a random grid, and foreign XML files read with
// attributes, nesting, levels as rows and broken input.
//
// QUILLMER_WRITE_GOLDEN=1 rewrites the golden files from the output.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "platform/Classes.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "platform/Xml.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

const String GoldenDir = QStringLiteral(QUILLMER_TEST_DATA "/grid-export/");

// Gives the bytes a result is compared with. With QUILLMER_WRITE_GOLDEN set, it writes the result
// and returns it, so the comparison passes and the file is rewritten. Otherwise it reads the
// stored file; a missing file fails the open expectation and yields no bytes, so the comparison
// fails as well.
QByteArray Golden(const String& name, const QByteArray& actual)
{
    QFile file(GoldenDir + name);
    if (qEnvironmentVariableIsSet("QUILLMER_WRITE_GOLDEN")) {
        // The folder may not exist yet when golden files are first written.
        QDir().mkpath(GoldenDir);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual);
        return actual;
    }
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// GridOnForm supplies the form, the grid, AddGrid and the seams whose opened URLs the file writer
// test reads. The folder is a member here, so it is destroyed before the base's form; hence the
// reset in the destructor.
struct GridExport : GridOnForm<> {
    TempFolder folder;
    // The form and its grids go first: the folder outlives whatever they write there as they go.
    ~GridExport() override { form.reset(); }

    void SetUp() override { grid = MakeGrid(); }
    // Every grid made here starts as 4 by 4. Both fonts get one name and size, so the documents
    // compared with golden files do not take the platform's default font.
    TZvStringGrid* MakeGrid()
    {
        auto* g = AddGrid();
        g->SetColCount(4);
        g->SetRowCount(4);
        for (TFont* f : {g->Font(), g->FixedFont()}) {
            f->SetName(QStringLiteral("Arial"));
            f->SetSize(10);
        }
        return g;
    }
    // A small table: a header row, a merged cell, colours, an alignment, markup, a link and a line break.
    void FillSample()
    {
        // Indexed [row][column], while SetCells takes column first. Row 0 is the header, and the
        // UTF-8 bytes in row 2 are read with fromUtf8.
        const char* cells[4][4] = {{"", "Name", "Mail", "Note"},
                                   {"1", "Anna", "mailto:anna@example.org", "x < y & z"},
                                   {"2", "B\xC3\xA9la", "http://example.org/a", "two\r\nlines"},
                                   {"3", "<B>bold</B>", "", "  "}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, String::fromUtf8(cells[r][c]));
        grid->SetURLShow(true);
        grid->SetColors(1, 1, 0x00FFCC99);
        grid->SetFontColors(1, 1, 0x000000FF);
        grid->SetAlignments(3, 1, TAlignment::taRightJustify);
        // Joins column 2 of row 3 with column 3: an empty cell and a blank one become one cell.
        // The XHTML test finds it as the third cell of that row with colspan 2.
        grid->MergeCells(2, 3, 2, 1);
        // The grid wraps words by default: only these two cells, one in the header, do not.
        grid->SetWordWraps(3, 0, false);
        grid->SetWordWraps(2, 1, false);
    }
};

// ---- HTML -----------------------------------------------------------------------------------------------------------

TEST_F(GridExport, TheHTMLTableMatchesItsGoldenFile)
{
    FillSample();
    // The widths go to the first two columns in order. The empty corner cell carries WIDTH=40 and
    // is written as &nbsp;.
    grid->HTMLSettings()->ColWidths()->Add(40);
    grid->HTMLSettings()->ColWidths()->Add(80);
    const String html = grid->SaveToHTMLString(String());
    EXPECT_EQ(html.toUtf8(), Golden(QStringLiteral("table.html"), html.toUtf8()));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD class=\"c0\" WIDTH=40>&nbsp;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(" nowrap>Note</td>")));
    // Exactly the two cells FillSample keeps from wrapping; the body cell's attribute sits in
    // another form than the header's checked above.
    EXPECT_EQ(html.count(QStringLiteral(" nowrap")), 2);
    // Only the XHTML form begins with an XML declaration, if any.
    EXPECT_FALSE(html.contains(QStringLiteral("<?xml")));
}

TEST_F(GridExport, XHTMLIsWellFormedAndMatchesItsGoldenFile)
{
    FillSample();
    // Special characters and non-breaking text are switched on here, so the read-back below sees
    // both conversions already resolved by the XML reader.
    grid->HTMLSettings()->SetXHTML(true);
    grid->HTMLSettings()->SetConvertSpecialChars(true);
    grid->HTMLSettings()->SetNonBreakingText(true);
    grid->HTMLSettings()->SetSummary(QStringLiteral("a \"quoted\" summary"));
    const String html = grid->SaveToHTMLString(String());
    EXPECT_EQ(html.toUtf8(), Golden(QStringLiteral("table.xhtml"), html.toUtf8()));

    TXMLDocument doc;
    // Reading the document as XML is what proves it well-formed; the checks below then walk its
    // element tree.
    ASSERT_NO_THROW(doc.LoadFromString(html));
    const TXMLNode root = doc.DocumentElement();
    EXPECT_EQ(root.NodeName(), String("html"));
    const TXMLNode table = root.ChildNode(QStringLiteral("table"));
    ASSERT_FALSE(table.IsNull());
    EXPECT_EQ(table.Attribute(QStringLiteral("summary")), String("a \"quoted\" summary"));
    const std::vector<TXMLNode> rows = table.ChildNodes();
    ASSERT_EQ(rows.size(), 4u);
    // Row 3 has four grid columns but three cells, because columns 2 and 3 are one merged cell.
    EXPECT_EQ(rows[3].ChildNodes().size(), 3u) << "the merged cell covers one";
    EXPECT_EQ(rows[3].ChildNodes()[2].Attribute(QStringLiteral("colspan")), String("2"));
    EXPECT_EQ(rows[0].ChildNodes()[3].Attribute(QStringLiteral("nowrap")), String("nowrap"));
    EXPECT_EQ(rows[1].ChildNodes()[2].Attribute(QStringLiteral("nowrap")), String("nowrap"));
    EXPECT_TRUE(rows[1].ChildNodes()[1].Attribute(QStringLiteral("nowrap")).isEmpty()) << "the grid wraps words";
    // Each space comes back as U+00A0 and the escaped < and & as plain characters. The parser
    // resolves whatever references the writer used.
    EXPECT_EQ(rows[1].ChildNodes()[3].Text(), String("x\u00A0<\u00A0y\u00A0&\u00A0z"));
    EXPECT_EQ(rows[2].ChildNodes()[1].Text(), String("B\u00E9la"));

    // The switch changes nothing of the plain document.
    grid->HTMLSettings()->SetXHTML(false);
    const String plain = grid->SaveToHTMLString(String());
    EXPECT_FALSE(plain.contains(QStringLiteral("nowrap=\"nowrap\"")));
    // The plain document keeps upper-case tags and the summary as an upper-case attribute.
    EXPECT_TRUE(plain.contains(QStringLiteral("<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" SUMMARY=")));
}

// A cell's own markup is written in XHTML's form, or escaped when no XML reader would take it:
// the document stays well-formed whatever the cells hold.
TEST_F(GridExport, XHTMLKeepsCellMarkupWellFormed)
{
    const struct {
        const char* Cell;
        const char* Content;   // the cell element's inner XML as written
    } cases[] = {
        {"<B>bold</B>", "<b>bold</b>"},
        {"<FONT color=clRed size=2>x</FONT>", "<font color=\"clRed\" size=\"2\">x</font>"},
        {"<P align='right'>a<BR>b</P>", "<p align=\"right\">a<br />b</p>"},
        {"<I>open</B>", "&lt;I&gt;open&lt;/B&gt;"},
        {"<U>a &amp; b</U>", "<u>a &amp; b</u>"},
        {"x < y</B>", "x &lt; y&lt;/B&gt;"},
    };
    // Only cell 1,1 changes between cases. Each document is parsed, then searched for the cell's
    // exact inner XML.
    grid->HTMLSettings()->SetXHTML(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cell);
        grid->SetCells(1, 1, String::fromUtf8(c.Cell));
        const String html = grid->SaveToHTMLString(String());
        TXMLDocument doc;
        ASSERT_NO_THROW(doc.LoadFromString(html)) << html.toStdString();
        // The leading quote and bracket close the td's opening tag, so the match covers the whole
        // of the cell's content and nothing more.
        const String expected = QStringLiteral("\">") + String::fromUtf8(c.Content) + QStringLiteral("</td>");
        EXPECT_TRUE(html.contains(expected)) << html.toStdString();
    }
}

TEST_F(GridExport, CellTextsAreConvertedAsTheSettingsSay)
{
    const struct {
        const char* Name;
        const char* Text;
        // Optional; when set, it runs after the cell text is placed, so it can add nodes or links
        // over it.
        std::function<void(TZvStringGrid&)> Setup;
        const char* Contains;
    } cases[] = {
        {"plain text stays", "a < b", nullptr, ">a < b</td>"},
        {"special characters", "\xC3\xA9 & <", [](TZvStringGrid& g) { g.HTMLSettings()->SetConvertSpecialChars(true); },
         ">&eacute; &amp; &lt;</td>"},
        {"non-breaking spaces", "a b", [](TZvStringGrid& g) { g.HTMLSettings()->SetNonBreakingText(true); },
         ">a&nbsp;b</td>"},
        // Each CR is one break tag; an LF stays where it was, so a CR LF pair breaks the line once.
        {"a CR LF pair is one break", "a\r\nb", nullptr, ">a<br>\nb</td>"},
        {"a lone CR is a break", "a\rb", nullptr, ">a<br>b</td>"},
        {"a lone LF stays", "a\nb", nullptr, ">a\nb</td>"},
        {"two pairs are two breaks", "a\r\n\r\nb", nullptr, ">a<br>\n<br>\nb</td>"},
        {"blank body text", "   ", nullptr, ">&nbsp;</td>"},
        {"a link shows what follows ://", "http://host/p", [](TZvStringGrid& g) { g.SetURLShow(true); },
         "<a href=http://host/p>host/p</a>"},
        {"the whole link with URLFull", "http://host/p",
         [](TZvStringGrid& g) {
             // URLFull keeps the scheme in the link text, where URLShow alone shows only what
             // follows "://".
             g.SetURLShow(true);
             g.SetURLFull(true);
         },
         "<a href=http://host/p>http://host/p</a>"},
        {"mail wins over ://", "mailto:a@b://", [](TZvStringGrid& g) { g.SetURLShow(true); },
         "<a href=mailto:a@b://>a@b://</a>"},
        {"markup is no link", "<B>http://x</B>", [](TZvStringGrid& g) { g.SetURLShow(true); }, "><B>http://x</B></td>"},
        {"a node cell shows +", "",
         [](TZvStringGrid& g) {
             // The node goes on row 1, and column 0 of that row shows the node's + before its own
             // text "n".
             g.AddNode(1, 1);
             g.SetCells(0, 1, QStringLiteral("n"));
         },
         ">+n</td>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own grid, so no setting from one case carries into the next. It is
        // deleted once its document is checked.
        TZvStringGrid* g = MakeGrid();
        g->SetCells(1, 1, String::fromUtf8(c.Text));
        if (c.Setup) c.Setup(*g);
        const String html = g->SaveToHTMLString(String());
        EXPECT_TRUE(html.contains(String::fromUtf8(c.Contains))) << html.toStdString();
        delete g;
    }
}

TEST_F(GridExport, EqualLooksShareOneStyleClass)
{
    // Two cells that differ only in text must share one class. Class c0 is already taken (the
    // corner cell carries it in the table test), so their look is c1.
    grid->SetCells(1, 1, "a");
    grid->SetCells(2, 1, "b");
    // A third cell with a background colour gets a class of its own, whose rule writes the colour
    // in hex.
    grid->SetColors(3, 1, 0x0000FF00);
    const String html = grid->SaveToHTMLString(String());
    EXPECT_TRUE(html.contains(QStringLiteral(".c0 {")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD class=\"c1\">a</td>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<TD class=\"c1\">b</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("background-color: #00FF00")));
}

// Each picture is a JPEG of its own number, the header's too; every file decodes to the cell picture's size.
TEST_F(GridExport, PicturesAreWrittenOncePerDocumentAsJPEG)
{
    // Three sizes that differ, so each file's decoded size shows which picture it holds; the first
    // sits in the header row.
    const TSize sizes[] = {{10, 8}, {20, 6}, {7, 7}};
    const TGridCoord at[] = {{1, 0}, {1, 1}, {2, 2}};
    for (int i = 0; i < 3; ++i) {
        TBitmap* bmp = grid->CreateBitmap(at[i].X, at[i].Y, false, TCellHAlign::haLeft, TCellVAlign::vaTop);
        bmp->SetSize(sizes[i].cx, sizes[i].cy);
        // The JPEG of this fill decodes with red high and blue low in the checks below, so the
        // colour value holds red in its low byte.
        bmp->Canvas()->Brush()->SetColor(0x000000FF);
        bmp->Canvas()->FillRect(TRect{0, 0, sizes[i].cx, sizes[i].cy});
    }
    const String file = folder.File(QStringLiteral("page.html"));
    // Written to a file, the page has a folder beside it; the pictures go to its images subfolder.
    grid->SaveToHTML(file);
    const String page = QString::fromLatin1(folder.Read(QStringLiteral("page.html")));
    for (int i = 0; i < 3; ++i) {
        // The numbers start at 1 and follow the cells' order here, header first.
        const String name = QStringLiteral("images/img%1.jpg").arg(i + 1);
        EXPECT_TRUE(page.contains(name)) << name.toStdString();
        QImage image;
        ASSERT_TRUE(DecodeJpeg(folder.Read(name), image)) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(sizes[i].cx, sizes[i].cy)) << name.toStdString();
        // JPEG is lossy, so only the middle pixel is checked, and with loose bounds rather than
        // exact values.
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_GT(middle.red(), 200);
        EXPECT_LT(middle.blue(), 60);
    }
    // Three pictures give three files: no fourth name exists.
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("images/img4.jpg"))));
    // The clipboard's copy has no folder: it writes no picture.
    EXPECT_FALSE(grid->SaveToHTMLString(String()).contains(QStringLiteral("<img")));
}

TEST_F(GridExport, TheHTMLFileWritersEncodeAppendAndPreview)
{
    grid->SetCells(1, 1, QStringLiteral("\u00E9\u20AC"));
    const String file = folder.File(QStringLiteral("t.html"));
    // Without Unicode the page is 7-bit: a character past it refuses the save, naming its cell, file untouched.
    folder.Write(QStringLiteral("t.html"), "old");
    try {
        // The third argument is false, so the page is written without Unicode.
        grid->SaveToHTML(file, false, false);
        ADD_FAILURE() << "saved";
    } catch (const EZvGridError& e) {
        // The message names the first character that does not fit, with the cell's column and row.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("column 1, row 1 holds \"\u00E9\""))) << e.Message().toStdString();
    }
    // The old contents survive, so the check runs before the file is opened for writing.
    EXPECT_EQ(folder.Read(QStringLiteral("t.html")), QByteArray("old"));
    grid->SetCells(1, 1, QStringLiteral("e"));
    grid->SaveToHTML(file, false, false);
    QByteArray bytes = folder.Read(QStringLiteral("t.html"));
    EXPECT_TRUE(bytes.contains(">e</td>"));
    // Cast to signed char, any byte from 0x80 up would be negative.
    for (char ch : bytes) EXPECT_GE(static_cast<signed char>(ch), 0);
    grid->SetCells(1, 1, QStringLiteral("\u00E9\u20AC"));

    // With Unicode the file starts with FF FE, the UTF-16 little-endian byte order mark.
    grid->SaveToHTML(file, false, true);
    bytes = folder.Read(QStringLiteral("t.html"));
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two mark bytes and takes the rest as UTF-16 code units, two bytes each.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                    .contains(QStringLiteral(">\u00E9\u20AC</td>")));

    grid->SetCells(1, 1, QStringLiteral("e"));
    folder.Write(QStringLiteral("head.txt"), "<p>head</p>\r\n");
    folder.Write(QStringLiteral("a.html"), "<p>before</p>\r\n");
    grid->HTMLSettings()->SetHeaderFile(folder.File(QStringLiteral("head.txt")));
    // Appending keeps the file's old content first, then the header file's text, then the table
    // with its style block. The second argument true is what opens the page, so the seam records
    // one URL.
    grid->AppendToHTML(folder.File(QStringLiteral("a.html")), true, false);
    const QByteArray appended = folder.Read(QStringLiteral("a.html"));
    EXPECT_TRUE(appended.startsWith("<p>before</p>\r\n<p>head</p>\r\n<style>"));
    ASSERT_EQ(seams.OpenedUrls.size(), 1u);
    EXPECT_TRUE(seams.OpenedUrls[0].endsWith(QStringLiteral("a.html")));

    grid->HTMLSettings()->SetHeaderFile(folder.File(QStringLiteral("missing.txt")));
    // A header file that cannot be read makes the whole save fail.
    EXPECT_THROW(grid->SaveToHTML(file), Exception);
}

// ---- XML ------------------------------------------------------------------------------------------------------------

TEST_F(GridExport, TheXMLListMatchesItsGoldenFileInTheEncodingItDeclares)
{
    // Cell 1,2 already holds texts shaped like the writer's escapes. Reading them back unchanged
    // shows the writer and the reader keep literal text apart from its own escapes.
    grid->SetCells(1, 1, QStringLiteral("a < b & c"));
    grid->SetCells(2, 1, QStringLiteral("\u00E9\u20AC \"q\""));
    grid->SetCells(1, 2, QStringLiteral("&lt; $amp; $5"));
    grid->SetCells(3, 2, QStringLiteral("x\r\ny"));
    // Fixed cells are not saved, so the names describe the fields from column 1 on. The first name
    // is column 1, the second column 2.
    grid->SetSaveFixedCells(false);
    TStringList names;
    names.Add(QStringLiteral("first"));
    names.Add(QStringLiteral("second"));
    const String file = folder.File(QStringLiteral("list.xml"));
    // The last argument false leaves empty cells out of the list.
    grid->SaveToXML(file, QStringLiteral("list"), QStringLiteral("rec"), &names, false);
    const QByteArray bytes = folder.Read(QStringLiteral("list.xml"));
    EXPECT_EQ(bytes, Golden(QStringLiteral("list.xml"), bytes));
    // The & of the cell is written as $amp; rather than &amp;, while < is written as &lt;.
    EXPECT_TRUE(bytes.contains("<first>a &lt; b $amp; c</first>"));
    EXPECT_TRUE(bytes.contains("<second>\xE9&#8364; &quot;q&quot;</second>")) << "ISO-8859-1 bytes, the rest as references";

    // Under UTF-8, é and € are written as their own UTF-8 bytes instead of references.
    grid->SetXMLEncoding(QStringLiteral("UTF-8"));
    grid->SaveToXML(file, QStringLiteral("list"), QStringLiteral("rec"), &names, false);
    EXPECT_TRUE(folder.Read(QStringLiteral("list.xml")).contains("<second>\xC3\xA9\xE2\x82\xAC"));

    // The reading grid also skips fixed cells, so the records land below its header row, as they
    // were saved.
    TZvStringGrid* back = MakeGrid();
    back->SetSaveFixedCells(false);
    back->LoadFromXML(file);
    EXPECT_EQ(back->Cells(1, 1), String("a < b & c"));
    EXPECT_EQ(back->Cells(2, 1), QStringLiteral("\u00E9\u20AC \"q\""));
    EXPECT_EQ(back->Cells(1, 2), String("&lt; $amp; $5"));
    // The empty cell under a description is written empty; one past the descriptions is left out, and the
    // field after it, named by its place, goes back to its own column.
    EXPECT_TRUE(bytes.contains("<second>\"\"</second>\r\n<FIELD2>x&#13;&#10;y</FIELD2>")) << bytes.toStdString();
    // The field written as two quote marks reads back as an empty cell.
    EXPECT_EQ(back->Cells(2, 2), String());
    // Places count from the first saved column: column 3 minus one fixed column is FIELD2. The
    // line break went out as character references and comes back as CR LF.
    EXPECT_EQ(back->Cells(3, 2), String("x\r\ny"));

    grid->SetXMLEncoding(QStringLiteral("KOI8-R"));
    // An encoding the writer does not take is refused with a grid error. A file that cannot be
    // created in a missing folder gives the same error type.
    EXPECT_THROW(grid->SaveToXML(file, "l", "r", nullptr, false), EZvGridError);
    EXPECT_THROW(grid->SaveToXML(folder.File(QStringLiteral("no/such/dir/x.xml")), "l", "r", nullptr), EZvGridError);
}

// Every text of a seeded random grid comes back from the XML list unchanged.
TEST_F(GridExport, AnXMLListReadsBackToTheSameGrid)
{
    // The pieces mix markup, both escape styles, quotes, control characters, line breaks, a
    // character outside the BMP, CDATA's end marker and U+0085. Joined at random, they build texts
    // no hand-picked case covers.
    const String pieces[] = {"a",    "&",   "&lt;", "$amp;", "$",     "<",         ">",      "\"",     "'", " ", "\t",
                             "\r\n", "\n",  "\r",   "\u00E9", "\u20AC", "\U0001F600", "\x01", "\x0B", "]]>", "&#65;", "$#66;",
                             "\"\"", "<B>", "</B>", "|\\",   "=1+2",  "\u0085"};
    // A fixed seed makes every run build the same grid, so a failure can be replayed.
    std::mt19937 random(29);
    grid->SetColCount(6);
    grid->SetRowCount(12);
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) {
            String text;
            // From zero to four pieces, so some cells are empty.
            const int n = int(random() % 5);
            for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
            grid->SetCells(c, r, text);
        }
    // Covered cells are written too, so the fields after them keep their columns.
    grid->MergeCells(1, 2, 2, 2);
    // US-ASCII forces every non-ASCII character to go out as a reference. windows-1252 and
    // ISO-8859-1 split the rest differently.
    for (const char* encoding : {"ISO-8859-1", "UTF-8", "windows-1252", "US-ASCII"}) {
        SCOPED_TRACE(encoding);
        grid->SetXMLEncoding(QString::fromLatin1(encoding));
        const String file = folder.File(QStringLiteral("r.xml"));
        // The last argument true writes empty cells as well.
        grid->SaveToXML(file, QStringLiteral("list"), QStringLiteral("rec"), nullptr, true);
        TZvStringGrid* back = MakeGrid();
        back->LoadFromXML(file);
        EXPECT_EQ(back->ColCount(), grid->ColCount());
        EXPECT_EQ(back->RowCount(), grid->RowCount());
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (grid->IsBaseCell(c, r)) {
                    EXPECT_EQ(back->Cells(c, r), grid->Cells(c, r)) << c << "," << r;
                }
        delete back;
    }
}

// A cell a merged run covers reads back as it showed, the run's text, from a
// list written without its empty cells, as from one written with them.
TEST_F(GridExport, TheCoveredCellsOfARunReadBackWithoutTheEmptyCells)
{
    for (const bool byEqualTexts : {false, true}) {
        SCOPED_TRACE(byEqualTexts ? "merged by equal texts" : "merged once");
        TZvStringGrid* source = MakeGrid();
        // Rows of three texts; in column 1, rows 1 and 2 hold the same "x", which the equal-text
        // merge joins.
        const char* texts[4][3] = {{"h0", "h1", "h2"}, {"a", "x", "p"}, {"b", "x", ""}, {"c", "y", "q"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) source->SetCells(c, r, texts[r][c]);
        // The fourth column, left empty, is dropped before saving.
        source->SetColCount(3);
        if (byEqualTexts) {
            source->MergeColumnCells(1, true);
        } else {
            source->SetCells(1, 3, "own");
            // Joins column 1 from row 1 down three rows, covering row 3's "own" as well.
            source->MergeCells(1, 1, 1, 3);
        }
        // Cell 1,2 is covered either way, which is the case the read must restore.
        ASSERT_TRUE(source->IsMergedCell(1, 2));
        const String file = folder.File(QStringLiteral("runs.xml"));
        source->SaveToXML(file, QStringLiteral("list"), QStringLiteral("rec"), nullptr, false);
        TZvStringGrid* back = MakeGrid();
        back->LoadFromXML(file);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(back->GetGridCell(c, r), source->GetCellEx(c, r)) << c << "," << r;
        delete back;
    }
}

// A read into a grid whose filter hid every row: the records it holds take the rows after the header, and a list
// of no records adds no row.
TEST_F(GridExport, AnXMLReadUnderAFilterThatHidEveryRowAddsOnlyItsRecords)
{
    const struct {
        const char* Name;
        const char* Xml;
        int Rows;   // the shown rows after the read
    } cases[] = {
        {"two records", "<list><rec><FIELD0>p</FIELD0><FIELD1>q</FIELD1></rec><rec><FIELD0>r</FIELD0></rec></list>", 3},
        {"no record", "<list></list>", 1},
        {"an empty record", "<list><rec></rec></list>", 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TZvStringGrid* g = MakeGrid();
        // Row 0 is fixed, so the filter acts on rows 1 to 3 only.
        g->SetFixedRows(1);
        // The records go below the header.
        g->SetSaveFixedCells(false);
        for (int r = 1; r < 4; ++r) g->SetCells(1, r, QStringLiteral("a"));
        TFilterData* item = g->Filter()->Add();
        item->SetColumn(1);
        // The condition matches no "a", so all three body rows hide and only the header row is
        // shown.
        item->SetCondition(QStringLiteral("b*"));
        g->SetFilterActive(true);
        ASSERT_EQ(g->RowCount(), 1);
        const String file = folder.File(QStringLiteral("hid.xml"));
        folder.Write(QStringLiteral("hid.xml"), k.Xml);
        g->LoadFromXML(file);
        // Header plus records: two records make 3, none leaves 1, and an empty record still takes
        // a row.
        EXPECT_EQ(g->RowCount(), k.Rows);
        // The rows the filter hid are still counted as hidden after the read.
        EXPECT_EQ(g->NumHiddenRows(), 3);
        if (k.Rows == 3) {
            EXPECT_EQ(g->Cells(1, 1), QStringLiteral("p"));
            EXPECT_EQ(g->Cells(2, 1), QStringLiteral("q"));
            EXPECT_EQ(g->Cells(1, 2), QStringLiteral("r"));
        }
    }
}

// A list written without its empty cells reads back with every field in its own column, over a grid whose cells
// held other texts: the fields named by their place, by a description, or some of each; a merged cell among them.
TEST_F(GridExport, FieldsLeftOutLeaveTheOthersInTheirColumns)
{
    // Fixed seed, so each of the 24 combinations builds the same grid on every run.
    std::mt19937 random(89);
    const int cols = 6, rows = 7;
    // No field described, some described, or every column described, each with and without empty
    // cells.
    for (int described : {0, 2, cols})
        for (bool exportEmpty : {false, true})
            for (int round = 0; round < 4; ++round) {
                SCOPED_TRACE(::testing::Message() << described << " described, empty cells " << exportEmpty
                                                  << ", round " << round);
                TZvStringGrid* source = MakeGrid();
                source->SetColCount(cols);
                source->SetRowCount(rows);
                // A header row and a first column of numbers hold texts; the file tells the grid's size by them.
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c)
                        source->SetCells(c, r, r > 0 && c > 0 && random() % 2 ? String() : QStringLiteral("t%1.%2").arg(c).arg(r));
                // A merge keeps one covered cell among the fields.
                source->MergeCells(2, 3, 2, 1);
                TStringList names;
                for (int i = 0; i < described; ++i) names.Add(QStringLiteral("d%1").arg(i));
                const String file = folder.File(QStringLiteral("gaps.xml"));
                source->SaveToXML(file, QStringLiteral("list"), QStringLiteral("rec"), &names, exportEmpty);

                TZvStringGrid* back = MakeGrid();
                back->SetColCount(cols);
                back->SetRowCount(rows);
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c) back->SetCells(c, r, QStringLiteral("stale"));
                back->LoadFromXML(file);
                EXPECT_EQ(back->ColCount(), cols);
                EXPECT_EQ(back->RowCount(), rows);
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c)
                        if (source->IsBaseCell(c, r)) {
                            EXPECT_EQ(back->Cells(c, r), source->Cells(c, r)) << c << "," << r;
                        }
                delete back;
                delete source;
            }
}

TEST_F(GridExport, ForeignXMLFilesFillCellsByTheirShape)
{
    const struct {
        const char* Name;
        const char* Xml;
        bool LevelToRow, LoadFieldDescr, SaveFixedCells;
        std::vector<String> Rows;   // the grid's rows, cells joined by "|"
    } cases[] = {
        {"one row per record, names into the header", "<list><r><a>1</a><b>2</b></r><r><a>3</a><b>4</b></r></list>",
         false, true, true, {"a|b", "1|2", "3|4"}},
        {"without the names the first record is row 1", "<list><r><a>1</a><b>2</b></r></list>", false, false, false,
         {"|", "1|2"}},
        // The empty cell after an element's attributes does not widen the grid.
        {"attributes are cells, their names the header",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><list><r id=\"7\" n=\"x&amp;y\"/><r id=\"8\" n=\"\xE9\"/></list>",
         false, false, true, {"7|x&y", "8|\u00E9"}},
        {"an element of attributes alone adds no column and no name", "<list><r id=\"7\" n=\"x\"/></list>", false, true,
         true, {"id|n", "7|x"}},
        {"an empty element without attributes keeps its column", "<list><r><a>1</a><b/></r></list>", false, true, true,
         {"a|b", "1|"}},
        {"references unescape once", "<list><r><a>&amp;lt;</a><b>$amp;gt;</b><c>&#36;amp;</c><d><![CDATA[<x>]]></d></r></list>",
         false, false, false, {"|||", "&lt;|&gt;|$amp;|<x>"}},
        {"levels to rows", "<list><r><name>A</name><items><i>1</i><i>2</i></items></r></list>", true, false, true,
         {"A|", "1|2"}},
        {"a first record of one value stays on the first row", "<list><v>x</v><v>y</v></list>", true, false, true,
         {"x|y"}},
        {"empty elements and quoted empties", "<list><r><a/><b>\"\"</b><c>&quot;&quot;</c></r></list>", false, false,
         false, {"||", "||\"\""}},
        {"mixed content keeps its text", "<list><r>t<a>1</a></r></list>", false, false, false, {"|", "t|1"}},
        {"a field named by its place goes there, the next one after it",
         "<list><r><FIELD2>c</FIELD2><FIELD0>a</FIELD0><x>b</x></r><r><FIELD1>e</FIELD1></r></list>", false, false,
         false, {"||", "a|b|c", "|e|"}},
        {"names that only look like a place go in order",
         "<list><r><FIELD>1</FIELD><FIELDx>2</FIELDx><field3>3</field3><FIELD-1>4</FIELD-1></r></list>", false, false,
         false, {"|||", "1|2|3|4"}},
        {"levels to rows place named fields on the record's row",
         "<list><r><FIELD1>b</FIELD1><FIELD0>a</FIELD0></r><r><FIELD2>c</FIELD2><FIELD0>d</FIELD0></r></list>", true,
         false, true, {"a|b|", "d||c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        folder.Write(QStringLiteral("f.xml"), QByteArray(c.Xml));
        // Unlike MakeGrid's grids, this one starts with one column, two rows and no fixed column,
        // so the file alone decides the width.
        TZvStringGrid* g = new TZvStringGrid(form.get());
        g->SetColCount(1);
        g->SetRowCount(2);
        g->SetFixedCols(0);
        // One fixed row when the names fill the header or fixed cells are skipped; then records
        // start at row 1. In the attribute case both flags are false and true, so there is no
        // fixed row and the first record is row 0.
        g->SetFixedRows(c.LoadFieldDescr || !c.SaveFixedCells ? 1 : 0);
        g->SetSaveFixedCells(c.SaveFixedCells);
        // The second argument reads nested levels as rows, and the third loads the field names
        // into the header.
        g->LoadFromXML(folder.File(QStringLiteral("f.xml")), c.LevelToRow, c.LoadFieldDescr);
        std::vector<String> rows;
        for (int r = 0; r < g->RowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < g->ColCount(); ++col) cells << g->Cells(col, r);
            rows.push_back(cells.join(u'|'));
        }
        // Rows are compared as strings joined by "|", so an empty cell shows as nothing between
        // two bars.
        EXPECT_EQ(rows, c.Rows);
        delete g;
    }
}

TEST_F(GridExport, BrokenXMLIsRefusedBeforeTheGridChanges)
{
    grid->SetCells(1, 1, QStringLiteral("kept"));
    // The message of a missing file is checked, then the exception is rethrown so EXPECT_THROW
    // still sees it.
    EXPECT_THROW(
        {
            try {
                grid->LoadFromXML(folder.File(QStringLiteral("missing.xml")));
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), String("XML file not found"));
                throw;
            }
        },
        Exception);
    // Empty input, unclosed or mismatched tags, an undefined entity, a repeated attribute, a byte
    // order mark, a control character and bare text.
    const char* broken[] = {"", "<list>", "<list><r><a>1</a></r>", "<a></b>", "<list>&bogus;</list>",
                            "<list><r a=\"1\" a=\"2\"/></list>", "\xFF\xFE<\0l\0", "<list>\x01</list>", "text only"};
    for (const char* b : broken) {
        folder.Write(QStringLiteral("b.xml"), QByteArray(b));
        try {
            grid->LoadFromXML(folder.File(QStringLiteral("b.xml")));
            ADD_FAILURE() << "accepted: " << b;
        } catch (const Exception& e) {
            // Every refusal has the same form, an error number and a line, both positive.
            static const QRegularExpression form(QStringLiteral("^XMLDOM Parsing error [1-9][0-9]* on line [1-9][0-9]*$"));
            EXPECT_TRUE(form.match(e.Message()).hasMatch()) << e.Message().toStdString();
        }
        // After each refusal the cell and the grid's size are unchanged, so parsing ends before
        // the grid is touched.
        EXPECT_EQ(grid->Cells(1, 1), String("kept"));
        EXPECT_EQ(grid->ColCount(), 4);
        EXPECT_EQ(grid->RowCount(), 4);
    }
    // A place past the grid's reach is refused before the grid changes.
    folder.Write(QStringLiteral("b.xml"), QByteArray("<list><r><FIELD0>x</FIELD0><FIELD99999999999>y</FIELD99999999999></r></list>"));
    EXPECT_THROW(grid->LoadFromXML(folder.File(QStringLiteral("b.xml"))), EZvGridError);
    EXPECT_EQ(grid->Cells(1, 1), String("kept"));
    EXPECT_EQ(grid->ColCount(), 4);
    // The line named is the one the reader stopped at.
    folder.Write(QStringLiteral("b.xml"), QByteArray("<list>\r\n<r>\r\n<a>1</b>\r\n</r>\r\n</list>\r\n"));
    try {
        grid->LoadFromXML(folder.File(QStringLiteral("b.xml")));
        ADD_FAILURE() << "accepted a mismatched tag";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" on line 3"))) << e.Message().toStdString();
    }
}

} // namespace
