// The configurator as a user starts it: build/bin/quillmer run as a program
// of its own, from a copy in a folder of the test's own (it keeps its
// configurations beside itself), on the stage's X server, driven only through
// the server with the pointer and keys, and read back through the clipboard.

#include "tests/realx/RealX.h"
#include "tests/realx/RealXProcess.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

// Generous: a program that answers at all answers well within it; one that
// hangs never does.
constexpr int Answer_Ms = 30000;

const QString Project = QStringLiteral("Plant");
// What the windows' titles hold (xdotool's patterns).
const QString Main_Title = QStringLiteral("Configurator KS40219");
const QString Snmp_Title = QStringLiteral("Set SNMP Manager Access");
const QString Error_Title = QStringLiteral("^Error$");

// A copy of the program with a configuration open, in a folder of the test's own.
class TProgram {
public:
    TProgram()
    {
        const QString bin = QStringLiteral(QUILLMER_BUILD_DIR "/bin");
        FReady = FDir.isValid() && QFile::copy(bin + QStringLiteral("/quillmer"), Path(QStringLiteral("quillmer"))) &&
                 QDir().mkpath(Path(QStringLiteral("PROJECTS/")) + Project);
        QDir language(bin + QStringLiteral("/LANGUAGE"));
        QDir().mkpath(Path(QStringLiteral("LANGUAGE")));
        for (const QString& name : language.entryList(QDir::Files))
            QFile::copy(language.filePath(name), Path(QStringLiteral("LANGUAGE/")) + name);
        QFile settings(Path(QStringLiteral("Quillmer.xml")));
        FReady = FReady && settings.open(QIODevice::WriteOnly) &&
                 settings.write("<Conf_Settings><lastproj><projectname>" + Project.toUtf8() +
                                "</projectname></lastproj><lastinternet><enable_internet>0</enable_internet>"
                                "<enable_update>0</enable_update></lastinternet></Conf_Settings>") > 0;
    }

    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString Project_File(const QString& name) const { return Path(QStringLiteral("PROJECTS/")) + Project + u'/' + name; }

    // Starts the copy from its folder and waits for its main window.
    bool Start()
    {
        if (!FReady) return false;
        QString why;
        FRunning = TRealXProgram::Start(Path(QStringLiteral("quillmer")), {}, why, FDir.path());
        if (!FRunning) return false;
        const QList<unsigned long> shown = FRunning->WaitWindows(1, Main_Title);
        if (shown.isEmpty()) return false;
        FMain = shown.front();
        return true;
    }

    TRealXProgram& Running() const { return *FRunning; }
    unsigned long Main() const { return FMain; }

private:
    QTemporaryDir FDir;
    std::unique_ptr<TRealXProgram> FRunning;
    unsigned long FMain = 0;
    bool FReady = false;
};

// The main window's SNMP Manager step button, in its client coordinates.
const QPoint Snmp_Button{80 + 170 / 2, 244 + 36 / 2};

class ConfiguratorRealX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!RealXStage()) GTEST_SKIP() << "no real X server: " << RealXMissing().toStdString();
        if (!QFile::exists(QStringLiteral(QUILLMER_BUILD_DIR "/bin/quillmer"))) GTEST_SKIP() << "no build/bin/quillmer";
    }
    TProgram Program;
};

// A million characters pasted into the SNMP Manager's Mnemonic cell: the
// program paints the cell and goes on answering.
TEST_F(ConfiguratorRealX, AMillionCharactersPastedIntoACellLeaveTheProgramAnswering)
{
    ASSERT_TRUE(Program.Start());
    TRealXProgram& running = Program.Running();
    ASSERT_TRUE(running.Click(Program.Main(), Snmp_Button));
    ASSERT_EQ(running.WaitWindows(1, Snmp_Title).size(), 1) << "the SNMP Manager form did not open";
    const QString pasted(1000000, u'm');
    QGuiApplication::clipboard()->setText(pasted);
    // Row 1's last column is the Mnemonic: End goes there, F2 edits, the paste, Enter stores.
    ASSERT_TRUE(running.Keys({QStringLiteral("End"), QStringLiteral("F2"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v"),
                      QStringLiteral("Return")}));
    // Back to the cell, painted with the text meanwhile; what its editor copies is all of it.
    // The program answers those keys only once it has painted, and the copy makes it the
    // clipboard's owner: till then the test still owns what it offered.
    ASSERT_TRUE(running.Keys({QStringLiteral("ctrl+Home"), QStringLiteral("End"), QStringLiteral("F2"), QStringLiteral("ctrl+a"),
                      QStringLiteral("ctrl+c"), QStringLiteral("Escape")}));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The editor keeps at most its field's bound of what was pasted: what
    // shows that the program answered is that it copied the cell at all.
    EXPECT_TRUE(RealX::WaitFor([&] { return !clipboard->ownsClipboard() && !clipboard->text().isEmpty(); }, Answer_Ms))
        << "the program did not answer";
    EXPECT_TRUE(pasted.startsWith(clipboard->text()));
}

// A table form that refuses to open (its file a folder, a pipe, empty, NUL,
// unreadable) names the file; then the keys reach the main window again,
// on the button that opened the form: Space opens it again, and again it
// is refused.
TEST_F(ConfiguratorRealX, AfterARefusedFormTheKeysReachTheButtonThatOpenedIt)
{
    const QString file = Program.Project_File(QStringLiteral("SNMP_Manager.xml"));
    ASSERT_EQ(::mkfifo(file.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(Program.Start());
    TRealXProgram& running = Program.Running();
    ASSERT_TRUE(running.Click(Program.Main(), Snmp_Button));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The error box, and no form behind it.
        const QList<unsigned long> box = running.WaitWindows(1, Error_Title);
        ASSERT_EQ(box.size(), 1) << "no error box";
        EXPECT_TRUE(running.Windows(Snmp_Title).isEmpty());
        ASSERT_TRUE(RealX::WaitFor([&] { return running.Focused() == box.front(); }, Answer_Ms));
        ASSERT_TRUE(running.Keys({QStringLiteral("Return")}));
        ASSERT_TRUE(RealX::WaitFor([&] { return running.Windows(Error_Title).isEmpty(); }, Answer_Ms));
        EXPECT_TRUE(RealX::WaitFor([&] { return running.Focused() == Program.Main(); }, Answer_Ms))
            << "the main window did not get the keyboard back";
        if (round == 0) {
            ASSERT_TRUE(running.Keys({QStringLiteral("space")}));
        }
    }
}

} // namespace
