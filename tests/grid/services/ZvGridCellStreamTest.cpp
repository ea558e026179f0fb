// The binary cell stream: the byte layout of a 2 x 3 rectangle, placing a stream's cells, whole-grid streams,
// cell properties, graphics and their pictures and lists, the cell object kept only within this process, and
// broken, truncated and hostile streams, which leave the grid exactly as it was.

#include "grid/ZvGrid.h"

#include "grid/services/ZvGridCellStream.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "platform/ComponentStream.h"
#include "platform/Files.h"
#include "platform/Pictures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes one length byte and then the bytes, so Short("Col") is 03 'C' 'o' 'l'; the golden layout
// builds every property name and short string this way.
QByteArray Short(const QByteArray& s) { return char(s.size()) + s; }

// An integer value as the format writes it: the shortest of 8, 16 and 32 bits.
QByteArray IntValue(qint32 v)
{
    // Filled only on the 16-bit and 32-bit paths; an 8-bit value returns directly.
    QByteArray b;
    // From -128 to 127 the value is the tag byte 02 and one byte, so IntValue(2) is 02 02.
    if (v >= -128 && v <= 127) return QByteArray("\x02") + char(qint8(v));
    if (v >= -32768 && v <= 32767) {
        b = QByteArray("\x03", 1);
        // Two bytes, low byte first, so 300 (0x012C) becomes 03 2C 01.
        b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return b;
    }
    b = QByteArray("\x04", 1);
    // The shift runs on the unsigned value, so four bytes come out low byte first: 70000 (0x11170)
    // becomes 04 70 11 01 00.
    for (int i = 0; i < 4; ++i) b.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return b;
}

// Returns the bytes SaveRectToBinStream writes for the rectangle. The rectangle is inclusive:
// TRect{1, 1, 2, 3} covers two columns and three rows.
QByteArray Saved(TZvStringGrid& grid, TRect rect)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    grid.SaveRectToBinStream(rect, &buffer);
    return buffer.data();
}

// With full set, the bytes go to LoadFromBinStream and at is ignored; otherwise the stream's cells
// are placed with their first cell at the point.
void Load(TZvStringGrid& grid, const QByteArray& bytes, TPoint at = TPoint{0, 0}, bool full = false)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (full) grid.LoadFromBinStream(&buffer);
    else grid.LoadAtPointFromBinStream(at, &buffer);
}

// A header record of a whole-grid stream with these counts.
void Header(TRecordWriter& w, qint64 cols, qint64 rows)
{
    // Writes only the counts and FullGrid, with no widths, heights or ID, so the broken-stream
    // cases control every count a load reads.
    w.BeginRecord("TGridPropIO");
    w.WriteInteger("ColCount", cols);
    w.WriteInteger("RowCount", rows);
    w.WriteBoolean("FullGrid", true);
    w.EndRecord();
}

// Each test starts from a 6 x 8 grid with no parent.
struct CellStream : ::testing::Test {
    std::unique_ptr<TZvStringGrid> grid = std::make_unique<TZvStringGrid>(nullptr);
    void SetUp() override
    {
        grid->SetColCount(6);
        grid->SetRowCount(8);
    }
};

// The layout byte for byte: a header record, then one cell record per cell, empty cells included.
TEST_F(CellStream, GoldenTwoByThree)
{
    // Only the widths and heights inside the rectangle go into the header, as comma-joined strings
    // "30,40" and "20,21,22".
    grid->SetColWidths(1, 30);
    grid->SetColWidths(2, 40);
    grid->SetRowHeights(1, 20);
    grid->SetRowHeights(2, 21);
    grid->SetRowHeights(3, 22);
    grid->SetCells(1, 1, "a");
    grid->SetCells(2, 3, QStringLiteral("\u00e4"));
    // The ID comes from the grid's own service, so the expected bytes need no fixed value for it.
    const qint32 id = qint32(grid->CellStreamService().ID());

    QByteArray expected;
    // TGridPropIO: "TPF0", class name, empty component name
    expected += "TPF0" + Short("TGridPropIO") + Short("");
    // 2 fits in 8 bits, so the count is written as 02 02.
    expected += Short("ColCount") + IntValue(2);            // 02 02: vaInt8 2
    expected += Short("RowCount") + IntValue(3);            // 02 03
    expected += Short("ColWidths") + "\x06" + Short("30,40");      // 06: vaString, short string
    expected += Short("RowHeights") + "\x06" + Short("20,21,22");
    // A rectangle is not the whole grid, so FullGrid is written false.
    expected += Short("FullGrid") + "\x08";                 // 08: vaFalse
    expected += Short("ID") + IntValue(id);
    expected += QByteArray(2, '\0');                        // end of properties, end of children
    // Records run row by row with the column changing fastest: (1,1), (2,1), (1,2) and so on, six
    // records for the 2 x 3 rectangle.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 2; ++c) {
            expected += "TPF0" + Short("TGridCellIO") + Short("");
            expected += Short("Col") + IntValue(c) + Short("Row") + IntValue(r);
            // A plain ASCII text goes as a short string (06). The U+00E4 cell below goes as a wide
            // string, its one UTF-16 unit written E4 00.
            if (r == 1 && c == 1) expected += Short("Cell") + "\x06" + Short("a");
            // 12: vaWString, 32-bit count of UTF-16 units, the units
            if (r == 3 && c == 2) expected += Short("Cell") + QByteArray("\x12\x01\x00\x00\x00\xE4\x00", 7);
            // Every cell record, empty or not, ends with HasProp false and the two zero bytes that
            // close a record.
            expected += Short("HasProp") + "\x08" + QByteArray(2, '\0');
        }
    }
    // The hex dumps are compared with spaces between bytes, so a failure shows which byte differs.
    EXPECT_EQ(Saved(*grid, TRect{1, 1, 2, 3}).toHex(' '), expected.toHex(' '));
}

TEST_F(CellStream, ARectangleLandsAtThePointAndAWholeGridReplacesTheGrid)
{
    // Each cell holds its column and then its row, so cell (1,2) holds "12".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) grid->SetCells(c, r, QStringLiteral("%1%2").arg(c).arg(r));
    const QByteArray rect = Saved(*grid, TRect{0, 0, 1, 2});
    TZvStringGrid target(nullptr);
    target.SetColCount(8);
    target.SetRowCount(12);
    target.SetCells(0, 0, "stays");
    // The 2 x 3 rectangle lands on columns 5 to 6 and rows 7 to 9. Cell (1,2), holding "12",
    // arrives at (6,9).
    Load(target, rect, TPoint{5, 7});
    EXPECT_EQ(target.Cells(5, 7), String("00"));
    EXPECT_EQ(target.Cells(6, 9), String("12"));
    EXPECT_EQ(target.Cells(0, 0), String("stays"));
    // Cells falling outside are dropped with what they carry.
    Load(target, rect, TPoint{7, 11});
    // The target is 8 x 12, so at (7,11) only the origin cell fits and the other five are dropped.
    EXPECT_EQ(target.Cells(7, 11), String("00"));

    grid->SetColWidths(3, 77);
    grid->SetRowHeights(5, 33);
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    grid->SaveToBinStream(&whole);
    TZvGridCellStream::THeader header;
    String error;
    // ReadHeader parses only the header record, and error holds the reason when it fails.
    ASSERT_TRUE(TZvGridCellStream::ReadHeader(whole.data(), header, error)) << error.toStdString();
    EXPECT_TRUE(header.FullGrid);
    EXPECT_EQ(header.ID, grid->CellStreamService().ID());
    // Two grids have different IDs, so a stream shows which grid wrote it.
    EXPECT_NE(header.ID, target.CellStreamService().ID());
    // A whole-grid load replaces the target's 8 x 12 size and its sizes with the writer's 6 x 8,
    // widths and heights included.
    Load(target, whole.data(), TPoint{0, 0}, true);
    EXPECT_EQ(target.ColCount(), 6);
    EXPECT_EQ(target.RowCount(), 8);
    EXPECT_EQ(target.ColWidths(3), 77);
    EXPECT_EQ(target.RowHeights(5), 33);
    EXPECT_EQ(target.Cells(0, 0), String("00"));
    EXPECT_EQ(target.Cells(1, 2), String("12"));
}

TEST_F(CellStream, PropertiesGraphicsAndPayloadsTravel)
{
    // Column 1 gets every kind of property. Columns 2 to 5 each get one kind of graphic, so one
    // rectangle carries them all.
    TCellProperties* p = grid->GetCellProperties(1, 1);
    p->SetBrushColor(0x123456);
    p->SetFontColor(0xFF000008);   // a system colour: negative as a 32-bit number
    p->SetFontName(QStringLiteral("Sans \u00e9"));
    p->SetFontStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut});
    p->SetAlignment(TAlignment::taCenter);
    p->SetEditor(TEditorType::edMaskEditBtn);
    p->SetReadOnly(true);
    // The cell object is an opaque number. It is kept on load only because the writing grid is
    // still alive in this process.
    p->SetCellObject(0xDEADBEEFCAFE);
    grid->AddCheckBox(2, 1, true, false);
    TBitmap bmp(3, 2);
    bmp.Canvas()->SetPixel(1, 1, 0x0000FF);
    grid->AddBitmap(3, 1, &bmp, false, TCellHAlign::haRight, TCellVAlign::vaBottom);   // not owned: no graphic
    auto* owned = new TBitmap(4, 4);
    owned->Canvas()->SetPixel(2, 3, 0x00FF00);
    grid->AddBitmap(4, 1, owned, true, TCellHAlign::haCenter, TCellVAlign::vaCenter);
    if (TCellGraphic* g = grid->GetCellGraphic(4, 1)) g->SetCellCreated(true);
    // The radio's options are the graphic's string list, and they travel with the cell.
    TStringList* options = grid->CreateRadio(5, 1, 0, 1);
    options->Add("one");
    options->Add("two");

    // Row 1, columns 1 to 5: properties, check box, unowned bitmap, owned bitmap and radio.
    const QByteArray bytes = Saved(*grid, TRect{1, 1, 5, 1});
    TZvStringGrid target(nullptr);
    target.SetColCount(6);
    target.SetRowCount(3);
    Load(target, bytes, TPoint{1, 1});
    ASSERT_TRUE(target.HasCellObject(1, 1));
    const TCellProperties* q = target.GetCellProperties(1, 1);
    EXPECT_EQ(q->BrushColor(), TColor(0x123456));
    EXPECT_EQ(q->FontColor(), TColor(0xFF000008));
    EXPECT_EQ(q->FontName(), QStringLiteral("Sans \u00e9"));
    EXPECT_EQ(q->FontStyle(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut}));
    EXPECT_EQ(q->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(q->Editor(), TEditorType::edMaskEditBtn);
    EXPECT_TRUE(q->ReadOnly());
    EXPECT_EQ(q->CellObject(), std::uintptr_t(0xDEADBEEFCAFE)) << "written by a live grid of this process";
    EXPECT_EQ(q->OwnerCol(), 1);
    EXPECT_EQ(target.GetCellType(2, 1), TCellType::ctCheckBox);
    EXPECT_EQ(target.GetCellType(3, 1), TCellType::ctEmpty) << "a bitmap the graphic does not own stays behind";
    ASSERT_EQ(target.GetCellType(4, 1), TCellType::ctBitmap);
    // The owned bitmap is rebuilt from its pixels in the stream, so the target holds a new object
    // (checked next) with the same image.
    const auto* back = dynamic_cast<const TBitmap*>(target.GetCellGraphic(4, 1)->CellBitmap());
    ASSERT_TRUE(back);
    EXPECT_NE(back, owned);
    // Only the colour bits are compared; the top byte of the pixel is masked off.
    EXPECT_EQ(back->Image().pixel(2, 3) & 0xFFFFFF, owned->Image().pixel(2, 3) & 0xFFFFFF);
    EXPECT_EQ(target.GetCellGraphic(4, 1)->CellHAlign(), TCellHAlign::haCenter);
    ASSERT_EQ(target.GetCellType(5, 1), TCellType::ctRadio);
    const auto* list = dynamic_cast<const TStringList*>(target.GetCellGraphic(5, 1)->CellBitmap());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ToQStringList(), (QStringList{"one", "two"}));

    // From a grid that is gone (or another process), the cell object is meaningless: 0.
    std::unique_ptr<TZvStringGrid> writer = std::make_unique<TZvStringGrid>(nullptr);
    writer->SetColCount(2);
    writer->SetRowCount(2);
    writer->GetCellProperties(0, 0)->SetCellObject(42);
    const QByteArray foreign = Saved(*writer, TRect{0, 0, 0, 0});
    // The writer is destroyed before the load, so the object value 42 in its stream now comes from
    // a grid that is gone, and the load sets 0.
    writer.reset();
    Load(target, foreign, TPoint{0, 0});
    EXPECT_EQ(target.GetCellProperties(0, 0)->CellObject(), std::uintptr_t(0));
}

TEST_F(CellStream, ACoordinateAbove65535IsRefused)
{
    // With 70001 columns, a rectangle ending at column 70000 fails to save, while one ending at
    // 65535 saves.
    grid->SetColCount(70001);
    EXPECT_THROW(Saved(*grid, TRect{69999, 0, 70000, 0}), EZvGridError);
    EXPECT_NO_THROW(Saved(*grid, TRect{65534, 0, 65535, 0}));
}

// Every broken stream raises EZvGridError and leaves the grid exactly as it was, a whole-grid one included.
TEST_F(CellStream, BrokenStreamsLeaveTheGridAsItWas)
{
    grid->SetCells(1, 1, "x");
    grid->GetCellProperties(1, 1)->SetBrushColor(0xFF);
    // A whole-grid stream of the fixture grid, carrying (1,1) = "x" with a brush colour. It is the
    // source of every broken case.
    const QByteArray good = [&] {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        grid->SaveToBinStream(&b);
        return b.data();
    }();
    // The 3 x 4 target with its own cell "mine". Every failed load must leave this size and cell,
    // and must not bring in "x" or a cell object.
    TZvStringGrid target(nullptr);
    target.SetColCount(3);
    target.SetRowCount(4);
    target.SetCells(2, 3, "mine");

    std::vector<std::pair<const char*, QByteArray>> cases;
    // The cuts fall inside the signature, the header and the cell records, and three bytes before
    // the end.
    for (int cut : {1, 4, 10, 30, int(good.size()) / 2, int(good.size()) - 3})
        cases.emplace_back("truncated", good.left(cut));
    QByteArray signature = good;
    // The first byte of the "TPF0" signature.
    signature[0] = 'X';
    cases.emplace_back("wrong signature", signature);
    QByteArray tag = good;
    // indexOf finds the start of "ColCount". Adding its 8 characters lands on the value tag that
    // follows the name.
    tag[tag.indexOf("ColCount") + 8] = char(0x7F);
    cases.emplace_back("unknown value tag", tag);
    QByteArray name = good;
    // The new name has the same length, so only the name is wrong and every later offset stays
    // put.
    name.replace("HasProp", "HasPrix");
    cases.emplace_back("unknown property", name);
    QByteArray binCount;
    {
        TRecordWriter w(binCount);
        // A header that claims 70000 columns, with no cell records after it.
        Header(w, 70000, 1);
    }
    cases.emplace_back("absurd count", binCount);
    QByteArray negative;
    {
        TRecordWriter w(negative);
        Header(w, -5, 1);
    }
    cases.emplace_back("negative count", negative);
    QByteArray tooMany;
    {
        TRecordWriter w(tooMany);
        // The header counts one cell, and two cell records follow.
        Header(w, 1, 1);
        for (int i = 0; i < 2; ++i) {
            w.BeginRecord("TGridCellIO");
            w.WriteInteger("Col", i);
            w.WriteInteger("Row", 0);
            w.WriteBoolean("HasProp", false);
            w.EndRecord();
        }
    }
    cases.emplace_back("more cells than counted", tooMany);
    QByteArray bigBinary;
    {
        TRecordWriter w(bigBinary);
        Header(w, 1, 1);
        w.BeginRecord("TGridBMPIO");
        w.WriteBinary("Bitmap.Data", QByteArray(8, 'z'));
        w.EndRecord();
        bigBinary.chop(12);   // the count says 8 bytes, fewer are there
    }
    cases.emplace_back("binary block past the end", bigBinary);

    for (const auto& [what, bytes] : cases) {
        // Every case is loaded as a whole grid. The next checks confirm that nothing from it was
        // applied, not even a part.
        EXPECT_THROW(Load(target, bytes, TPoint{0, 0}, true), EZvGridError) << what;
        EXPECT_EQ(target.ColCount(), 3) << what;
        EXPECT_EQ(target.RowCount(), 4) << what;
        EXPECT_EQ(target.Cells(2, 3), String("mine")) << what;
        EXPECT_EQ(target.Cells(1, 1), String()) << what;
        EXPECT_FALSE(target.HasCellObject(1, 1)) << what;
    }
    // The good stream still loads after all the failures, with its text and brush colour.
    Load(target, good, TPoint{0, 0}, true);
    EXPECT_EQ(target.Cells(1, 1), String("x"));
    EXPECT_EQ(target.GetCellProperties(1, 1)->BrushColor(), TColor(0xFF));
}

TEST_F(CellStream, FilesHoldTheStreamAndNothingElse)
{
    QTemporaryDir dir;
    const String path = dir.filePath("cells.bin");
    grid->SetCells(3, 4, "file");
    grid->SaveToBinFile(path);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    grid->SaveToBinStream(&b);
    QByteArray onDisk;
    // Reads the file with a 1 GiB cap on its size.
    ReadFileBytes(path, onDisk, qint64(1) << 30);
    // The file is byte for byte the stream, with nothing added before or after it.
    EXPECT_EQ(onDisk, b.data());
    TZvStringGrid target(nullptr);
    target.LoadFromBinFile(path);
    EXPECT_EQ(target.Cells(3, 4), String("file"));
    // A missing file and a missing directory raise the file-open and file-create errors, not a
    // grid error.
    EXPECT_THROW(target.LoadFromBinFile(dir.filePath("missing.bin")), EFOpenError);
    EXPECT_THROW(grid->SaveToBinFile(dir.filePath("no/dir/x.bin")), EFCreateError);
}

}   // namespace
