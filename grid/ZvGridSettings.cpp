/*
 * Holds the grid's option groups: tree-node drawing, size-while-typing, column sizing and saving,
 * HTML export and printing. Each group can copy itself from another object of its own kind through
 * Assign. The tree-node setters repaint the owning grid only when StoreChanged returns true.
 * TColumnSize reruns the owner's column stretching whenever Stretch is set. Glyphs, fonts, title
 * lines and column widths live in objects made in the constructors, so setters and Assign fill
 * those objects and the member pointers stay the same.
 */
#include "grid/ZvGridSettings.h"

#include "grid/ZvGrid.h"

// ---- TCellNode ---------------------------------------------------------------------------
TCellNode::TCellNode(TZvStringGrid* AOwner)
    : FExpandGlyph(std::make_unique<TBitmap>()), FContractGlyph(std::make_unique<TBitmap>()), FOwner(AOwner)
{
}

TCellNode::~TCellNode() = default;


// Each of these setters asks for a repaint only when StoreChanged returns true and the node has an
// owner. An unchanged value, or a node made with a null AOwner, causes no repaint.
void TCellNode::SetNodeType(TNodeType v) { if (StoreChanged(FNodeType, v) && FOwner) FOwner->Invalidate(); }
void TCellNode::SetShowTree(bool v) { if (StoreChanged(FShowTree, v) && FOwner) FOwner->Invalidate(); }
void TCellNode::SetShowTreeFull(bool v) { if (StoreChanged(FShowTreeFull, v) && FOwner) FOwner->Invalidate(); }
void TCellNode::SetNodeIndent(int v) { if (StoreChanged(FNodeIndent, v) && FOwner) FOwner->Invalidate(); }
void TCellNode::SetTreeColor(TColor v) { if (StoreChanged(FTreeColor, v) && FOwner) FOwner->Invalidate(); }
// The glyph goes into the bitmap made at construction, so the member pointer never changes. Unlike
// the setters above, no repaint is requested.
void TCellNode::SetExpandGlyph(TBitmap* v) { FExpandGlyph->Assign(v); }
void TCellNode::SetContractGlyph(TBitmap* v) { FContractGlyph->Assign(v); }

void TCellNode::Assign(TPersistent* source)
{
    // Only the drawing settings are copied. FOwner stays as it was and no repaint is asked for, so
    // the target keeps drawing for its own grid.
    auto* s = dynamic_cast<TCellNode*>(source);
    if (!s) return;   // another kind is ignored
    FColor = s->FColor;
    FNodeType = s->FNodeType;
    FNodeColor = s->FNodeColor;
    // Bitmap contents go through the owned bitmap's Assign, so the two nodes keep separate bitmap
    // objects.
    FExpandGlyph->Assign(s->FExpandGlyph.get());
    FExpandOne = s->FExpandOne;
    FContractGlyph->Assign(s->FContractGlyph.get());
    FShowTree = s->FShowTree;
    FShowTreeFull = s->FShowTreeFull;
    FNodeIndent = s->FNodeIndent;
    FTreeColor = s->FTreeColor;
}

// ---- TSizeWhileTyping -------------------------------------------------------------------------
void TSizeWhileTyping::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TSizeWhileTyping*>(source);
    if (!s) return;   // another kind is ignored
    FHeight = s->FHeight;
    FWidth = s->FWidth;
}

// ---- TColumnSize ------------------------------------------------------------------------------
// Stretch stretches on every call: the columns may have been sized since the
// last one, and setting it on again is how a caller fits them once more.
void TColumnSize::SetStretch(bool v)
{
    // The value is stored first. Stretching then runs whether Stretch was turned on or off. It is
    // skipped while there is no owner or the owner has no parent.
    FStretch = v;
    if (FOwner && FOwner->Parent()) FOwner->DoStretchColumn(FStretchColumn);
}

void TColumnSize::Assign(TPersistent* source)
{
    // Assign only copies values and never stretches, unlike SetStretch. FOwner is left as it was.
    auto* s = dynamic_cast<TColumnSize*>(source);
    if (!s) return;   // another kind is ignored
    FSave = s->FSave;
    FKey = s->FKey;
    FSection = s->FSection;
    FStretch = s->FStretch;
    FStretchColumn = s->FStretchColumn;
    FSynchWithGrid = s->FSynchWithGrid;
    FSynchNormalCellsOnly = s->FSynchNormalCellsOnly;
    FLocation = s->FLocation;
    FRows = s->FRows;
}

// ---- THTMLSettings ----------------------------------------------------------------------------
THTMLSettings::THTMLSettings() : FColWidths(std::make_unique<TIntList>()) {}

THTMLSettings::~THTMLSettings() = default;

// The widths go into the list made in the constructor, so the member keeps its object.
void THTMLSettings::SetColWidths(TIntList* v) { FColWidths->Assign(v); }

void THTMLSettings::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<THTMLSettings*>(source);
    if (!s) return;   // another kind is ignored
    FAutoPreview = s->FAutoPreview;
    FConvertSpecialChars = s->FConvertSpecialChars;
    FNonBreakingText = s->FNonBreakingText;
    FSaveColor = s->FSaveColor;
    FSaveFonts = s->FSaveFonts;
    FFooterFile = s->FFooterFile;
    FHeaderFile = s->FHeaderFile;
    FBorderSize = s->FBorderSize;
    FCellSpacing = s->FCellSpacing;
    FCellPadding = s->FCellPadding;
    FTableStyle = s->FTableStyle;
    FPrefixTag = s->FPrefixTag;
    FSuffixTag = s->FSuffixTag;
    FSummary = s->FSummary;
    FWidth = s->FWidth;
    // The column widths go through the owned list's Assign, as the fonts and bitmaps do, rather
    // than sharing the source's list.
    FColWidths->Assign(s->FColWidths.get());
    FXHTML = s->FXHTML;
    FExportImages = s->FExportImages;
}

// ---- TPrintSettings ---------------------------------------------------------------------------
TPrintSettings::TPrintSettings(TZvStringGrid* AGrid)
    : FGrid(AGrid),
      FPageNumSep(QStringLiteral("/")),
      FDateFormat(QStringLiteral("dd/mm/yyyy")),
      FFont(std::make_unique<TFont>()),
      FHeaderFont(std::make_unique<TFont>()),
      FFooterFont(std::make_unique<TFont>()),
      FTitleLines(std::make_unique<TStringList>()),
      FFixedFont(std::make_unique<TFont>())
{
}

TPrintSettings::~TPrintSettings() = default;

void TPrintSettings::Assign(TPersistent* source)
{
    // Every setting except FGrid is copied, so the target keeps printing its own grid. Fonts and
    // title lines go into this object's own instances.
    auto* s = dynamic_cast<TPrintSettings*>(source);
    if (!s) return;   // another kind is ignored
    FTime = s->FTime;
    FDate = s->FDate;
    FPageNr = s->FPageNr;
    FPageNumSep = s->FPageNumSep;
    FDateFormat = s->FDateFormat;
    FTitle = s->FTitle;
    FFont->Assign(s->FFont.get());
    FHeaderFont->Assign(s->FHeaderFont.get());
    FFooterFont->Assign(s->FFooterFont.get());
    FBorders = s->FBorders;
    FBorderStyle = s->FBorderStyle;
    FTitleText = s->FTitleText;
    FTitleLines->Assign(s->FTitleLines.get());
    FCentered = s->FCentered;
    FRepeatFixedRows = s->FRepeatFixedRows;
    FRepeatFixedCols = s->FRepeatFixedCols;
    FFooterSize = s->FFooterSize;
    FHeaderSize = s->FHeaderSize;
    FLeftSize = s->FLeftSize;
    FRightSize = s->FRightSize;
    FColumnSpacing = s->FColumnSpacing;
    FRowSpacing = s->FRowSpacing;
    FTitleSpacing = s->FTitleSpacing;
    FOrientation = s->FOrientation;
    FPagePrefix = s->FPagePrefix;
    FPageSuffix = s->FPageSuffix;
    FFixedHeight = s->FFixedHeight;
    FUseFixedHeight = s->FUseFixedHeight;
    FFixedWidth = s->FFixedWidth;
    FUseFixedWidth = s->FUseFixedWidth;
    FFitToPage = s->FFitToPage;
    FNoAutoSize = s->FNoAutoSize;
    FPrintGraphics = s->FPrintGraphics;
    FJobName = s->FJobName;
    FNoAutoSizeRow = s->FNoAutoSizeRow;
    FPageNumberOffset = s->FPageNumberOffset;
    FMaxPagesOffset = s->FMaxPagesOffset;
    FFixedFont->Assign(s->FFixedFont.get());
    FUseDisplayFont = s->FUseDisplayFont;
    FUseDefaultOrientation = s->FUseDefaultOrientation;
    FFixedCellsAlways = s->FFixedCellsAlways;
    FBorderColor = s->FBorderColor;
}
