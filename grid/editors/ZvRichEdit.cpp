#include "grid/editors/ZvRichEdit.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"
#include "grid/ZvGridStartUp.h"
#include "grid/editors/ZvCellEditorRegistry.h"
#include "platform/RichText.h"

#include <QBuffer>
#include <QTextDocument>
#include <QWidget>

TZvRichEdit::TZvRichEdit(TComponent* AOwner) : TRichEdit(AOwner), FGrid(TZvCellEditor::OwningGrid(AOwner)) {}

// The widget keeps no state beyond what the control holds; it only has to exist.
void TZvRichEdit::ReCreate() { HandleNeeded(); }

void TZvRichEdit::SetSelOffset(int Twips)
{
    QTextCharFormat f;
    f.setProperty(RichTextOffsetProperty, Twips);
    f.setVerticalAlignment(Twips > 0   ? QTextCharFormat::AlignSuperScript
                           : Twips < 0 ? QTextCharFormat::AlignSubScript
                                       : QTextCharFormat::AlignNormal);
    MergeSelFormat(f);
}

int TZvRichEdit::SelOffset() const { return SelFormat().intProperty(RichTextOffsetProperty); }

// ---- Keys and focus --------------------------------------------------------------------------
void TZvRichEdit::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TRichEdit::WMGetDlgCode(Message);
    Message.Result |= DLGC_WANTTAB;
}

// Every key meets the rich edit's own key-down first, the rule's keys too.
void TZvRichEdit::BeforeRuleKey(WORD& Key, TShiftState Shift) { TRichEdit::KeyDown(Key, Shift); }

// Enter, End and the page keys edit the text; Tab ends the edit only while the
// grid tabs through its cells, the arrows only while the text has one line.
bool TZvRichEdit::RuleTakesKey(WORD Key, TShiftState) const
{
    switch (Key) {
    case VK_ESCAPE: return true;
    case VK_TAB: return FGrid->Options().Contains(goTabs);
    case VK_UP:
    case VK_DOWN: return !FGrid->WordWrap() && !FGrid->Multilinecells();
    default: return false;
    }
}

void TZvRichEdit::WMKillFocus(TWMKillFocus& Message)
{
    // The grid moving the focus itself ends nothing.
    if (!FConverter && FGrid->EditSession().GridMovesFocus()) return;
    TRichEdit::WMKillFocus(Message);
    if (!FConverter) FGrid->EditSession().SpecialEditorFocusLost(this);
}

void TZvRichEdit::DoExit()
{
    if (!FConverter && Visible() && !FGrid->EditSession().GridMovesFocus())
        FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
    TRichEdit::DoExit();
}

// ---- Resize requests ---------------------------------------------------------------------------
void TZvRichEdit::RequestSize(const TRect& Rect)
{
    if (FConverter) {
        FReqWidth = Rect.Width();
        FReqHeight = Rect.Height();
    } else if (FGrid->SizeWhileTyping()->Height() && !FLocked && Visible()) {
        const int h = Rect.Height();
        const int row = FGrid->Row();
        const TRect cell = FGrid->CellRect(FGrid->Col(), row);
        if (FGrid->RowHeights(row) < h + 5 && cell.Top + h + 5 < FGrid->Height()) {
            SetHeight(h + 9);
            FGrid->SetRowHeights(row, h + 10);
            if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, row);
        }
    }
    // Before the editor has a window its content has no size worth telling.
    if (FConverter || HandleAllocated()) TRichEdit::RequestSize(Rect);
}

// ---- The cell editor ---------------------------------------------------------------------------
void TZvRichEdit::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    ReCreate();
    SetBorderStyle(TBorderStyle::bsNone);
    SetHideSelection(false);
    PlaceOverCell(this, Start.Cell);
    Grid->FireGetEditorProp(Start.RealCol, Start.Row, Grid->EditLink());
    LockResize();
    Grid->CellToRich(Start.RealCol, Start.Row, this);
    FLoadedText = Grid->Cells(Start.RealCol, Start.Row);
    if (Grid->Navigation()->EditSelectAll()) SelectAll();
    else SetSelStart(int(PlainTextContent().size()));
    SetVisible(true);
    SetEnabled(true);
    SetFormatRect(Rect(2, 2, Start.Cell.Width() - 2, Start.Cell.Height() - 2));
    SetColor(Start.Color);
    FocusWithStartChar(this, Start.StartChar);
    UnlockResize();
}

// An edit that changed nothing gives back the cell's own text: writing the
// document again would turn a text that is no RTF into RTF and drop whatever
// the reader passes over.
String TZvRichEdit::EditorText() { return Modified() || !LastLoadError().isEmpty() ? FGrid->RichToString(this) : FLoadedText; }

bool TZvRichEdit::HasValue() { return Modified() && LastLoadError().isEmpty(); }

void TZvRichEdit::EndCellEdit() { DisableAndHide(this); }

TZvRichEdit* TZvRichEdit::ConverterOf(TZvStringGrid* Grid)
{
    // Found among the grid's own components: the grid keeps no field for it.
    for (int i = 0; i < Grid->ComponentCount(); ++i)
        if (auto* r = dynamic_cast<TZvRichEdit*>(Grid->Components(i)); r && r->FConverter) return r;
    auto* r = new TZvRichEdit(Grid);
    r->FConverter = true;
    r->SetVisible(false);
    r->SetBorderStyle(TBorderStyle::bsNone);
    SetWindowClickThrough(r);
    r->SetBounds(0, 0, 0, 0);
    r->SetParent(Grid);
    return r;
}

void RegisterRichEditCellEditor(TZvCellEditorRegistry& Registry)
{
    Registry.Register({QStringLiteral("RichEdit"), {TEditorType::edRichEdit}, [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           auto* edit = new TZvRichEdit(Grid);
                           edit->SetVisible(false);
                           edit->SetParent(Grid);
                           edit->OnSelectionChange = [Grid](TObject* Sender) { Grid->RichEditSelectionChanged(Sender); };
                           return edit;
                       }});
}

// ---- The grid's rich-text members --------------------------------------------------------------
void TZvStringGrid::CellToRich(int ACol, int ARow, TRichEdit* Richeditor)
{
    if (!Richeditor) return;
    const String text = GetCellEx(ACol, ARow);
    if (text.isEmpty()) {
        Richeditor->Clear();
        return;
    }
    // Read as the text it is, not byte by byte: a cell that is no RTF (or RTF
    // holding characters above the 8-bit range) keeps every character.
    Richeditor->LoadFromText(text);
}

String TZvStringGrid::RichToString(TRichEdit* Richeditor)
{
    if (!Richeditor || EditSession().GridDestroying()) return String();
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    Richeditor->SaveToStream(stream, true);
    return QString::fromLatin1(bytes);
}

void TZvStringGrid::RichToCell(int ACol, int ARow, TRichEdit* Richeditor) { SetCellEx(ACol, ARow, RichToString(Richeditor)); }

TRichEdit* TZvStringGrid::RichEdit() { return TZvRichEdit::ConverterOf(this); }

TZvRichEdit* TZvStringGrid::InplaceRichEdit()
{
    return dynamic_cast<TZvRichEdit*>(CellEditor(TEditorType::edRichEdit));
}
