// The combo box over a Qt combo box.

#include "platform/StdCtrls.h"
#include "platform/ControlsPrivate.h"
#include "platform/DropDownPlace.h"
#include "platform/StdCtrlsPrivate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

#include <utility>
#include <algorithm>

using namespace StdCtrlsPrivate;

// ---- Combo box -------------------------------------------------------------------------

namespace {

// The keys that open a closed list and close an open one, keeping the entry
// chosen in it: F4, and Up or Down with Alt held.
bool IsListToggleKey(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() == Qt::Key_F4) return mods == Qt::NoModifier;
    return (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && mods == Qt::AltModifier;
}

// Tells whether the opened list is being closed by a pick: a mouse release
// over it or Enter on it. Qt closes the list first and reports the pick only
// afterwards; any other input, or the next pass of the event loop, ends the
// pick, so Escape or a click outside after an ignored release picks nothing.
//
// It also keeps a list open when the button that opened it is let go over
// the box: Qt closes the list on that release once the press has lasted a
// double-click interval, which a slow click or a busy moment reaches, and the
// click then seems to open nothing. The platform's list stays open however
// long the press was.
class PickWatcher : public QObject {
public:
    bool picking = false;
    // Closes the open list keeping the entry chosen in it, as Enter does.
    std::function<void()> closeAccepting;
    // Closes the open list keeping the entry it points at, then hands the
    // key (Tab or Shift+Tab) to the combo, which acts on it as on a closed list.
    std::function<void(const QKeyEvent*)> closeAndPass;
    // The press that opened the list is still down.
    bool openingPress = false;
    // The popup holding the list: a release on its frame is no pick.
    QPointer<QWidget> popup;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
            // Over the list itself the release may pick, as after dragging there.
            if (std::exchange(openingPress, false) && watched == popup) return true;
            Begin(watched != popup);
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Qt closes its list on F4 and Alt+Down but steps it on Alt+Up;
            // every toggle key closes it here, before the list sees the key.
            if (IsListToggleKey(k) && closeAccepting) {
                closeAccepting();
                return true;
            }
            // Tab leaves the list as it leaves the box: Qt's list would keep it and do nothing.
            const bool command = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !command && closeAndPass) {
                closeAndPass(k);
                return true;
            }
            const int key = k->key();
            Begin(key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select);
            break;
        }
        case QEvent::ShortcutOverride:
            // The list's own shortcut handling would close it on F4 and
            // Alt+Down; the key press that follows closes it here instead.
            if (IsListToggleKey(static_cast<QKeyEvent*>(e))) {
                e->accept();
                return true;
            }
            picking = false;
            openingPress = false;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Hide:
            picking = false;
            openingPress = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Begin(bool pick)
    {
        picking = pick;
        if (pick) QTimer::singleShot(0, this, [this] { picking = false; });
    }
};

// Reports its list opening and closing, and asks for its entries before it
// shows, paints, opens or takes input, so that entries added while it was
// hidden reach it in one pass. A list closed by a pick reports the picked
// entry before the close-up, as the close-up handlers read the choice.
class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown, onCloseUp, onNeedItems;
    std::function<void(int)> onPicked;
    // True while the box is laid out right to left: its list then hangs from its right edge.
    std::function<bool()> hangsFromRight;
    void showPopup() override
    {
        if (onDropDown) onDropDown();
        if (onNeedItems) onNeedItems();
        WatchPicks();
        FWatcher.picking = false;
        // A list dropped while a press is down (the box's own, or a press
        // elsewhere that opened it, as on a grid's cell) must outlive that
        // press's release.
        FWatcher.openingPress = FPressing || QGuiApplication::mouseButtons() != Qt::NoButton;
        QComboBox::showPopup();
        QWidget* list = view() ? view()->window() : nullptr;
        if (!list || list == window() || !hangsFromRight || !hangsFromRight()) return;
        const QPoint at = mapToGlobal(QPoint(0, 0));
        const int left = RightToLeftDropLeft({at.x(), at.y(), at.x() + width(), at.y() + height()}, list->width());
        list->move(left, list->y());
    }
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            if (onNeedItems) onNeedItems();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (onNeedItems) onNeedItems();
            // A second press soon after the first comes as a double click; it opens the list all the same.
            const QScopedValueRollback<bool> pressing(FPressing, true);
            return QComboBox::event(e);
        }
        default:
            break;
        }
        return QComboBox::event(e);
    }
    // A list-only box whose entry is wider than it ends the entry with an ellipsis.
    bool endEllipsis = false;
    void paintEvent(QPaintEvent* e) override
    {
        if (!endEllipsis || isEditable()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // The label is drawn a pixel in from each side of the field.
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // A closed list opens on every toggle key; Qt would step it on Alt+Up.
        if (IsListToggleKey(e)) {
            showPopup();
            e->accept();
            return;
        }
        QComboBox::keyPressEvent(e);
    }
    void hidePopup() override
    {
        // Closing a list that is not open is no close-up.
        QAbstractItemView* list = view();
        const bool wasOpen = list && list->isVisible();
        const QModelIndex current = list ? list->currentIndex() : QModelIndex();
        const bool picked = wasOpen && FWatcher.picking && current.isValid() &&
                            current.flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        FWatcher.picking = false;
        QComboBox::hidePopup();
        if (!wasOpen) return;
        if (picked && onPicked) onPicked(current.row());
        if (onCloseUp) onCloseUp();
    }

private:
    // The list's own handling filters the same widgets; a filter installed
    // later runs first, so the watcher sees the release before the list closes.
    void WatchPicks()
    {
        QAbstractItemView* list = view();
        if (!list || list == FWatchedView) return;
        FWatcher.closeAccepting = [this] { CloseAccepting(); };
        FWatcher.closeAndPass = [this](const QKeyEvent* k) { CloseAndPass(k); };
        FWatchedView = list;
        FWatcher.popup = list->parentWidget();
        if (FWatcher.popup) FWatcher.popup->installEventFilter(&FWatcher);
        list->installEventFilter(&FWatcher);
        list->viewport()->installEventFilter(&FWatcher);
    }

    // Only a chosen entry is taken: the list of an empty combo may point at
    // its first entry without anybody having chosen it.
    void CloseAccepting()
    {
        QAbstractItemView* list = view();
        const QModelIndex current = list ? list->currentIndex() : QModelIndex();
        const bool chosen = current.isValid() && list->selectionModel() &&
                            list->selectionModel()->isSelected(current) &&
                            current.flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        hidePopup();
        if (chosen) emit activated(current.row());
    }

    // The entry the list points at is taken, as on a closed list the arrows
    // have taken it already, and reported before the close-up as a pick is;
    // then the key goes where the focus is, the combo as a rule.
    void CloseAndPass(const QKeyEvent* k)
    {
        QAbstractItemView* list = view();
        const QModelIndex current = list ? list->currentIndex() : QModelIndex();
        const bool pointed = current.isValid() && current.flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const QPointer<ComboWidget> self(this);
        FWatcher.picking = pointed;
        hidePopup();
        if (self && pointed) emit activated(current.row());
        QWidget* target = QApplication::focusWidget();
        if (!target) return;
        QKeyEvent again(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(target, &again);
    }

    PickWatcher FWatcher;
    QPointer<QAbstractItemView> FWatchedView;
    bool FPressing = false;
};

// A combo's list drops below the box, as users of the program's home platform expect,
// instead of being laid over the box around the chosen entry.
class DropBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* ComboStyle()
{
    // Owned by the application, so it goes with it; made again for a new application.
    static QPointer<DropBelowStyle> style;
    if (!style) {
        style = new DropBelowStyle;
        style->setParent(qApp);
    }
    return style;
}

bool IsEditableStyle(TComboBoxStyle style)
{
    return style == TComboBoxStyle::csDropDown || style == TComboBoxStyle::csSimple;
}

} // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()), FLink(std::make_unique<QObject>())
{
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TComboBox::~TComboBox()
{
    FLink.reset();
    FItems->OnChange = nullptr;
}

QWidget* TComboBox::CreateWidget(QWidget* parentWidget)
{
    auto* combo = new ComboWidget(parentWidget);
    combo->setStyle(ComboStyle());
    combo->endEllipsis = FEndEllipsis;
    FCombo = combo;
    combo->onDropDown = [this] { RunGuarded(this, [&] { DropDown(); }); };
    combo->onCloseUp = [this] { RunGuarded(this, [&] { CloseUp(); }); };
    // The pick itself (OnClick, OnSelect) follows the close-up, as Qt reports it.
    combo->onPicked = [this](int index) { SetItemIndex(index); };
    combo->onNeedItems = [this] { SyncWidgetItems(); };
    combo->hangsFromRight = [this] { return UseRightToLeftAlignment(); };
    FWidgetItemsStale = true;
    QObject::connect(combo, &QComboBox::activated, FLink.get(),
                     [this](int index) { RunGuarded(this, [&] { UserSelect(index); }); });
    return combo;
}

void TComboBox::CreateWnd()
{
    TWinControl::CreateWnd();
    FillWidget();
    if (FListWidth > 0 && FCombo && FCombo->view()) FCombo->view()->setMinimumWidth(FListWidth);
}

// Puts the choice and the text into the widget without signals. The entries
// follow at once only while the widget is on screen: refilling a hidden
// widget on every added entry made filling a long list quadratic.
void TComboBox::FillWidget()
{
    if (!FCombo) return;
    const QSignalBlocker block(FCombo.data());
    const bool editable = IsEditableStyle(FStyle);
    if (FCombo->isEditable() != editable) {
        // Qt drops the old edit field later, and that edit counts as focused
        // whenever the combo is (the combo is its focus proxy): dropping it
        // would take the focus from the combo while it shows as a list.
        if (!editable && FCombo->lineEdit()) FCombo->lineEdit()->setFocusProxy(nullptr);
        FCombo->setEditable(editable);
        if (editable && FCombo->lineEdit()) {
            FCombo->setInsertPolicy(QComboBox::NoInsert);
            FCombo->lineEdit()->setValidator(new StorableTextValidator(FCombo->lineEdit()));
            AttachSubWidget(FCombo->lineEdit());
            // A new line edit reads as the box does.
            ControlsPrivate::ApplyWidgetDirection(*this, FCombo);
            QObject::connect(FCombo->lineEdit(), &QLineEdit::textEdited, FLink.get(),
                             [this](const QString& text) { RunGuarded(this, [&] { UserTyped(text); }); });
            // Enter or leaving the field keeps the text as typed: Qt would pick
            // the entry that matches it ignoring case and report that as a choice.
            QObject::disconnect(FCombo->lineEdit(), &QLineEdit::editingFinished, FCombo.data(), nullptr);
        }
    }
    if (FCombo->isVisible()) SyncWidgetItems();
    FCombo->setMaxVisibleItems(std::max(1, FDropDownCount));
    if (!FWidgetItemsStale) FCombo->setCurrentIndex(FItemIndex);
    if (editable && FCombo->lineEdit()) {
        const QSignalBlocker blockEdit(FCombo->lineEdit());
        FCombo->lineEdit()->setMaxLength(LineEditLength(FMaxLength));
        FCombo->lineEdit()->setText(TWinControl::GetText());
        FCombo->lineEdit()->setCursorPosition(0);
    }
}

void TComboBox::SyncWidgetItems()
{
    if (!FCombo || !FWidgetItemsStale) return;
    FWidgetItemsStale = false;
    const QSignalBlocker block(FCombo.data());
    QLineEdit* edit = FCombo->lineEdit();
    // Refilling resets the edit field; the user's text, caret and selection stay.
    const QString text = edit ? edit->text() : QString();
    const int caret = edit ? edit->cursorPosition() : 0;
    const int selStart = edit ? edit->selectionStart() : -1;
    const int selLength = edit ? int(edit->selectedText().size()) : 0;
    FCombo->clear();
    FCombo->addItems(FItems->ToQStringList());
    FCombo->setCurrentIndex(FItemIndex);
    if (edit) {
        const QSignalBlocker blockEdit(edit);
        edit->setText(text);
        if (selStart >= 0 && selLength > 0) edit->setSelection(selStart, selLength);
        else edit->setCursorPosition(caret);
    }
}

void TComboBox::ItemsChanged()
{
    if (FItemIndex >= FItems->Count()) {
        FItemIndex = -1;
        if (IsEditableStyle(FStyle)) TWinControl::SetTextValue(String());
    }
    FWidgetItemsStale = true;
    FillWidget();
}

void TComboBox::SetItems(const TStringList* items)
{
    FItems->Assign(const_cast<TStringList*>(items));
}

String TComboBox::GetText() const
{
    if (!IsEditableStyle(FStyle)) return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String();
    return TWinControl::GetText();
}

void TComboBox::SetTextValue(const String& value)
{
    if (!IsEditableStyle(FStyle)) {
        // A list-only combo can show only its entries.
        const int index = FItems->IndexOf(value);
        if (index >= 0) SetItemIndex(index);
        else if (value.isEmpty()) SetItemIndex(-1);
        return;
    }
    if (value == GetText()) return;
    FItemIndex = FItems->IndexOf(value);
    TWinControl::SetTextValue(value);
    FillWidget();
}

void TComboBox::SetItemIndex(int value)
{
    if (value < -1 || value >= FItems->Count()) value = -1;
    if (value == FItemIndex) return;
    FItemIndex = value;
    if (IsEditableStyle(FStyle)) TWinControl::SetTextValue(value >= 0 ? FItems->Strings(value) : String());
    FillWidget();
}

void TComboBox::SetStyle(TComboBoxStyle value)
{
    if (value == FStyle) return;
    const String text = GetText();
    FStyle = value;
    if (IsEditableStyle(value)) TWinControl::SetTextValue(text);
    FillWidget();
}

void TComboBox::SetSorted(bool value)
{
    if (value == FItems->Sorted()) return;
    const String chosen = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String();
    const bool hadChoice = FItemIndex >= 0;
    FItemIndex = -1;
    FItems->SetSorted(value);
    if (hadChoice) FItemIndex = FItems->IndexOf(chosen);
    FillWidget();
}

void TComboBox::SetDropDownCount(int value)
{
    FDropDownCount = value;
    if (FCombo) FCombo->setMaxVisibleItems(std::max(1, value));
}

void TComboBox::SetMaxLength(int value)
{
    FMaxLength = std::max(0, value);
    FillWidget();
}

bool TComboBox::DroppedDown() const { return FCombo && FCombo->view() && FCombo->view()->isVisible(); }

void TComboBox::SetDroppedDown(bool value)
{
    if (!value && FCombo) FCombo->hidePopup();
    else if (value) {
        HandleNeeded();
        if (FCombo) FCombo->showPopup();
    }
}

void TComboBox::Clear()
{
    FItemIndex = -1;
    TWinControl::SetTextValue(String());
    FItems->Clear();
    FillWidget();
}

void TComboBox::UserSelect(int index)
{
    if (index < 0 || index >= FItems->Count()) return;
    FItemIndex = index;
    TWinControl::SetTextValue(FItems->Strings(index));
    FillWidget();
    Click();
    Select();
}

void TComboBox::UserTyped(const String& text)
{
    FItemIndex = TypedItemIndex(text);
    TWinControl::SetTextValue(text);
    if (FCombo) {
        const QSignalBlocker block(FCombo.data());
        QLineEdit* edit = FCombo->lineEdit();
        // Choosing the entry rewrites the edit field; the text goes back with
        // the caret where the typing left it, so the next letter follows.
        const int caret = edit ? edit->cursorPosition() : 0;
        FCombo->setCurrentIndex(FItemIndex);
        if (edit && edit->text() != text) {
            const QSignalBlocker blockEdit(edit);
            edit->setText(text);
            edit->setCursorPosition(caret);
        }
    }
    Change();
}

void TComboBox::Change()
{
    if (OnChange) OnChange(this);
}

void TComboBox::Select()
{
    if (OnSelect) OnSelect(this);
    else Change();
}

void TComboBox::DropDown()
{
    if (OnDropDown) OnDropDown(this);
}

void TComboBox::CloseUp()
{
    if (OnCloseUp) OnCloseUp(this);
}

int TComboBox::TypedItemIndex(const String& text) const { return FItems->IndexOf(text); }

void TComboBox::SetEndEllipsis(bool value)
{
    if (value == FEndEllipsis) return;
    FEndEllipsis = value;
    if (auto* combo = dynamic_cast<ComboWidget*>(FCombo.data())) {
        combo->endEllipsis = value;
        combo->update();
    }
}

void TComboBox::SetItemHeight(int value)
{
    if (value > 0) FItemHeight = value;
}

void TComboBox::SetListWidth(int value)
{
    FListWidth = std::max(0, value);
    if (FCombo && FCombo->view()) FCombo->view()->setMinimumWidth(FListWidth);
}

int TComboBox::SelStart() const
{
    if (!FCombo || !FCombo->lineEdit()) return 0;
    const QLineEdit* edit = FCombo->lineEdit();
    return edit->hasSelectedText() ? int(edit->selectionStart()) : int(edit->cursorPosition());
}

void TComboBox::SetSelStart(int value)
{
    if (!FCombo || !FCombo->lineEdit()) return;
    FCombo->lineEdit()->setCursorPosition(std::clamp(value, 0, int(GetText().size())));
}

int TComboBox::SelLength() const
{
    if (!FCombo || !FCombo->lineEdit()) return 0;
    return int(FCombo->lineEdit()->selectedText().size());
}

void TComboBox::SetSelLength(int value)
{
    if (!FCombo || !FCombo->lineEdit()) return;
    const int start = SelStart();
    const int length = std::clamp(value, 0, int(GetText().size()) - start);
    if (length > 0) FCombo->lineEdit()->setSelection(start, length);
    else FCombo->lineEdit()->setCursorPosition(start);
}

void TComboBox::SelectAll()
{
    if (FCombo && FCombo->lineEdit()) FCombo->lineEdit()->selectAll();
}

int TComboBox::CharAtPoint(const TPoint& At) const
{
    if (!FCombo || !FCombo->lineEdit()) return -1;
    QLineEdit* edit = FCombo->lineEdit();
    const QPoint at = edit->mapFrom(FCombo.data(), QPoint(At.X, At.Y));
    if (!edit->rect().contains(at)) return -1;
    return edit->cursorPositionAt(at);
}

// ---- Combo box colours

void TComboBox::ApplyWidgetFont()
{
    TWinControl::ApplyWidgetFont();
    ApplyColors(this, ColorRole::Input);
}

void TComboBox::ApplyWidgetPalette()
{
    TWinControl::ApplyWidgetPalette();
    ApplyColors(this, ColorRole::Input);
}
