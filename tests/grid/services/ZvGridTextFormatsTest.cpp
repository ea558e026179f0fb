// The grid's text formats: delimited text (golden bytes, quoting, delimiter detection, joined quoted lines, code
// pages, broken input), fixed-width text, the grid text file, the text table and CellToReal. Round trips over a
// seeded random grid state what each format may change. Every reader of outside bytes, the cell stream and the XML
// list included, refuses input past its bound with the source's name and leaves the grid as it was.

#include "grid/ZvGrid.h"

#include "grid/services/ZvGridDelimitedText.h"
#include "grid/services/ZvGridTextFormats.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/ComponentStream.h"
#include "platform/Files.h"
#include "platform/Grids.h"
#include "platform/SysUtils.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// UTF-16 little-endian with its byte-order mark.
QByteArray EncodeForTest(const String& text)
{
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

struct TextFormats : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<TZvStringGrid> grid = std::make_unique<TZvStringGrid>(nullptr);

    void SetUp() override
    {
        grid->SetColCount(1);
        grid->SetRowCount(1);
    }

    String Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray Bytes(const String& path)
    {
        QByteArray b;
        ReadFileBytes(path, b, qint64(1) << 30);
        return b;
    }
    static void Write(const String& path, const QByteArray& bytes) { SaveFileAtomically(path, bytes); }
    void Fill(const std::vector<std::vector<String>>& rows)
    {
        grid->SetRowCount(int(rows.size()));
        grid->SetColCount(int(rows.front().size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[r].size()); ++c) grid->SetCells(c, r, rows[r][c]);
    }
    std::vector<String> Row(int r) const
    {
        std::vector<String> row;
        for (int c = 0; c < grid->ColCount(); ++c) row.push_back(grid->Cells(c, r));
        return row;
    }
    void LoadCSV(const QByteArray& bytes, int maxRows = 0)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        grid->LoadFromCSVStream(&buffer, maxRows);
    }
};

// ---- Delimited text: writing --------------------------------------------------------------------------------------

TEST_F(TextFormats, CSVGoldenWithAndWithoutByteOrderMark)
{
    Fill({{"a", "b\"c", ""}, {"x\r\ny", QStringLiteral("W\u00e4rme \u20ac"), "1,5"}});
    grid->SaveToCSV(Path("plain.csv"), false);
    const QByteArray plain = QByteArray("a,\"b\"\"c\",\"\"\r\n") +   // a quote doubles and quotes; empty is ""
                             "\"x\x0By\",W\xE4rme \x80,\"1,5\"\r\n";   // CR LF as 11; 1252 bytes; delimiter quoted
    EXPECT_EQ(Bytes(Path("plain.csv")), plain);
    grid->SaveToCSV(Path("unicode.csv"), true);
    EXPECT_EQ(Bytes(Path("unicode.csv")),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("a,\"b\"\"c\",\"\"\r\n\"x\x0By\",W\u00e4rme \u20ac,\"1,5\"\r\n").toUtf8());

    // 850 has no euro sign: that save is refused (see EightBitSavesRefuseWhatThePageCannotHold).
    grid->SetOemConvert(true);
    grid->SetCells(1, 1, QStringLiteral("W\u00e4rme"));
    grid->SaveToCSV(Path("oem.csv"), false);
    EXPECT_EQ(Bytes(Path("oem.csv")).mid(19, 6), QByteArray("W\x84rme,"));
}

// An 8-bit file cannot hold every character. A save that would write one as "?" is refused, naming the first cell
// (row by row) that holds one and the character, and the file on disk stays as it was; the Unicode form of the
// same save takes the grid whole and reads back unchanged.
TEST_F(TextFormats, EightBitSavesRefuseWhatThePageCannotHold)
{
    const String mixed = QStringLiteral("Gr\u00fc\u00dfe \u03a9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c");
    const std::vector<std::vector<String>> cells = {{"plain", QStringLiteral("Gr\u00fc\u00dfe"), QStringLiteral("\u20ac 5")},
                                                    {"x", mixed, QStringLiteral("\U0001F600")}};
    const QByteArray old("old,line\r\n");
    const struct {
        const char* Name;
        bool Oem;
        bool Append;
        bool TextFile;
        const char* Named;   // the cell and character the refusal names
    } formats[] = {
        {"CSV", false, false, false, "column 1, row 1 holds \"\u03a9\" (U+03A9)"},
        {"CSV in the OEM page", true, false, false, "column 2, row 0 holds \"\u20ac\" (U+20AC)"},
        {"CSV appended", false, true, false, "column 1, row 1 holds \"\u03a9\" (U+03A9)"},
        {"CSV appended in the OEM page", true, true, false, "column 2, row 0 holds \"\u20ac\" (U+20AC)"},
        {"grid text file", false, false, true, "column 1, row 1 holds \"\u03a9\" (U+03A9)"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.Name);
        grid = std::make_unique<TZvStringGrid>(nullptr);
        grid->SetOemConvert(f.Oem);
        Fill(cells);
        const String path = Path("saved");
        Write(path, old);
        const auto save = [&](bool unicode) {
            if (f.TextFile) grid->SaveToFile(path, unicode);
            else if (f.Append) grid->AppendToCSV(path, unicode);
            else grid->SaveToCSV(path, unicode);
        };
        try {
            save(false);
            ADD_FAILURE() << "saved";
        } catch (const EZvGridError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot save ") + path)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(f.Named))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Unicode"))) << "says what the user can do";
        }
        EXPECT_EQ(Bytes(path), old);

        // The page's own characters alone save as before.
        grid->SetCells(1, 1, QStringLiteral("Gr\u00fc\u00dfe"));
        grid->SetCells(2, 1, QStringLiteral("x"));
        grid->SetCells(2, 0, f.Oem ? QStringLiteral("5") : QStringLiteral("\u20ac 5"));
        Write(path, old);
        EXPECT_NO_THROW(save(false));
        Fill(cells);

        Write(path, old);
        save(true);
        TZvStringGrid back(nullptr);
        back.SetOemConvert(f.Oem);
        if (f.TextFile) back.LoadFromFile(path);
        else back.LoadFromCSV(path);
        const int first = f.Append ? 1 : 0;
        ASSERT_EQ(back.RowCount(), first + 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(back.Cells(c, first + r), cells[std::size_t(r)][std::size_t(c)]);
    }
}

// The text table, fixed-width text and HTML refuse the same way: the 8-bit page (7-bit for HTML without Unicode)
// never turns a character into "?", the refusal names the first cell, and the file stays as it was. The Unicode
// forms (where there is one) hold the characters.
TEST_F(TextFormats, TablesFixedWidthAndHTMLRefuseWhatTheirPageCannotHold)
{
    const String mixed = QStringLiteral("Gr\u00fc\u00dfe \u03a9\u03bc\u00e9\u03b3\u03b1 \u65e5\u672c");
    const QByteArray old("old line\r\n");
    const struct {
        const char* Name;
        std::function<void(TZvStringGrid&, const String&, bool)> Save;
        bool HasUnicode;
        String Plain;        // a text the page holds, saved without a word
        const char* Named;   // the cell and character the refusal names
    } formats[] = {
        {"text table", [](TZvStringGrid& g, const String& p, bool u) { g.SaveToASCII(p, u); }, true,
         QStringLiteral("Gr\u00fc\u00dfe \u20ac"), "column 1, row 1 holds \"\u03a9\" (U+03A9)"},
        {"text table appended", [](TZvStringGrid& g, const String& p, bool u) { g.AppendToASCII(p, u); }, true,
         QStringLiteral("Gr\u00fc\u00dfe \u20ac"), "column 1, row 1 holds \"\u03a9\" (U+03A9)"},
        {"fixed width", [](TZvStringGrid& g, const String& p, bool) { TIntList positions; g.SaveToFixed(p, &positions); },
         false, QStringLiteral("Gr\u00fc\u00dfe \u20ac"), "column 1, row 1 holds \"\u03a9\" (U+03A9)"},
        {"HTML", [](TZvStringGrid& g, const String& p, bool u) { g.SaveToHTML(p, false, u); }, true,
         QStringLiteral("Gruesse"), "column 1, row 1 holds \"\u00fc\" (U+00FC)"},
        {"HTML appended", [](TZvStringGrid& g, const String& p, bool u) { g.AppendToHTML(p, false, u); }, true,
         QStringLiteral("Gruesse"), "column 1, row 1 holds \"\u00fc\" (U+00FC)"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.Name);
        grid = std::make_unique<TZvStringGrid>(nullptr);
        Fill({{"plain", "a"}, {"x", mixed}});
        const String path = Path("saved");
        Write(path, old);
        try {
            f.Save(*grid, path, false);
            ADD_FAILURE() << "saved";
        } catch (const EZvGridError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot save ") + path)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(f.Named))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Unicode"))) << "says what the user can do";
        }
        EXPECT_EQ(Bytes(path), old);

        grid->SetCells(1, 1, f.Plain);
        EXPECT_NO_THROW(f.Save(*grid, path, false));
        EXPECT_FALSE(Bytes(path).contains('?'));
        if (!f.HasUnicode) continue;
        grid->SetCells(1, 1, mixed);
        Write(path, old);
        EXPECT_NO_THROW(f.Save(*grid, path, true));
        EXPECT_TRUE(DecodeTextFile(Bytes(path), false).contains(mixed));
    }
}

TEST_F(TextFormats, CSVFieldRulesAsATable)
{
    const struct {
        const char* Name;
        String Text;
        std::function<void(TZvStringGrid&)> Set;
        QByteArray Written;
    } cases[] = {
        {"plain", "abc", {}, "abc"},
        {"always quotes", "abc", [](TZvStringGrid& g) { g.SetAlwaysQuotes(true); }, "\"abc\""},
        {"empty, quoted", "", {}, "\"\""},
        {"empty, not quoted", "", [](TZvStringGrid& g) { g.SetQuoteEmptyCells(false); }, ""},
        {"Java empty", "", [](TZvStringGrid& g) { g.SetJavaCSV(true); }, "^"},
        {"Java line break", "x\r\ny", [](TZvStringGrid& g) { g.SetJavaCSV(true); }, "x~y"},
        {"Java delimiter", "a,b", [](TZvStringGrid& g) { g.SetJavaCSV(true); }, "\"a,b\""},
        {"quote and delimiter", "a\",b", {}, "\"a\"\",b\""},
        {"quoted line break", "q\"\r\nz", {}, "\"q\"\"\nz\""},
        {"bare LF", "a\nb", {}, "\"a\nb\""},
        {"leading spaces", "  a", {}, "\"  a\""},
        {"own delimiter", "a;b", [](TZvStringGrid& g) { g.SetDelimiter(u';'); }, "\"a;b\""},
        {"other delimiter", "a,b", [](TZvStringGrid& g) { g.SetDelimiter(u';'); }, "a,b"},
    };
    for (const auto& c : cases) {
        grid = std::make_unique<TZvStringGrid>(nullptr);
        grid->SetColCount(1);
        if (c.Set) c.Set(*grid);
        Fill({{c.Text}});
        grid->SaveToCSV(Path("f.csv"));
        EXPECT_EQ(Bytes(Path("f.csv")), c.Written + "\r\n") << c.Name;
        grid->SetCells(0, 0, "changed");
        grid->LoadFromCSV(Path("f.csv"));
        const String back = c.Text == "q\"\r\nz" ? String("q\"\nz") : c.Text;   // a quoted CR LF comes back as LF
        if (!QByteArray(c.Name).startsWith("empty, not")) {
            EXPECT_EQ(grid->Cells(0, 0), back) << c.Name;
        }
    }
}

TEST_F(TextFormats, AppendKeepsTheFileAndRefusesAMissingOne)
{
    Write(Path("a.csv"), "old,line\r\n");
    Fill({{"n", "m"}});
    grid->AppendToCSV(Path("a.csv"));
    EXPECT_EQ(Bytes(Path("a.csv")), QByteArray("old,line\r\nn,m\r\n"));
    EXPECT_THROW(grid->AppendToCSV(Path("missing.csv")), EFOpenError);
    EXPECT_FALSE(FileExists(Path("missing.csv")));
    // A file with a byte-order mark stays Unicode, so none of its characters is lost.
    Write(Path("u.csv"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("\u4e2d\r\n").toUtf8());
    grid->AppendToCSV(Path("u.csv"), false);
    EXPECT_EQ(Bytes(Path("u.csv")), QByteArray("\xEF\xBB\xBF") + QStringLiteral("\u4e2d\r\nn,m\r\n").toUtf8());
}

// ---- Delimited text: reading --------------------------------------------------------------------------------------

TEST(CSVDelimiter, DetectionCases)
{
    const struct {
        String First, Second;
        QChar Expected;
    } cases[] = {
        {"a;\"b,c\";d", "e;\"f,g\";h", u';'},   // two semicolons each, a comma inside quotes
        {"a,b,c", "d,e,f", u','},
        {"a;b;c;d", "", u';'},                   // one line: the most frequent candidate
        {"a|b|c", "d|e|f", u'|'},
        {"a\tb", "c\td", u'\t'},
        {"a,b;c", "d;e,f", u','},                // equal counts: the earlier candidate
        {"a,b,c;x", "d;e;f", u','},              // no equal count: the largest plain count, earlier on a tie
        {"abc", "def", QChar()},                 // nothing to split at
        {"1-2-3", "4-5-6", u'-'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectCSVDelimiter(c.First, c.Second), c.Expected) << c.First.toStdString();
}

TEST(CSVLine, UnpairedQuoteCases)
{
    const struct {
        String Line;
        std::vector<String> Fields;
        bool Open;
    } cases[] = {
        {"a,b", {"a", "b"}, false},
        {"\"a,b\",c", {"a,b", "c"}, false},
        {"\"a\"\"b\",c", {"a\"b", "c"}, false},
        {"\"a\"stray,c", {"a", "c"}, false},            // stray text after the closing quote is dropped
        {"\"open,c", {"open,c"}, true},                 // no closing quote: the rest is the field
        {"x,\"a", {"x", "a"}, true},                    // a last field left open joins the next line
        {"x,\"a\"\"", {"x", "a\""}, true},              // an even run at the end does not close
        {"  a,  \"b\"", {"a", "b"}, false},             // leading spaces go
        {"a,b,", {"a", "b"}, false},
        {"\"\",\"\"", {"", ""}, false},
        {"a\x0B" "b,c", {"a\r\nb", "c"}, false},        // 11 is a line break
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCSVLine(c.Line, u',', false), c.Fields) << c.Line.toStdString();
        EXPECT_EQ(CSVQuoteOpen(c.Line, u','), c.Open) << c.Line.toStdString();
    }
    EXPECT_EQ(SplitCSVLine("x~y,^", u',', true), (std::vector<String>{"x\r\ny", ""}));
}

TEST_F(TextFormats, AQuotedFieldSpanningLinesIsOneCell)
{
    LoadCSV("h1,h2\r\n\"line one\r\nline two\",b\r\nc,\"x\ny\"\r\n");
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(Row(1), (std::vector<String>{"line one\r\nline two", "b"}));
    EXPECT_EQ(Row(2), (std::vector<String>{"c", "x\ny"}));
    // A quote left open to the end joins nothing: each line stands alone and nothing is lost.
    LoadCSV("a,\"never closed\r\nb,c\r\n");
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(Row(0), (std::vector<String>{"a", "never closed"}));
    EXPECT_EQ(Row(1), (std::vector<String>{"b", "c"}));
}

TEST_F(TextFormats, LoadingSizesTheGridAndHonoursItsSettings)
{
    grid->SetRowCount(50);
    LoadCSV("a;b;c\r\nd;e\r\n");
    EXPECT_EQ(grid->RowCount(), 2) << "cut to the rows read";
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->MaxRowCount(), 2);
    EXPECT_EQ(grid->Delimiter(), QChar()) << "the detected delimiter is for that read only";

    grid->SetLoadFirstRow(false);
    LoadCSV("head\r\n1\r\n2\r\n3\r\n", 2);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), String("1"));
    EXPECT_EQ(grid->Cells(0, 1), String("2"));

    grid->SetLoadFirstRow(true);
    Write(Path("i.csv"), "x,y\r\n");
    grid->InsertFromCSV(Path("i.csv"));
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(1, 2), String("y"));

    std::vector<short> progress;
    grid->OnFileProgress = [&](TObject*, short p) { progress.push_back(p); };
    LoadCSV("1\r\n2\r\n3\r\n4\r\n");
    EXPECT_EQ(progress, (std::vector<short>{25, 50, 75, 100}));
}

TEST_F(TextFormats, CodePagesOfReadFiles)
{
    LoadCSV("W\xE4rme,\x80\r\n");   // not UTF-8: Windows-1252
    EXPECT_EQ(Row(0), (std::vector<String>{QStringLiteral("W\u00e4rme"), QStringLiteral("\u20ac")}));
    LoadCSV(QStringLiteral("\u00e4,\u4e2d\r\n").toUtf8());   // valid UTF-8 without a mark
    EXPECT_EQ(Row(0), (std::vector<String>{QStringLiteral("\u00e4"), QStringLiteral("\u4e2d")}));
    LoadCSV(QByteArray("\xFF\xFE", 2) + QByteArray("a\0,\0b\0", 6));   // UTF-16 with its mark
    EXPECT_EQ(Row(0), (std::vector<String>{"a", "b"}));
    grid->SetOemConvert(true);
    LoadCSV("W\x84rme,\x9C\r\n");   // page 850
    EXPECT_EQ(Row(0), (std::vector<String>{QStringLiteral("W\u00e4rme"), QStringLiteral("\u00a3")}));
}

TEST_F(TextFormats, EmptyInputIsRefusedOrIgnoredAndNothingChanges)
{
    Fill({{"keep"}});
    EXPECT_THROW(LoadCSV(""), Exception);
    EXPECT_THROW(LoadCSV("\xEF\xBB\xBF"), Exception);
    Write(Path("empty.csv"), "");
    grid->LoadFromCSV(Path("empty.csv"));
    grid->InsertFromCSV(Path("empty.csv"));
    EXPECT_EQ(grid->Cells(0, 0), String("keep"));
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_THROW(grid->LoadFromCSV(Path("missing.csv")), EFOpenError);
    try {
        LoadCSV("");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), String("File is empty"));
    }
}

// A load cannot start inside another load of the same grid.
TEST_F(TextFormats, ALoadCannotBeReentered)
{
    String refused;
    grid->OnFileProgress = [&](TObject*, short) {
        if (!refused.isEmpty()) return;
        try {
            LoadCSV("inner\r\n");
        } catch (const EZvGridError& e) {
            refused = e.Message();
        }
    };
    LoadCSV("a\r\nb\r\n");
    EXPECT_EQ(refused, String("The grid is already loading a file"));
    EXPECT_EQ(grid->Cells(0, 1), String("b"));
}

// ---- Round trips ---------------------------------------------------------------------------------------------

std::vector<std::vector<String>> RandomCells(quint32 seed, int cols, int rows)
{
    static const String pieces[] = {"a", "Zz", "\"", ",", ";", "\t", "\r\n", "\n", QStringLiteral("\u00e4\u00b0"),
                                    "", " ", "<b>x</b>", "~", "1.5", "|"};
    QRandomGenerator random(seed);
    auto cells = std::vector<std::vector<String>>(static_cast<std::size_t>(rows), std::vector<String>(static_cast<std::size_t>(cols)));
    for (auto& row : cells)
        for (String& cell : row) {
            const int n = int(random.bounded(4));
            for (int k = 0; k < n; ++k) cell += pieces[random.bounded(int(std::size(pieces)))];
        }
    return cells;
}

// What each format may change of a cell's text: CSV turns a quoted CR LF into LF, drops a field of only spaces'
// leading spaces, and cannot tell a tilde (Java) from a line break. The grid text formats keep line breaks as a tab
// and the character 8, so they refuse a grid holding a tab beside a line break, naming the cell and writing nothing;
// with that tab made a space, the same grid comes back whole.
TEST_F(TextFormats, RoundTripsOverASeededRandomGrid)
{
    const auto refusedByGridText = [](const String& text) {
        return text.contains(u'\t') && (text.contains(u'\r') || text.contains(u'\n'));
    };
    const auto keptByGridText = [&](const String& text) {
        return refusedByGridText(text) ? String(text).replace(u'\t', u' ') : text;
    };
    const auto same = [](const String& text) { return text; };
    int refusals = 0;
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        const auto cells = RandomCells(seed, 6, 12);
        const String path = Path("round");
        const auto roundTrip = [&](const std::function<void(TZvStringGrid&)>& set,
                                   const std::function<void(TZvStringGrid&, TZvStringGrid&)>& carry,
                                   const std::function<bool(const String&)>& refused,
                                   const std::function<String(const String&)>& kept,
                                   const std::function<String(const String&)>& expected, const char* what) {
            TZvStringGrid source(nullptr), target(nullptr);
            if (set) {
                set(source);
                set(target);
            }
            source.SetColCount(6);
            source.SetRowCount(12);
            target.SetColCount(1);
            target.SetRowCount(1);
            const auto fill = [&](const std::function<String(const String&)>& change) {
                bool refusable = false;
                for (int r = 0; r < 12; ++r)
                    for (int c = 0; c < 6; ++c) {
                        const String& text = cells[std::size_t(r)][std::size_t(c)];
                        refusable = refusable || (refused && refused(text));
                        source.SetCells(c, r, change(text));
                    }
                return refusable;
            };
            if (fill(same)) {
                ++refusals;
                target.SetCells(0, 0, "before");
                Write(path, QByteArray("earlier file"));
                try {
                    carry(source, target);
                    ADD_FAILURE() << what << " seed " << seed << ": no refusal";
                } catch (const EZvGridError& e) {
                    EXPECT_TRUE(e.Message().contains(QLatin1String("cannot store")))
                        << what << " seed " << seed << ": " << e.Message().toStdString();
                }
                EXPECT_EQ(Bytes(path), QByteArray("earlier file")) << what << " seed " << seed;
                EXPECT_EQ(target.ColCount(), 1) << what << " seed " << seed;
                EXPECT_EQ(target.Cells(0, 0), String("before")) << what << " seed " << seed;
                target.SetCells(0, 0, String());
                fill(kept);
            }
            carry(source, target);
            for (int r = 0; r < 12; ++r)
                for (int c = 0; c < 6; ++c)
                    ASSERT_EQ(target.Cells(c, r), expected(kept(cells[std::size_t(r)][std::size_t(c)])))
                        << what << " seed " << seed << " cell " << c << "," << r;
        };
        for (bool unicode : {false, true}) {
            roundTrip([](TZvStringGrid& g) {
                          g.SetMultilinecells(true);
                          g.SetDelimiter(u',');
                      },
                      [&](TZvStringGrid& s, TZvStringGrid& t) {
                          s.SaveToCSV(path, unicode);
                          t.LoadFromCSV(path);
                      },
                      nullptr, same,
                      [](const String& text) {
                          // A text quoted for its quote (without a delimiter) or its leading space keeps its line
                          // breaks as they are, so a CR LF comes back as LF; every other text comes back whole.
                          const bool quoted = (text.contains(u'"') && !text.contains(u',')) || text.startsWith(u' ');
                          return quoted ? String(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : text;
                      },
                      unicode ? "CSV (UTF-8)" : "CSV (1252)");
            roundTrip([](TZvStringGrid& g) { g.SetMultilinecells(true); },
                      [&](TZvStringGrid& s, TZvStringGrid& t) {
                          s.SaveToFile(path, unicode);
                          t.LoadFromFile(path);
                      },
                      refusedByGridText, keptByGridText, same,
                      unicode ? "grid text file (UTF-16)" : "grid text file (1252)");
        }
        roundTrip([](TZvStringGrid& g) { g.SetMultilinecells(true); },
                  [&](TZvStringGrid& s, TZvStringGrid& t) { t.Assign(&s); }, refusedByGridText, keptByGridText, same,
                  "grid text stream");
    }
    EXPECT_GT(refusals, 0) << "the seeds make a tab beside a line break somewhere";
}

// ---- Fixed width ------------------------------------------------------------------------------------------------

TEST_F(TextFormats, FixedWidthGoldenAndBack)
{
    Fill({{"id", "name"}, {"1", "Anna"}, {"22", QStringLiteral("J\u00f6rg-Friedrich")}});
    TIntList widths;
    grid->SaveToFixed(Path("f.txt"), &widths);
    EXPECT_EQ(widths.CommaText(), String("3,15")) << "an empty list gets the longest text plus one per column";
    EXPECT_EQ(Bytes(Path("f.txt")), QByteArray("id name           \r\n1  Anna           \r\n22 J\xF6rg-Friedrich \r\n"));

    TIntList narrow;
    narrow.Add(2);
    grid->SaveToFixed(Path("n.txt"), &narrow);
    EXPECT_EQ(Bytes(Path("n.txt")).left(19), QByteArray("idname           \r\n"));

    TZvStringGrid back(nullptr);
    back.SetColCount(7);
    back.SetRowCount(2);
    back.SetFixedCols(1);
    TIntList positions;
    for (int p : {19, 1, 4}) positions.Add(p);
    back.LoadFromFixed(Path("f.txt"), &positions, true, -1);
    EXPECT_EQ(positions.CommaText(), String("1,4,19")) << "sorted in place";
    EXPECT_EQ(back.ColCount(), 2) << "the saved range starts at the fixed column: two fields, two columns, none empty";
    EXPECT_EQ(back.RowCount(), 3);
    EXPECT_EQ(back.Cells(1, 2), String("J\u00f6rg-Friedrich"));
    EXPECT_EQ(back.Cells(0, 1), String("1"));
    back.LoadFromFixed(Path("f.txt"), &positions, false, 0);
    EXPECT_EQ(back.Cells(0, 0), String("id ")) << "MaxRows 0 reads one line, untrimmed";
    EXPECT_EQ(back.Cells(0, 1), String("1")) << "the others stay";

    // Without the fixed cells the fields start past the fixed column, which the count then holds.
    back.SetSaveFixedCells(false);
    back.LoadFromFixed(Path("f.txt"), &positions, true, -1);
    EXPECT_EQ(back.ColCount(), 3);
    EXPECT_EQ(back.Cells(1, 1), String("id"));
    EXPECT_EQ(back.Cells(2, 2), String("Anna"));
}

TEST_F(TextFormats, FixedWidthFailuresChangeNothing)
{
    Fill({{"keep", "this"}});
    TIntList one;
    one.Add(1);
    EXPECT_THROW(grid->LoadFromFixed(Path("f.txt"), &one, true, -1), EZvGridError);
    TIntList two;
    two.Add(1);
    two.Add(3);
    try {
        grid->LoadFromFixed(Path("missing.txt"), &two, true, -1);
        ADD_FAILURE();
    } catch (const EZvGridError& e) {
        EXPECT_EQ(e.Message(), String("File ") + Path("missing.txt") + " not found");
    }
    try {
        TIntList w;
        grid->SaveToFixed(dir.filePath("no/such/dir.txt"), &w);
        ADD_FAILURE();
    } catch (const EZvGridError& e) {
        EXPECT_EQ(e.Message(), String("Cannot Create file ") + dir.filePath("no/such/dir.txt"));
    }
    EXPECT_EQ(Row(0), (std::vector<String>{"keep", "this"}));
    EXPECT_EQ(grid->ColCount(), 2);
}

// ---- The grid text file ---------------------------------------------------------------------------------------

TEST_F(TextFormats, GridTextFileGolden)
{
    grid->SetColCount(3);
    grid->SetRowCount(2);
    for (int c = 0; c < 3; ++c) grid->SetColWidths(c, 30 + c);
    grid->SetCells(1, 1, "a");
    grid->SaveToFile(Path("g.txt"));
    EXPECT_EQ(Bytes(Path("g.txt")), QByteArray("3,2\r\ncw 0,30\r\ncw 1,31\r\ncw 2,32\r\n1,1,a\r\n"));
    grid->SetCells(2, 0, "x\r\ny");
    grid->SetCells(0, 1, "lf\nonly");
    grid->SaveToFile(Path("u.txt"), true);
    EXPECT_EQ(Bytes(Path("u.txt")),
              EncodeForTest(QStringLiteral("3,2\r\ncw 0,30\r\ncw 1,31\r\ncw 2,32\r\n2,0,x\t\by\r\n0,1,lf\bonly\r\n1,1,a\r\n")));
}

TEST_F(TextFormats, GridTextFileReadingSkipsWhatIsNotACell)
{
    Write(Path("g.txt"), "3,2\r\ncw 0,44\r\ncw 9,99\r\n1,1,in\r\nstray text\r\n0,7,outside\r\n2,0,x\t\by\r\n5,\r\n");
    grid->SetCells(0, 0, "kept");
    for (bool multi : {true, false}) {
        grid->SetMultilinecells(multi);
        grid->LoadFromFile(Path("g.txt"));
        EXPECT_EQ(grid->ColCount(), 3);
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->ColWidths(0), 44);
        EXPECT_EQ(grid->Cells(1, 1), String("in"));
        EXPECT_EQ(grid->Cells(0, 0), String("kept")) << "a line without column and row is no cell 0,0";
        EXPECT_EQ(grid->Cells(2, 0), multi ? String("x\r\ny") : String("x"));
    }
}

TEST_F(TextFormats, BrokenGridTextFilesLeaveTheGrid)
{
    Fill({{"a", "b"}, {"c", "d"}});
    for (const QByteArray& bytes : {QByteArray("0,5\r\n1,1,x\r\n"), QByteArray("x,y\r\n"),
                                    QByteArray("99999999,2\r\n"), QByteArray("2,99999999999\r\n")}) {
        Write(Path("bad.txt"), bytes);
        try {
            grid->LoadFromFile(Path("bad.txt"));
            ADD_FAILURE() << bytes.constData();
        } catch (const EZvGridError& e) {
            EXPECT_EQ(e.Message(), String("File contains no data or corrupt file ") + Path("bad.txt"));
        }
        EXPECT_EQ(grid->ColCount(), 2);
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(Row(1), (std::vector<String>{"c", "d"}));
    }
}

// ---- The text table ---------------------------------------------------------------------------------------------

TEST_F(TextFormats, TextTableGoldenWithAlignmentAndContinuationLines)
{
    grid->SetMultilinecells(true);
    Fill({{"Name", "Qty", "Note"}, {"bolt", "1", "two\r\nlines"}, {"nut", "250", "c"}});
    grid->GetCellProperties(1, 1)->SetAlignment(TAlignment::taRightJustify);
    grid->GetCellProperties(2, 2)->SetAlignment(TAlignment::taCenter);
    grid->SaveToASCII(Path("t.txt"));
    const QByteArray table("Name Qty Note  \r\n"
                           "bolt   1 two   \r\n"
                           "         lines\r\n"
                           "nut  250   c   \r\n");
    EXPECT_EQ(Bytes(Path("t.txt")), table);
    grid->AppendToASCII(Path("t.txt"));
    EXPECT_EQ(Bytes(Path("t.txt")), table + table);

    // Widths are full numbers: a column of 300 characters is laid out whole.
    Fill({{String(300, u'w'), "end"}});
    grid->SaveToASCII(Path("w.txt"), true);
    const QByteArray wide = Bytes(Path("w.txt"));
    EXPECT_EQ(wide.left(2), QByteArray("\xFF\xFE"));
    EXPECT_EQ(wide.size(), 2 + (300 + 1 + 3 + 1 + 2) * 2);
}

TEST_F(TextFormats, CellToReal)
{
    Fill({{"(12)", "", "1.5", "abc", "3x"}});
    EXPECT_EQ(grid->CellToReal(0, 0), -12);
    EXPECT_EQ(grid->CellToReal(1, 0), 0);
    EXPECT_EQ(grid->CellToReal(2, 0), 1.5);
    try {
        grid->CellToReal(3, 0);
        ADD_FAILURE();
    } catch (const EZvGridError& e) {
        EXPECT_EQ(e.Message(), String("Error at position: 1 in Cell [3, 0]."));
    }
}

// ---- Big files ----------------------------------------------------------------------------------------------------

TEST_F(TextFormats, ABigFileRoundTrips)
{
    const int rows = 20000;
    grid->SetColCount(4);
    grid->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c) grid->SetCells(c, r, QStringLiteral("r%1c%2,\"q\"").arg(r).arg(c));
    grid->SaveToCSV(Path("big.csv"), true);
    TZvStringGrid back(nullptr);
    back.LoadFromCSV(Path("big.csv"));
    EXPECT_EQ(back.RowCount(), rows);
    EXPECT_EQ(back.Cells(3, rows - 1), QStringLiteral("r%1c3,\"q\"").arg(rows - 1));
}

// ---- Reading in pieces ----------------------------------------------------------------------------------------

// Sets the bytes a reader takes at a time for the length of a test.
struct TPieceSize {
    explicit TPieceSize(qint64 bytes) : Was(TTextFileChunks::PieceBytes) { TTextFileChunks::PieceBytes = bytes; }
    ~TPieceSize() { TTextFileChunks::PieceBytes = Was; }
    qint64 Was;
};

// The pieces read back to back are the text DecodeTextFile makes of the whole, wherever the pieces cut it: inside a
// multi-byte character, between CR and LF, inside a byte-order mark's text, and where the text turns out not to be
// UTF-8 only pieces after its start (the reader then reads again from the start).
TEST(TextFileChunks, PiecesMakeTheTextOfTheWholeWhereverTheyCut)
{
    const QByteArray palette[] = {"a",  ",", "\r", "\n", "\"", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                  "\x80", "\xC3", "\xFF", "\x00", "\xE4", " "};
    const QByteArray starts[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    QRandomGenerator random(83);
    for (int sample = 0; sample < 300; ++sample) {
        QByteArray bytes = starts[random.bounded(int(std::size(starts)))];
        const int parts = int(random.bounded(60));
        // Most samples stay valid UTF-8 for a while and break late, if at all.
        const int validUpTo = int(random.bounded(parts + 1));
        for (int k = 0; k < parts; ++k) {
            const int choice = k < validUpTo ? int(random.bounded(8)) : int(random.bounded(int(std::size(palette))));
            bytes += palette[choice];
        }
        for (const bool oem : {false, true}) {
            const String whole = DecodeTextFile(bytes, oem);
            for (const qint64 piece : {1, 2, 3, 5, 64}) {
                const TPieceSize size(piece);
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                TTextFileChunks chunks(buffer, oem, 1 << 20, "sample");
                String text;
                while (chunks.ReadInto(text))
                    if (chunks.Switched()) {
                        text.clear();
                        chunks.Rewind();
                    }
                ASSERT_EQ(text, whole) << sample << " piece " << piece << " oem " << oem << " " << bytes.toHex().constData();
            }
        }
    }
}

// A delimited text loads into the same cells however it is cut into pieces, from a file or a stream, with every
// first-row and row-limit setting: quoted fields across lines and pieces, a quote open to the end, CR-only and
// missing final breaks, multi-byte text, UTF-16, and a file that is not UTF-8 only near its end.
TEST_F(TextFormats, ADelimitedTextLoadsTheSameCellsHoweverItIsCut)
{
    QByteArray lateCodePage = "\xC3\xA9,b\r\n";
    for (int i = 0; i < 40; ++i) lateCodePage += "x,\"y\r\nz\"\r\n";
    lateCodePage += "\xE4,\x80\r\n";
    const QByteArray samples[] = {
        "h1,h2\r\n\"line one\r\nline two\",b\r\nc,\"x\ny\"\r\n",
        "a,\"never closed\r\nb,c\r\nd,e",
        "a;b\rc;\"d\r\"\"e\"\"\"\rf;g",
        "p|q\r\n\r\n\"\"|  \"r\" stray|s\r\n t\r\n",
        QStringLiteral("\u00e4,\u4e2d,\U0001F600\r\nx,\u00df,z").toUtf8(),
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("\u00e4;\"\u00f6\r\n\u00fc\";\xC3").toUtf8(),
        EncodeForTest(QStringLiteral("a\t\"\U0001F600\r\nb\"\tc\r\nd\te")),
        lateCodePage,
    };
    const auto loadAll = [&](const QByteArray& bytes, bool fromFile) {
        if (fromFile) {
            Write(Path("cut.csv"), bytes);
            grid->LoadFromCSV(Path("cut.csv"));
        } else {
            LoadCSV(bytes);
        }
        std::vector<std::vector<String>> cells;
        for (int r = 0; r < grid->RowCount(); ++r) cells.push_back(Row(r));
        return std::make_pair(grid->ColCount(), cells);
    };
    for (int i = 0; i < int(std::size(samples)); ++i)
        for (const bool firstRow : {true, false}) {
            grid->SetLoadFirstRow(firstRow);
            const auto whole = loadAll(samples[i], true);
            ASSERT_FALSE(whole.second.empty()) << i;
            for (const qint64 piece : {1, 2, 3, 7, 16})
                for (const bool fromFile : {true, false}) {
                    const TPieceSize size(piece);
                    EXPECT_EQ(loadAll(samples[i], fromFile), whole) << i << " piece " << piece << " file " << fromFile;
                }
        }
    // The text is not UTF-8 after all: every row, the first read as UTF-8 too, is Windows-1252.
    grid->SetLoadFirstRow(true);
    grid->SetColCount(1);
    {
        const TPieceSize size(3);
        LoadCSV(lateCodePage);
    }
    EXPECT_EQ(Row(0), (std::vector<String>{QStringLiteral("\u00c3\u00a9"), "b"}));
    EXPECT_EQ(Row(1), (std::vector<String>{"x", "y\r\nz"}));
    EXPECT_EQ(Row(grid->RowCount() - 1), (std::vector<String>{QStringLiteral("\u00e4"), QStringLiteral("\u20ac")}));
    // A row limit reads only so far, cut or not.
    grid->SetColCount(1);
    {
        const TPieceSize size(2);
        LoadCSV(samples[0], 2);
    }
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(Row(1), (std::vector<String>{"line one\r\nline two", "b"}));
}

// The reader hands every field to the cells in one reused text: what a load-cell handler keeps of it, or changes,
// stays as it was handed over.
TEST_F(TextFormats, ALoadCellHandlerKeepsWhatItWasHanded)
{
    std::vector<String> handed;
    grid->OnLoadCell = [&](TObject*, int ACol, int, String& Value) {
        handed.push_back(Value);
        if (ACol == 1) Value += QStringLiteral("!");
    };
    const String longText(TGridCellText::ShortChars + 3, u'L');
    LoadCSV(("first,second\r\n\"" + longText + "\",x\r\nshort,\"" + longText + "\"\r\n").toUtf8());
    grid->OnLoadCell = nullptr;
    EXPECT_EQ(handed, (std::vector<String>{"first", "second", longText, "x", "short", longText}));
    EXPECT_EQ(Row(0), (std::vector<String>{"first", "second!"}));
    EXPECT_EQ(Row(1), (std::vector<String>{longText, "x!"}));
    EXPECT_EQ(Row(2), (std::vector<String>{"short", longText + "!"}));
}

// Long fields of every length after every other (longer, shorter, short between, one quoted with doubled quotes):
// each long cell the reader fills holds its characters and no room beyond them, as a string made to size does.
TEST_F(TextFormats, ALoadedLongCellHoldsNoRoomBeyondItsText)
{
    const qsizetype L = TGridCellText::ShortChars;
    const std::vector<qsizetype> lengths{L + 1, L + 90, L + 2, 5, L + 300, L + 299, 7, 9, L + 40, L + 41, L + 1};
    QByteArray bytes;
    std::vector<String> expected;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        String text(lengths[i], QChar(u'a' + int(i)));
        if (i == 9) text[3] = u'"';
        expected.push_back(text);
        String field = text;
        field.replace(u'"', QStringLiteral("\"\""));
        bytes += (i % 3 == 0 ? "\"" + field.toUtf8() + "\"" : field.toUtf8()) + (i % 3 == 2 ? "\r\n" : ",");
    }
    bytes += "end\r\n";
    grid->SetColCount(3);
    LoadCSV(bytes);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const int c = int(i % 3), r = int(i / 3);
        SCOPED_TRACE(::testing::Message() << "field " << i << " of " << lengths[i] << " characters");
        const String& stored = grid->Store().InPlaceText(c, r);
        EXPECT_EQ(stored, expected[i]);
        if (lengths[i] > L) {
            EXPECT_EQ(stored.capacity(), stored.size());
        }
    }
}

// ---- Bounds of the readers ------------------------------------------------------------------------------------

// What a refused load must leave: the grid's shape and its cells.
struct TGridShot {
    int Cols, Rows, FixedCols, FixedRows;
    std::vector<String> Cells;
    bool operator==(const TGridShot&) const = default;
};

TGridShot ShotOf(const TZvStringGrid& g)
{
    TGridShot shot{g.ColCount(), g.RowCount(), g.FixedCols(), g.FixedRows(), {}};
    for (int r : {0, 1, g.RowCount() - 1})
        for (int c : {0, 1, g.ColCount() - 1}) shot.Cells.push_back(g.Cells(c, r));
    return shot;
}

// The grid's text stream form of these lines: UTF-16 little-endian, CR LF after each, no byte-order mark.
QByteArray GridStreamBytes(const std::vector<String>& lines)
{
    QByteArray bytes;
    for (const String& line : lines)
        for (QChar c : line + QStringLiteral("\r\n")) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// A cell stream header that claims these counts.
QByteArray StreamHeader(qint64 cols, qint64 rows)
{
    QByteArray bytes;
    TRecordWriter w(bytes);
    w.BeginRecord("TGridPropIO");
    w.WriteInteger("ColCount", cols);
    w.WriteInteger("RowCount", rows);
    w.WriteBoolean("FullGrid", true);
    w.EndRecord();
    return bytes;
}

QByteArray Repeated(const char* piece, int times)
{
    QByteArray bytes;
    for (int i = 0; i < times; ++i) bytes += piece;
    return bytes;
}

// Each reader is handed a small file or stream that claims, or unpacks to, more than it takes: a long line of
// fields, rows below a grid at its limit, counts past the grid's limits, deep nesting, or a sparse file of hundreds
// of megabytes. Each refuses with EZvGridError naming its source and why, and the grid stays as it was.
TEST_F(TextFormats, ReadersRefuseInputPastTheirBoundAndLeaveTheGrid)
{
    const auto load = [](QIODevice* stream, const std::function<void(QIODevice*)>& read) {
        stream->open(QIODevice::ReadOnly);
        read(stream);
    };
    const auto sparse = [this](const char* name, qint64 size) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    };
    const auto nearRowLimit = [this] {
        grid->SetRowCount(TGridCellStore::MaxRows - 1);
        grid->SetSaveFixedCells(false);
        grid->SetFixedRows(TGridCellStore::MaxRows - 3);
    };
    const auto offsetCols = [this] {
        grid->SetSaveFixedCells(false);
        grid->SetColCount(3);
        grid->SetFixedCols(1);
    };
    const QByteArray fiveLines = "a,b\r\nc,d\r\ne,f\r\ng,h\r\ni,j\r\n";
    const struct {
        const char* Name;
        std::function<void()> Setup;
        std::function<void()> Load;
        String Source;   // the file's name, or "the stream"
        const char* Why;
    } cases[] = {
        {"a delimited line of 70,000 fields", nullptr,
         [&] {
             Write(Path("wide.csv"), QByteArray(70000, ',') + "\r\n");
             grid->LoadFromCSV(Path("wide.csv"));
         },
         Path("wide.csv"), "it would need 70000 columns, and a grid holds at most 65536"},
        {"the same line on a stream", nullptr,
         [&] {
             QBuffer buffer;
             buffer.setData(QByteArray(70000, ';'));
             load(&buffer, [&](QIODevice* in) { grid->LoadFromCSVStream(in); });
         },
         "the stream", "columns"},
        {"delimited rows inserted below a grid at its row limit",
         [&] { grid->SetRowCount(TGridCellStore::MaxRows - 2); },
         [&] {
             Write(Path("rows.csv"), fiveLines);
             grid->InsertFromCSV(Path("rows.csv"));
         },
         Path("rows.csv"), "rows, and a grid holds at most 16777216"},
        {"delimited rows loaded below fixed rows at the limit", nearRowLimit,
         [&] {
             Write(Path("rows.csv"), fiveLines);
             grid->LoadFromCSV(Path("rows.csv"));
         },
         Path("rows.csv"), "rows"},
        {"a sparse delimited file of 600 MB", nullptr,
         [&] {
             sparse("big.csv", qint64(600) << 20);
             grid->LoadFromCSV(Path("big.csv"));
         },
         Path("big.csv"), "it is larger than 512 MB"},
        {"fixed-width lines below fixed rows at the limit", nearRowLimit,
         [&] {
             Write(Path("rows.txt"), fiveLines);
             TIntList positions;
             positions.Add(1);
             positions.Add(3);
             grid->LoadFromFixed(Path("rows.txt"), &positions);
         },
         Path("rows.txt"), "rows"},
        {"a sparse fixed-width file of 600 MB", nullptr,
         [&] {
             sparse("big.txt", qint64(600) << 20);
             TIntList positions;
             positions.Add(1);
             positions.Add(3);
             grid->LoadFromFixed(Path("big.txt"), &positions);
         },
         Path("big.txt"), "larger than 512 MB"},
        {"a grid text file whose columns pass the grid's after the fixed one", offsetCols,
         [&] {
             Write(Path("g.txt"), "65536,1\r\n65536,0,x\r\n");
             grid->LoadFromFile(Path("g.txt"));
         },
         Path("g.txt"), "it would need 65537 columns"},
        {"a sparse grid text file of 600 MB", nullptr,
         [&] {
             sparse("g.txt", qint64(600) << 20);
             grid->LoadFromFile(Path("g.txt"));
         },
         Path("g.txt"), "larger than 512 MB"},
        {"a grid text stream whose columns pass the grid's after the first saved", offsetCols,
         [&] {
             QBuffer buffer;
             buffer.setData(GridStreamBytes({"65536,1", "65536,0,x"}));
             load(&buffer, [&](QIODevice* in) { grid->LoadFromStream(in); });
         },
         "the stream", "it would need 65537 columns"},
        {"a cell stream file whose header claims 2^31 rows", nullptr,
         [&] {
             Write(Path("cells.bin"), StreamHeader(2, qint64(1) << 31));
             grid->LoadFromBinFile(Path("cells.bin"));
         },
         Path("cells.bin"), "the header counts 2147483648 rows, and a stream holds at most 65536"},
        {"a cell stream whose header claims 2^31 columns", nullptr,
         [&] {
             QBuffer buffer;
             buffer.setData(StreamHeader(qint64(1) << 31, 2));
             load(&buffer, [&](QIODevice* in) { grid->LoadAtPointFromBinStream(TPoint{1, 1}, in); });
         },
         "the stream", "2147483648 columns"},
        {"a sparse cell stream file of 1.1 GB", nullptr,
         [&] {
             sparse("cells.bin", qint64(1100) << 20);
             grid->LoadFromBinFile(Path("cells.bin"));
         },
         Path("cells.bin"), "larger than 1024 MB"},
        {"an XML list nested 100,000 deep", nullptr,
         [&] {
             Write(Path("deep.xml"), Repeated("<a>", 100000) + Repeated("</a>", 100000));
             grid->LoadFromXML(Path("deep.xml"));
         },
         Path("deep.xml"), "its elements nest deeper than 256 levels"},
        {"an XML record of 70,000 fields", nullptr,
         [&] {
             Write(Path("wide.xml"), "<list><r>" + Repeated("<f/>", 70000) + "</r></list>");
             grid->LoadFromXML(Path("wide.xml"));
         },
         Path("wide.xml"), "columns"},
        {"a sparse XML file of 100 MB", nullptr,
         [&] {
             sparse("big.xml", qint64(100) << 20);
             grid->LoadFromXML(Path("big.xml"));
         },
         Path("big.xml"), "larger than 64 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid = std::make_unique<TZvStringGrid>(nullptr);
        Fill({{"keep", "this"}, {"and", "that"}});
        if (c.Setup) c.Setup();
        const TGridShot before = ShotOf(*grid);
        try {
            c.Load();
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(dynamic_cast<const EZvGridError*>(&e)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot load ") + c.Source + QStringLiteral(": ")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Why))) << e.Message().toStdString();
        }
        EXPECT_TRUE(ShotOf(*grid) == before);
        EXPECT_EQ(grid->Cells(1, 1), String("that"));
    }
}

// Inside the bounds the same shapes load: a long line of fields, deep nesting within the depth, a reader stopped
// at MaxRows on a file that would pass the limit.
TEST_F(TextFormats, ReadersTakeWhatLiesWithinTheirBound)
{
    Write(Path("wide.csv"), QByteArray(65535, ',') + "end\r\n");
    grid->LoadFromCSV(Path("wide.csv"));
    EXPECT_EQ(grid->ColCount(), 65536);
    EXPECT_EQ(grid->Cells(65535, 0), String("end"));

    grid = std::make_unique<TZvStringGrid>(nullptr);
    grid->SetRowCount(TGridCellStore::MaxRows - 2);
    Write(Path("rows.csv"), "a\r\nb\r\nc\r\nd\r\n");
    grid->InsertFromCSV(Path("rows.csv"), 2);
    EXPECT_EQ(grid->RowCount(), TGridCellStore::MaxRows);
    EXPECT_EQ(grid->Cells(0, TGridCellStore::MaxRows - 1), String("b"));

    grid = std::make_unique<TZvStringGrid>(nullptr);
    Write(Path("deep.xml"), "<list>" + Repeated("<a>", 200) + "x" + Repeated("</a>", 200) + "</list>");
    grid->LoadFromXML(Path("deep.xml"));
    EXPECT_EQ(grid->Cells(0, 0), String("x"));
}

}   // namespace
