// The gallery's window of dormant table forms: each button opens its form
// modally over the gallery's own configuration folder, and the MIB, GSDML
// and EDS buttons run their writers with their dialogs.

#include "core/UComon.h"
#include "core/ZvPushButton.h"
#include "examples/gallery/GalleryForms.h"
#include "examples/gallery/GalleryPlace.h"
#include "platform/Files.h"
#include "platform/StdCtrls.h"
#include "tables/common/UTableForm.h"
#include "tables/can/UReceiveCAN.h"
#include "tables/can/UTransmitCAN.h"
#include "tables/canopen/USet_PDO_Access.h"
#include "tables/canopen/USet_SDO_Client_Access.h"
#include "tables/canopen/USet_SDO_Server_Access.h"
#include "tables/dmx/UDMXDefVal.h"
#include "tables/profinet/UProfinetFileName.h"
#include "tables/knx/UKNXAccess.h"
#include "tables/modbus/UModbus_TCP_Master_Set_Access.h"
#include "tables/modbus/USetAccess.h"
#include "tables/snmptrap/USNMP_Trap_Access.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Folder_Read(const String& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

struct GalleryFormsTest : ProgramStateFixture {
    TTestSeams Seams;
    TempFolder Folder;
};

TEST_F(GalleryFormsTest, EveryButtonOpensItsFormAndTheMIBButtonWritesTheModule)
{
    auto gallery = std::make_unique<TGalleryTableForms>(nullptr);
    gallery->AfterConstruction();
    gallery->Show();
    ASSERT_EQ(gallery->Buttons().size(), 15u);
    const String folder = Project_Path;
    EXPECT_FALSE(folder.isEmpty());
    const char* captions[] = {"Set SNMP Trap Access", "DMX Default Value"};
    for (int i = 0; i < 2; ++i) {
        String shown;
        Seams.AnswerModal(
            [&](TCustomForm& form) {
                shown = form.Caption();
                EXPECT_NE(dynamic_cast<TTableForm*>(&form), nullptr);
            },
            mrCancel);
        Simulate::Click(gallery->Buttons()[std::size_t(i)], TPoint{10, 10});
        EXPECT_EQ(shown, captions[i]);
        EXPECT_EQ(gallery->LastResult(), mrCancel);
    }
    Seams.AnswerFileDialog(folder + QStringLiteral("/gallery.mib"));
    Simulate::Click(gallery->Buttons()[2], TPoint{10, 10});
    EXPECT_TRUE(FileExists(folder + QStringLiteral("/gallery.mib")));
    EXPECT_TRUE(Seams.Boxes.empty());
    // The CAN and CANopen tables, after the MIB button.
    const char* can_captions[] = {"Receive CAN Frames Set Access", "Transmit CAN Frames Set Access", "Set PDO Access",
                                  "Set SDO Client Access", "Set SDO Server Access"};
    for (int i = 0; i < 5; ++i) {
        String shown;
        Seams.AnswerModal([&](TCustomForm& form) { shown = form.Caption(); }, mrCancel);
        Simulate::Click(gallery->Buttons()[std::size_t(3 + i)], TPoint{10, 10});
        EXPECT_EQ(shown, can_captions[i]);
        EXPECT_EQ(gallery->LastResult(), mrCancel);
    }
    // The GSDML button: the name dialog, then the writer into the chosen
    // folder, on the gallery's fresh configuration (no DALI file).
    ASSERT_FALSE(FileExists(File_DALI_Access));
    Seams.AnswerModal(
        [](TCustomForm& form) {
            auto& dialog = dynamic_cast<TFProfinetFileName&>(form);
            dialog.E_XML_User->SetText(QStringLiteral("demo"));
            dialog.Btn_OK->Click();
        },
        mrCancel);
    Seams.AnswerFileDialog(folder + QStringLiteral("/any.xml"));
    Simulate::Click(gallery->Buttons()[8], TPoint{10, 10});
    EXPECT_EQ(gallery->LastResult(), mrOk);
    EXPECT_TRUE(FileExists(folder + QStringLiteral("/") + FProfinetFileName->Name_File_XML));
    EXPECT_TRUE(FProfinetFileName->Name_File_XML.startsWith(QStringLiteral("GSDML-V2.31-Zorvat-KH40227_demo-")));
    EXPECT_TRUE(Seams.Boxes.empty());
    // The EDS button: the save dialog in the configuration's folder, then the
    // sheet, with neither CANopen table confirmed.
    ASSERT_FALSE(FileExists(File_PDO_CANopen));
    Seams.AnswerFileDialog(folder + QStringLiteral("/gallery.eds"));
    Simulate::Click(gallery->Buttons()[9], TPoint{10, 10});
    ASSERT_EQ(Seams.FileDialogs.size(), 3u);
    EXPECT_EQ(Seams.FileDialogs[2].InitialDir, folder);
    EXPECT_EQ(Seams.FileDialogs[2].Filter, QStringLiteral("Electronic Data Sheet (*.eds)|*.eds"));
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_TRUE(Folder_Read(folder + QStringLiteral("/gallery.eds")).startsWith("[FileInfo]\r\n"));
    const char* tables[] = {"Set Modbus TCP Master Access", "Set Modbus Access", "KNX Set Access"};
    for (int i = 0; i < 3; ++i) {
        String shown;
        Seams.AnswerModal([&](TCustomForm& form) { shown = form.Caption(); }, mrCancel);
        Simulate::Click(gallery->Buttons()[std::size_t(12 + i)], TPoint{10, 10});
        EXPECT_EQ(shown, tables[i]);
        EXPECT_EQ(gallery->LastResult(), mrCancel);
    }
    EXPECT_GE(gallery->ClientHeight(), 24 + 48 * 15) << "every button inside the window";
    gallery.reset();
    Application->DestroyForms();
    FReceiveCAN = nullptr;
    FTransmitCAN = nullptr;
    FSet_PDO_Access = nullptr;
    FSet_SDO_Client_Access = nullptr;
    FSet_SDO_Server_Access = nullptr;
    FSNMP_Trap_Access = nullptr;
    FDMXDefVal = nullptr;
    FProfinetFileName = nullptr;
    FModbus_TCP_Master_Set_Access = nullptr;
    FSetAccess = nullptr;
    FKNXAccess = nullptr;
}

// Every gallery window opens whole on the screen with its frame: moved in
// from an edge it would cross, shrunk only where it is larger than the
// screen, and left where it already fits.
TEST(GalleryPlace, EveryWindowLiesWholeOnTheScreenWithItsFrame)
{
    const TRect big{0, 0, 1280, 1024}, small{0, 0, 800, 600};
    const struct {
        TRect Wanted, Screen, Placed;
    } cases[] = {
        {{100, 100, 580, 460}, big, {100, 100, 580, 460}},        // fits: stays
        {{720, 400, 1344, 640}, big, {648, 400, 1272, 640}},      // past the right edge
        {{60, 420, 1060, 920}, big, {60, 420, 1060, 920}},
        {{80, 420, 1080, 640}, small, {8, 372, 792, 592}},        // wider and too low: shrunk and moved up
        {{0, 0, 300, 200}, big, {8, 32, 308, 232}},               // its frame above and left
        {{60, 60, 1060, 560}, small, {8, 60, 792, 560}},          // wider than the screen: shrunk
        {{80, 80, 942, 730}, small, {8, 32, 792, 592}},           // larger both ways
    };
    for (const auto& c : cases) {
        const TRect placed = Gallery_Place(c.Wanted, c.Screen);
        SCOPED_TRACE(::testing::Message() << c.Wanted.Left << "," << c.Wanted.Top << " " << c.Wanted.Width() << "x"
                                          << c.Wanted.Height());
        EXPECT_GE(placed.Left - Gallery_Frame_Side, c.Screen.Left);
        EXPECT_GE(placed.Top - Gallery_Frame_Title, c.Screen.Top);
        EXPECT_LE(placed.Right + Gallery_Frame_Side, c.Screen.Right);
        EXPECT_LE(placed.Bottom + Gallery_Frame_Side, c.Screen.Bottom);
        if (c.Wanted.Width() <= c.Screen.Width() - 2 * Gallery_Frame_Side) {
            EXPECT_EQ(placed.Width(), c.Wanted.Width());
        }
        if (c.Wanted.Height() <= c.Screen.Height() - Gallery_Frame_Title - Gallery_Frame_Side) {
            EXPECT_EQ(placed.Height(), c.Wanted.Height());
        }
        EXPECT_EQ(placed, c.Placed);
    }
}

} // namespace
