// An open edit under every public member of the services the grid hands out,
// each called on the service itself (editors/OpenEditServices.h).

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditFixture.h"
#include "tests/grid/editors/OpenEditServices.h"

#include "grid/ZvColumnGrid.h"

#include <QFile>
#include <QRegularExpression>

#include <set>

namespace {

using namespace openedit;

TEST_F(GridOpenEdit, EveryServiceMemberEndsTheEditOrLeavesItWhole)
{
    const std::vector<KindCase> kinds = EndingKinds();
    ASSERT_EQ(kinds.size(), 5u);
    for (const KindCase& k : kinds) {
        for (const OpCase& op : ServiceChanges())
            if (!RowDisabled(op))
                for (Check c : kOpChecks) RunOperation(k, op, c);
        for (const OpCase& op : ServiceOthers())
            if (!RowDisabled(op))
                for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
    }
}

// The column grid fills the filter list from its own items: the list meets
// the open edit there as it does in the string grid.
struct ColumnGridFilterList : GridOpenEdit {
    TZvStringGrid* NewGrid(TForm* Owner) override { return new TZvColumnGrid(Owner); }
};

TEST_F(ColumnGridFilterList, TheFilterListEndsTheEditOrLeavesItWhole)
{
    for (const KindCase& k : EndingKinds()) {
        // A column grid's links are its column items', not the grid's one link.
        if (k.Kind == TEditorType::edCustom) continue;
        for (const OpCase& op : FilterListOperations())
            for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
    }
}

// The grid's own table knows members by name, and a grid member of the same
// name would answer for a service's: here each service's members are held to
// the service rows alone.
TEST(GridOpenEditTable, EveryServiceMemberIsRunOnTheServiceItself)
{
    const QString root = QStringLiteral(QUILLMER_TEST_DATA "/../../");
    const auto& services = kServiceClasses;
    std::set<QString> run, devices, declared;
    for (const OpCase& op : ServiceOperations())
        for (const QString& m : MemberNames(op.Members)) run.insert(m);
    for (const Unchanging& u : kServiceDevices) {
        EXPECT_STREQ(u.Reason, "device");
        for (const QString& m : MemberNames(u.Members)) devices.insert(m);
    }
    for (const auto& [header, cls] : services)
        for (const QString& m : PublicMembers(root + QLatin1String(header), QLatin1String(cls))) {
            declared.insert(m);
            EXPECT_TRUE(run.count(m) || devices.count(m))
                << cls << "::" << m.toStdString() << " is not run on its service by the open-edit table";
        }
    for (const QString& m : run)
        EXPECT_TRUE(declared.count(m)) << m.toStdString() << " is run as a service member but no service declares it";
    for (const QString& m : devices)
        EXPECT_TRUE(declared.count(m)) << m.toStdString() << " is named as a device member but no service declares it";
}

// The list of services is the grid's own: every service accessor its header
// declares hands out a class the tables know, so a new service cannot be left
// out of the run.
TEST(GridOpenEditTable, EveryServiceTheGridHandsOutIsInTheTable)
{
    QFile header(QStringLiteral(QUILLMER_TEST_DATA "/../../grid/ZvGrid.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    std::set<QString> listed;
    for (const auto& [file, cls] : kServiceClasses) listed.insert(QLatin1String(cls));
    const QRegularExpression accessor(QStringLiteral(R"((T\w+)&\s+\w+Service\(\)\s*const\s*;)"));
    std::set<QString> handed;
    for (auto it = accessor.globalMatch(text); it.hasNext();) handed.insert(it.next().captured(1));
    EXPECT_GE(handed.size(), 11u) << "service accessors read from grid/ZvGrid.h";
    for (const QString& cls : handed)
        EXPECT_TRUE(listed.count(cls)) << cls.toStdString() << " is handed out by the grid but not in kServiceClasses";
    for (const QString& cls : listed)
        EXPECT_TRUE(handed.count(cls)) << cls.toStdString() << " is in kServiceClasses but the grid hands out none";
}

} // namespace
