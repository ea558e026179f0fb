// The grid's headers group their members under one line naming the files
// that define them ("==== Feature: File.cpp, Other.cpp ====" in the public
// headers, "---- Feature (File.cpp) ----" in the private part). A reader goes
// there to find a member's body; a member that moved to another file while
// its group line stayed sends the reader to the wrong room. This reads every
// group and looks for each member's definition in the files it names.

#include "tests/common/TestUtil.h"
#include "tests/grid/editors/OpenEditMembers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <map>

namespace {

using openedit::DeclaredMembers;
using openedit::HeaderText;
using openedit::TDeclared;

struct TGroup {
    qsizetype At = 0;
    QString Line;
    QStringList Files;
};

// The group lines of a header: a comment line opening with "====" or "----",
// with the comment lines indented under it while it has not closed with the
// same marks.
std::vector<TGroup> Groups(const QString& Text)
{
    static const QRegularExpression opening(QStringLiteral(R"(^\s*//\s*(====|----))"));
    static const QRegularExpression carried(QStringLiteral(R"(^\s*//\s{3,}\S)"));
    static const QRegularExpression file(QStringLiteral(R"([A-Za-z_][A-Za-z0-9_/]*\.(cpp|h)\b)"));
    std::vector<TGroup> groups;
    const QStringList lines = Text.split(u'\n');
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); at += lines[i].size() + 1, ++i) {
        if (!opening.match(lines[i]).hasMatch()) continue;
        TGroup g{at, lines[i].trimmed(), {}};
        qsizetype next = at + lines[i].size() + 1;
        while (!g.Line.endsWith(QLatin1String("====")) && !g.Line.endsWith(QLatin1String("----")) &&
               i + 1 < lines.size() && carried.match(lines[i + 1]).hasMatch()) {
            ++i;
            g.Line += u' ' + lines[i].trimmed().mid(2).trimmed();
            next += lines[i].size() + 1;
        }
        at = next - lines[i].size() - 1;
        for (auto m = file.globalMatch(g.Line); m.hasNext();) g.Files << m.next().captured(0);
        groups.push_back(g);
    }
    return groups;
}

// Whether a declaration is its own definition: a body in the class, or none to give.
bool DefinedWhereDeclared(const TDeclared& m)
{
    static const QRegularExpression none(QStringLiteral(R"(=\s*(0|default|delete)\s*$)"));
    return m.Body || none.match(m.Statement).hasMatch();
}

// The members of Class in the header at Root/Header whose group names no file
// that defines them, each as "Member: group line". A name in a group line is
// looked for beside the header, then from Root; a comment naming a member
// defines nothing. Where a header keeps a getter under its setter's group
// and defines the plain getter in one file for all (GettersIn), a getter
// whose setter the class declares may be defined there.
QStringList MisplacedMembers(const QString& Root, const QString& Header, const QString& Class,
                             const QString& GettersIn = {})
{
    const QString text = HeaderText(Root + Header);
    const std::vector<TGroup> groups = Groups(text);
    const QString folder = Header.section(u'/', 0, -2);
    // The members of Class each file named defines, read once a file.
    std::map<QString, QSet<QString>> defined;
    const QRegularExpression definition(
        QStringLiteral(R"((?:^|[^\w:])%1::(\w+)\s*\()").arg(QRegularExpression::escape(Class)));
    const auto definedIn = [&](const QString& Name) -> const QSet<QString>& {
        auto it = defined.find(Name);
        if (it != defined.end()) return it->second;
        QSet<QString> names;
        for (const QString& path : {Root + folder + u'/' + Name, Root + Name})
            if (QFile::exists(path)) {
                static const QRegularExpression comment(QStringLiteral("//[^\n]*"));
                for (auto m = definition.globalMatch(HeaderText(path).remove(comment)); m.hasNext();)
                    names.insert(m.next().captured(1));
                break;
            }
        return defined.emplace(Name, names).first->second;
    };
    const std::vector<TDeclared> members = DeclaredMembers(text, Class, Header);
    QSet<QString> setters;
    for (const TDeclared& m : members)
        if (m.Name.startsWith(QLatin1String("Set"))) setters.insert(m.Name.mid(3));
    QStringList faults;
    for (const TDeclared& m : members) {
        if (DefinedWhereDeclared(m)) continue;
        const TGroup* group = nullptr;
        for (const TGroup& g : groups)
            if (g.At < m.At) group = &g;
        if (!group) {
            faults << m.Name + QStringLiteral(": under no group");
            continue;
        }
        bool found = false;
        for (const QString& f : group->Files) found = found || definedIn(f).contains(m.Name);
        if (!found && !GettersIn.isEmpty() && setters.contains(m.Name)) found = definedIn(GettersIn).contains(m.Name);
        if (!found) faults << m.Name + QStringLiteral(": ") + group->Line;
    }
    faults.removeDuplicates();
    return faults;
}

TEST(GridHeaderGroups, EveryMemberIsDefinedInAFileItsGroupNames)
{
    const QString root = QStringLiteral(QUILLMER_TEST_DATA "/../../");
    const struct {
        const char* Header;
        const char* Class;
        const char* GettersIn;
    } headers[] = {
        {"grid/ZvGrid.h", "TZvStringGrid", ""},
        // "a plain getter of such a pair is defined in ZvGridProperties.cpp too"
        {"grid/ZvGridProperties.h", "TZvGridProperties", "ZvGridProperties.cpp"},
        {"grid/ZvGridPrivate.h", "TZvStringGrid::TPrivate", ""},
    };
    for (const auto& [header, cls, getters] : headers) {
        EXPECT_GT(Groups(HeaderText(root + QLatin1String(header))).size(), 10u) << header;
        for (const QString& fault :
             MisplacedMembers(root, QLatin1String(header), QLatin1String(cls), QLatin1String(getters)))
            ADD_FAILURE() << header << ": " << fault.toStdString();
    }
}

// The check itself: a group line that names the wrong file, or a member under
// no group, is found; bodies in the class, a carried group line and a name
// found from the root are not faults.
TEST(GridHeaderGroups, AWrongGroupLineIsFound)
{
    TempFolder folder;
    folder.Write(QStringLiteral("g/A.cpp"), "void TAny::Draw(int x) {}\nint TAny::Count() const { return 0; }\n");
    folder.Write(QStringLiteral("g/B.cpp"), "void TAny::Load() {}\n// TAny::Save( is only named here\n");
    folder.Write(QStringLiteral("s/C.cpp"), "void TAny::Save() {}\n");
    const QByteArray header = "class TAny {\n"
                              "    void Early();\n"
                              "public:\n"
                              "    // ==== Drawing: A.cpp ====\n"
                              "    void Draw(int x);\n"
                              "    int Count() const;\n"
                              "    int Inline() { return 1; }\n"
                              "    virtual void Pure() = 0;\n"
                              "    // ---- Files: B.cpp (loading),\n"
                              "    //      s/C.cpp (saving)\n"
                              "    // A plain comment, not a group.\n"
                              "    void Load();\n"
                              "    void Save();\n"
                              "};\n";
    folder.Write(QStringLiteral("g/h.h"), header);
    const QString root = folder.Path() + u'/';
    EXPECT_EQ(MisplacedMembers(root, QStringLiteral("g/h.h"), QStringLiteral("TAny")),
              QStringList{QStringLiteral("Early: under no group")});

    QByteArray wrong = header;
    wrong.replace("void Early();\n", "");
    wrong.replace("s/C.cpp (saving)", "C.cpp (saving)");
    wrong.replace("Drawing: A.cpp", "Drawing: B.cpp");
    folder.Write(QStringLiteral("g/h.h"), wrong);
    EXPECT_EQ(MisplacedMembers(root, QStringLiteral("g/h.h"), QStringLiteral("TAny")),
              (QStringList{QStringLiteral("Draw: // ==== Drawing: B.cpp ===="),
                           QStringLiteral("Count: // ==== Drawing: B.cpp ===="),
                           QStringLiteral("Save: // ---- Files: B.cpp (loading), C.cpp (saving)")}));
}

} // namespace
