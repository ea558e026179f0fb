// A grid cell's text.
//
// A table holds millions of texts. As a QString each is a heap block of its
// own (a header, a share count and the characters, rounded up by the heap):
// two thirds of a short cell's memory, and still more than the holder's own
// share for a text of some hundred characters. A text up to the largest slab
// block instead lies in a block of its own from the cell slabs, characters
// only, and the QString kept here merely points at it. A longer text is an
// ordinary shared QString, its header small beside its characters.
//
// Ref() is the stored QString itself, valid until the cell changes; a copy
// of it lives no longer (it points into the cell's block). Read it through
// its const members or a QStringView, never utf16(): that one makes the
// stored string a heap copy in place, and the block is lost. Owned() and
// Take() give a text of its own, as long-lived as any. Whatever comes in is
// made the cell's own: a short text is copied, a longer one shared when it
// owns its characters and copied when it only points at someone else's.
#pragma once

#include "platform/GridCellSlabs.h"

#include <QString>

#include <cstring>
#include <utility>

class TGridCellText {
public:
    // The longest text kept in a slab block: the largest block a slab hands
    // out.
    static constexpr qsizetype ShortChars = qsizetype(GridCellSlabs::MaxBlockBytes / sizeof(QChar));

    TGridCellText() noexcept = default;
    TGridCellText(const TGridCellText& other) { Set(other.FText); }
    TGridCellText(TGridCellText&& other) noexcept { FText.swap(other.FText); }
    TGridCellText& operator=(const TGridCellText& other)
    {
        if (this != &other) Assign(other.FText);
        return *this;
    }
    TGridCellText& operator=(TGridCellText&& other) noexcept
    {
        if (this != &other) {
            Free();
            FText.swap(other.FText);
        }
        return *this;
    }
    ~TGridCellText() { Free(); }

    // The value may be this cell's own text.
    void Assign(const QString& value)
    {
        TGridCellText fresh;
        fresh.Set(value);
        swap(fresh);
    }

    const QString& Ref() const noexcept { return FText; }
    bool IsEmpty() const noexcept { return FText.isEmpty(); }
    QString Owned() const { return InBlock() ? QString(FText.constData(), FText.size()) : FText; }
    // The text moved out; the cell keeps an empty one.
    QString Take()
    {
        QString out = Owned();
        Free();
        return out;
    }

    void swap(TGridCellText& other) noexcept { FText.swap(other.FText); }

private:
    // A text whose QString owns nothing: the characters are this cell's
    // block. (A QString that has made itself a heap copy since, as utf16()
    // does to a text it does not own, is an ordinary one again.)
    bool InBlock() const noexcept
    {
        return !FText.data_ptr().isMutable() && FText.size() > 0 && FText.size() <= ShortChars;
    }

    // Only on an empty cell.
    void Set(const QString& value)
    {
        const qsizetype n = value.size();
        if (n == 0) return;
        if (n > ShortChars) {
            // One that only points at characters (a literal, a view made a
            // string) would outlive them here; one with room beyond its
            // characters (a reused buffer, a grown text) would keep the room
            // for as long as the cell holds it.
            const bool own = value.data_ptr().isMutable() && value.capacity() == n;
            FText = own ? value : QString(value.constData(), n);
            return;
        }
        const std::size_t bytes = std::size_t(n) * sizeof(QChar);
        void* block = GridCellSlabs::Allocate(bytes);
        std::memcpy(block, value.constData(), bytes);
        FText = QString::fromRawData(static_cast<const QChar*>(block), n);
    }

    void Free() noexcept
    {
        if (InBlock())
            GridCellSlabs::Release(const_cast<QChar*>(FText.constData()), std::size_t(FText.size()) * sizeof(QChar));
        FText = QString();
    }

    QString FText;
};
