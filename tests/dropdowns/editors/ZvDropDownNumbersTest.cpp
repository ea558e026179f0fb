// Long numbers through the drop-downs' number kinds and the calculator: 15
// to 21 whole digits, negative or not, under both separator conventions and
// with a space, a no-break space or an apostrophe grouping the thousands.
// Enter, Tab, a paste, a Precision change and a kind change keep every digit
// and the value, whatever groups it.

#include "tests/dropdowns/editors/DropDownEditorKinds.h"

#include "platform/Regional.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using namespace storewrites;

struct Convention {
    const char* Name;
    QChar D, T;
};
const Convention kConventions[] = {{"point and comma", u'.', u','},       {"comma and point", u',', u'.'},
                                   {"point and space", u'.', u' '},       {"comma and no-break space", u',', QChar(0xA0)},
                                   {"point and apostrophe", u'.', u'\''}};

void Use(const Convention& c)
{
    TFormatSettings s = FormatSettings();
    s.DecimalSeparator = c.D;
    s.ThousandSeparator = c.T;
    SetFormatSettings(s);
}

// The first n digits of a long run, so that no double holds them all past 17.
String Whole(int n) { return QStringLiteral("987654321098765432109").left(n); }

String Grouped(const String& whole, QChar t)
{
    String out;
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += t;
        out += whole[i];
    }
    return out;
}

// A number's text as the edit writes it, with the thousands taken out.
String Plain(String text, QChar t) { return text.remove(t); }

struct Number {
    String Whole;     // digits, with "-" before them when negative
    String Text(const Convention& c, bool grouped, const char* fraction) const
    {
        const bool negative = Whole.startsWith(u'-');
        const String digits = negative ? Whole.mid(1) : Whole;
        return (negative ? QStringLiteral("-") : String()) + (grouped ? Grouped(digits, c.T) : digits) + c.D +
               QString::fromLatin1(fraction);
    }
};

std::vector<Number> Numbers()
{
    std::vector<Number> all;
    for (int n = 15; n <= 21; ++n)
        for (bool negative : {false, true}) all.push_back({(negative ? QStringLiteral("-") : String()) + Whole(n)});
    return all;
}

struct NumberKinds : ::testing::Test {
    TTestSeams seams;
    TForm form{nullptr};
    void TearDown() override { ResetFormatSettingsFromSystem(); }
    template <class T> T* Make()
    {
        auto* edit = new T(&form);
        edit->SetParent(&form);
        edit->SetBounds(10, 10, 300, 21);
        edit->SetAllowNegative(true);
        form.Show();
        return edit;
    }
};

// A paste, a Precision change and a kind change of float and money keep the
// value whatever groups its thousands.
TEST_F(NumberKinds, APastePrecisionOrKindChangeKeepsEveryDigitUnderEveryGrouping)
{
    using K = TDropDownEditType;
    auto* edit = Make<TZvCustomDropDown>();
    for (const Convention& c : kConventions) {
        Use(c);
        for (const Number& n : Numbers()) {
            for (K kind : {K::etFloat, K::etMoney}) {
                SCOPED_TRACE(std::string(c.Name) + " " + n.Whole.toStdString() + (kind == K::etMoney ? " money" : " float"));
                edit->SetEditKind(K::etString);
                edit->SetPrecision(0);
                edit->SetEditKind(kind);
                edit->SetPrecision(2);
                edit->AssignEditText(String());
                QGuiApplication::clipboard()->setText(n.Text(c, true, "5"));
                Simulate::Key(edit, Qt::Key_V, Qt::ControlModifier);
                EXPECT_EQ(Plain(edit->Text(), c.T), n.Text(c, false, "50")) << "pasted";

                edit->AssignEditText(n.Text(c, true, "25"));
                edit->SetPrecision(3);
                EXPECT_EQ(Plain(edit->Text(), c.T), n.Text(c, false, "250")) << "Precision 3";

                edit->AssignEditText(n.Text(c, true, "125"));
                edit->SetEditKind(kind == K::etMoney ? K::etFloat : K::etMoney);
                EXPECT_EQ(Plain(edit->Text(), c.T), n.Text(c, false, "125")) << "kind change";
            }
            // A whole number pasted into a numeric edit keeps its digits too.
            edit->SetEditKind(K::etNumeric);
            edit->AssignEditText(String());
            QGuiApplication::clipboard()->setText(n.Whole);
            Simulate::Key(edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit->Text(), n.Whole) << c.Name;
        }
    }
}

// Enter with no calculation pending is no calculation: the number stays as
// it was typed or loaded, every digit; a pending one still computes.
TEST_F(NumberKinds, CalculatorEnterWithNothingPendingKeepsTheTypedNumber)
{
    auto* calc = Make<TZvCalculatorDropdown>();
    for (const Convention& c : kConventions) {
        Use(c);
        for (const Number& n : Numbers()) {
            SCOPED_TRACE(std::string(c.Name) + " " + n.Whole.toStdString());
            calc->SetText(n.Text(c, false, "75"));
            const String shown = calc->Text();
            calc->SetFocus();
            Simulate::Key(calc, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            EXPECT_EQ(calc->Text(), shown);
            calc->CalcResult();
            EXPECT_EQ(calc->Text(), shown) << "equals twice";
        }
    }
    Use(kConventions[0]);
    calc->SetText(QStringLiteral("10"));
    Simulate::Key(calc, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    calc->SetText(QStringLiteral("5"));
    Simulate::Key(calc, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(calc->Text(), QStringLiteral("15.00")) << "a pending addition computes";
}

// The calculator cell: Enter, Tab and a paste followed by Enter store the
// number the cell shows, every digit, in every convention.
struct CalculatorCell : StoreWrites {
    static void SetUpTestSuite() { RegisterDropDownCellEditors(); }
    void TearDown() override
    {
        StoreWrites::TearDown();
        ResetFormatSettingsFromSystem();
    }
};

TEST_F(CalculatorCell, EnterTabAndPasteStoreEveryDigit)
{
    const KindCase calculator{"calculator", TEditorType::edCalculatorDropDown, "", QChar(), {}, nullptr, {}};
    enum class How { Enter, Tab, Paste };
    for (const Convention& c : kConventions) {
        Use(c);
        for (const Number& n : Numbers()) {
            for (How how : {How::Enter, How::Tab, How::Paste}) {
                SCOPED_TRACE(std::string(c.Name) + " " + n.Whole.toStdString() + " " +
                             (how == How::Enter ? "Enter" : how == How::Tab ? "Tab" : "paste"));
                const String cell = n.Text(c, false, "75");
                grid->SetCells(kCol, kRow, how == How::Paste ? QStringLiteral("1") : cell);
                int sameWrites = 0;
                kind = calculator.Kind;
                grid->SetCol(kCol);
                grid->SetRow(kRow);
                grid->SetFocus();
                Flush();
                Press(Qt::Key_F2);
                ASSERT_TRUE(EditorOpen());
                if (how == How::Paste) {
                    auto* dd = dynamic_cast<TZvCustomDropDown*>(grid->CellEditor(kind)->EditorControl());
                    ASSERT_NE(dd, nullptr);
                    dd->SetAllowNegative(true);
                    dd->SelectAll();
                    QGuiApplication::clipboard()->setText(n.Text(c, true, "75"));
                    // As the edit's context menu pastes: the calculator keeps no Ctrl+V character.
                    dd->Perform(WM_PASTE, 0, 0);
                    Flush();
                }
                if (how == How::Tab) Press(Qt::Key_Tab, QStringLiteral("\t"));
                else Press(Qt::Key_Return, QStringLiteral("\r"));
                (void)sameWrites;
                // Tab may open the next cell's editor; the edited cell's is closed.
                if (how != How::Tab) { EXPECT_FALSE(EditorOpen()); }
                EXPECT_EQ(Plain(grid->Cells(kCol, kRow), c.T), cell);
                Tidy();
            }
        }
    }
}

} // namespace
