// Opening and confirming the table forms, as a user does at every step:
// the showing (every cell reset, the project file read) and OK (the checks,
// the whole file written). Every registered form is shown on the file its
// own OK wrote; the SNMP manager table is also shown and confirmed full
// (512 valid requests). Beside them a bare Qt dialog with a table of the
// same rows and columns does the same work with Qt's own classes: every
// cell reset, the file read and written with Qt's XML streams. A form must
// open in well under 0.2 s.
#include "bench/BenchMain.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/ULanguage.h"
#include "grid/ZvGridStartUp.h"
#include "grid/ZvColumnGrid.h"
#include "platform/Forms.h"
#include "platform/Seams.h"
#include "tables/common/UTableForm.h"
#include "tables/snmp/USNMPManagerAccess.h"

#include <QDialog>
#include <QFile>
#include <QSaveFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir& Project()
{
    static QTemporaryDir dir;
    return dir;
}

// The program's state as start-up leaves it with a configuration open, and
// boxes answered at once: a benchmark never waits for a user.
void Open_Configuration()
{
    Create_Text_Table();
    Load_Default_Texts();
    Software_Code = Built_In_Software_Code;
    Project_Path = Project().path();
    Set_Files();
    Seams().MessageBox = [](const TMessageBoxRequest& r) { return r.DefaultButton; };
}

std::unique_ptr<TTableForm> Shown_Form(TTableFormFactory make)
{
    std::unique_ptr<TTableForm> form(make(nullptr));
    form->AfterConstruction();
    form->Show();
    form->FormShow(form.get());
    return form;
}

void Fill_SNMP_Table(TFSNMPManagerAccess& form)
{
    TZvColumnGrid* grid = form.ACG_SNMP;
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->SetCellEx(SM_Enable, r, QStringLiteral("Y"));
        grid->SetCellEx(SM_IP_Address, r, QStringLiteral("10.0.%1.%2").arg(r / 250).arg(r % 250 + 1));
        grid->SetCellEx(SM_Version, r, QStringLiteral("1"));
        grid->SetCellEx(SM_Community, r, QStringLiteral("Quenta"));
        grid->SetCellEx(SM_OID, r, QStringLiteral("1.3.6.1.2.1.1.1.0"));
        grid->SetCellEx(SM_Type, r, QStringLiteral("Int"));
        grid->SetCellEx(SM_Mode, r, QStringLiteral("Set"));
        grid->SetCellEx(SM_Num_Bytes, r, QStringLiteral("2"));
        grid->SetCellEx(SM_Conversion, r, QStringLiteral("None"));
    }
}

// A registered form's showing on the file its own OK wrote from the reset tables.
void FormShow(benchmark::State& state, TTableFormFactory make)
{
    Open_Configuration();
    auto form = Shown_Form(make);
    form->Btn_OKClick(nullptr);
    for (auto _ : state) {
        form->FormShow(form.get());
        benchmark::DoNotOptimize(form->ModalResult());
    }
}

std::unique_ptr<TFSNMPManagerAccess> Full_SNMP_Form()
{
    Open_Configuration();
    std::unique_ptr<TFSNMPManagerAccess> form(
        static_cast<TFSNMPManagerAccess*>(Shown_Form([](TComponent* o) -> TTableForm* {
            return new TFSNMPManagerAccess(o);
        }).release()));
    Fill_SNMP_Table(*form);
    return form;
}

void SNMP_Full_Show(benchmark::State& state)
{
    auto form = Full_SNMP_Form();
    form->Btn_OKClick(nullptr);
    if (form->ModalResult() != mrOk) state.SkipWithError("the full table was refused");
    for (auto _ : state) {
        form->FormShow(form.get());
        benchmark::DoNotOptimize(form->ModalResult());
    }
}

void SNMP_Full_OK(benchmark::State& state)
{
    auto form = Full_SNMP_Form();
    for (auto _ : state) {
        form->SetModalResult(mrNone);
        form->Btn_OKClick(nullptr);
        if (form->ModalResult() != mrOk) state.SkipWithError("the full table was refused");
    }
}

// ---- The same work with Qt's own classes -------------------------------------------------

struct TBareDialog {
    QDialog Dialog;
    QTableWidget* Table = nullptr;
    QString Path = Project().filePath(QStringLiteral("Bare.xml"));

    TBareDialog(int rows, int cols)
    {
        Table = new QTableWidget(rows, cols, &Dialog);
        auto* layout = new QVBoxLayout(&Dialog);
        layout->addWidget(Table);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) Table->setItem(r, c, new QTableWidgetItem);
        Dialog.resize(900, 600);
        Dialog.show();
    }
    void Reset()
    {
        for (int r = 0; r < Table->rowCount(); ++r) {
            Table->item(r, 0)->setText(QString::number(r + 1));
            Table->item(r, 1)->setText(QStringLiteral("Y"));
            for (int c = 2; c < Table->columnCount(); ++c) Table->item(r, c)->setText(QString());
        }
    }
    void Read()
    {
        QFile file(Path);
        if (!file.open(QIODevice::ReadOnly)) return;
        QXmlStreamReader xml(&file);
        int r = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("row") || r >= Table->rowCount()) continue;
            const QXmlStreamAttributes attrs = xml.attributes();
            for (int c = 1; c < Table->columnCount() && c - 1 < attrs.size(); ++c)
                Table->item(r, c)->setText(attrs[c - 1].value().toString());
            ++r;
        }
    }
    void Write()
    {
        QSaveFile file(Path);
        if (!file.open(QIODevice::WriteOnly)) return;
        QXmlStreamWriter xml(&file);
        xml.setAutoFormatting(true);
        xml.writeStartElement(QStringLiteral("SNMP_Agent_Access"));
        for (int r = 0; r < Table->rowCount(); ++r) {
            xml.writeStartElement(QStringLiteral("row"));
            for (int c = 1; c < Table->columnCount(); ++c)
                xml.writeAttribute(QStringLiteral("a%1").arg(c), Table->item(r, c)->text());
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeComment(QStringLiteral("SW_VERSION = 1.000"));
        file.commit();
    }
    void Fill()
    {
        for (int r = 0; r < Table->rowCount(); ++r)
            for (int c = 1; c < Table->columnCount(); ++c) Table->item(r, c)->setText(QStringLiteral("Quenta"));
    }
};

// The SNMP table's shape: 512 rows, the row number and 22 columns.
constexpr int Bare_Rows = 512, Bare_Cols = 23;

void Bare_Qt_Full_Show(benchmark::State& state)
{
    TBareDialog bare(Bare_Rows, Bare_Cols);
    bare.Fill();
    bare.Write();
    for (auto _ : state) {
        bare.Reset();
        bare.Read();
        benchmark::DoNotOptimize(bare.Table->item(0, 1));
    }
}

void Bare_Qt_Full_OK(benchmark::State& state)
{
    TBareDialog bare(Bare_Rows, Bare_Cols);
    bare.Fill();
    for (auto _ : state) bare.Write();
}

void Register()
{
    GridUnitsStartUp();
    for (const TTableFormKind& kind : Table_Form_Kinds())
        benchmark::RegisterBenchmark((std::string("Show/") + kind.Name).c_str(),
                                     [make = kind.Make](benchmark::State& s) { FormShow(s, make); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SNMP_Full/Show", SNMP_Full_Show)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SNMP_Full/OK", SNMP_Full_OK)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Bare_Qt_Full/Show", Bare_Qt_Full_Show)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Bare_Qt_Full/OK", Bare_Qt_Full_OK)->Unit(benchmark::kMillisecond);
}

// The full SNMP table's showing and OK, each read against the bare dialog's.
const std::vector<TFloorOf> Floors = {
    {"SNMP_Full/Show", "Bare_Qt_Full/Show"},
    {"SNMP_Full/OK", "Bare_Qt_Full/OK"},
};

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Register, Floors); }
