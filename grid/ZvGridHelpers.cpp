// Editor handlers, column and row headers.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridStartUp.h"
#include "grid/support/ZvGridUtil.h"

#include "platform/Forms.h"
#include "platform/Regional.h"
#include "platform/RichEdit.h"

#include <QWidget>

#include <algorithm>

// The grid's stored mask is the default; an OnGetEditMask handler may replace it per cell, so
// without a handler every cell gets the same mask.
String TZvStringGrid::EditMaskHook(int ACol, int ARow)
{
    String mask = d->FEditMask;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

void TZvStringGrid::GridButtonClick(TObject* Sender)
{
    // The handler gets the current cell, not a position taken from Sender.
    if (OnButtonClick) OnButtonClick(Sender, Col(), Row());
}

void TZvStringGrid::RichEditSelectionChanged(TObject* Sender)
{
    if (OnRichEditSelectionChange) OnRichEditSelectionChange(Sender);
}

// ---- Column and row headers ---------------------------------------------------------------------------------
void TZvStringGrid::ShowColumnHeaders()
{
    // Headers are written into row 0, so with no fixed row they would overwrite data and nothing
    // is shown.
    if (FixedRows() == 0) return;
    // Only as many headers as there are both texts and columns: with 5 texts and 3 columns, cells
    // 0 to 2 are set.
    const int n = std::min(d->FColumnHeaders->Count(), TotalColCount());
    for (int i = 0; i < n; ++i) SetCells(i, 0, EscapedNewlineToCR(d->FColumnHeaders->Strings(i)));
}

void TZvStringGrid::ClearColumnHeaders()
{
    // Row 0 of each column up to ColCount is emptied, whether or not the grid has fixed rows.
    for (int i = 0; i < ColCount(); ++i) SetCells(i, 0, String());
}

void TZvStringGrid::ShowRowHeaders()
{
    // Row headers go into column 0, so with no fixed column nothing is shown.
    if (FixedCols() == 0) return;
    const int n = std::min(d->FRowHeaders->Count(), RowCount());
    for (int j = 0; j < n; ++j) SetCells(0, j, EscapedNewlineToCR(d->FRowHeaders->Strings(j)));
}

void TZvStringGrid::ClearRowHeaders()
{
    for (int j = 0; j < RowCount(); ++j) SetCells(0, j, String());
}

TCheckBoxState TZvStringGrid::BoolToCheckBoxState(bool b) const
{
    return b ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
}

// ---- Routines of the unit --------------------------------------------------------------------------------
QChar TimeSeparatorChar() { return FormatSettings().TimeSeparator; }
QChar DateSeparatorChar() { return FormatSettings().DateSeparator; }
QChar ThousandSeparatorChar() { return FormatSettings().ThousandSeparator; }
QChar DecimalSeparatorChar() { return FormatSettings().DecimalSeparator; }
String ShortDateFormatText() { return FormatSettings().ShortDateFormat; }
String ShortTimeFormatText() { return FormatSettings().ShortTimeFormat; }
String LongTimeFormatText() { return FormatSettings().LongTimeFormat; }

TCustomForm* FindParentForm(TControl* Control)
{
    // The walk starts at the control itself, so a form passed in is its own answer; nullptr when
    // no ancestor is a form.
    for (TControl* c = Control; c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
    return nullptr;
}

void SetWindowClickThrough(TWinControl* Window)
{
    if (!Window) return;
    // A rich editor keeps the setting for the windows it makes again.
    if (auto* rich = dynamic_cast<TRichEdit*>(Window)) {
        rich->SetClickThrough(true);
        return;
    }
    // Any other window has its widget let mouse events pass through to what lies beneath it.
    Window->Handle()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}
