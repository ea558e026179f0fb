/*
 * Holds pictures as their raw bytes and decodes one frame of them at a time into a QImage for
 * drawing. Every successful load, whether from a file, stream, resource, location or Assign, goes
 * through TakeData, then DecodePicture, then Changed, which fires OnChange. For GIF data the frame
 * structure is walked once and cached until new bytes arrive. Step advances frames by animation
 * ticks against the frames' delays. The cache and the collection own their pictures through
 * unique_ptr, and their Animate steps each one. The container owns a collection and finds pictures
 * by item name, ignoring case.
 */
#include "grid/support/ZvPictureContainer.h"

#include "platform/Files.h"
#include "platform/Pictures.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

// ---- THTMLPicture ----------------------------------------------------------------

THTMLPicture::THTMLPicture() = default;

THTMLPicture::~THTMLPicture() = default;

int THTMLPicture::Width() const { return FImage.isNull() ? 0 : FImage.width(); }

int THTMLPicture::Height() const { return FImage.isNull() ? 0 : FImage.height(); }

int THTMLPicture::GetMaxWidth() const
{
    if (FImage.isNull()) return 0;
    // FAnimMaxX is set only for a GIF with frames (its logical screen); other data falls back to
    // the decoded image size.
    return FAnimMaxX != 0 ? FAnimMaxX : Width();
}

int THTMLPicture::GetMaxHeight() const
{
    if (FImage.isNull()) return 0;
    return FAnimMaxY != 0 ? FAnimMaxY : Height();
}

void THTMLPicture::Draw(TCanvas& canvas, const TRect& dest)
{
    if (FIsEmpty || FImage.isNull()) return;
    QPainter* painter = canvas.Painter();
    if (!painter) return;
    // Placed mirrored on a mirrored canvas, shown the right way round.
    const TRect box = FStretched ? dest : Bounds(dest.Left, dest.Top, FImage.width(), FImage.height());
    painter->drawImage(canvas.DeviceRect(box).ToQRect(), FImage);
}

void THTMLPicture::Changed()
{
    if (OnChange) OnChange(this);
}

const TGifInfo& THTMLPicture::Gif()
{
    if (!FGifWalked) {
        // The walk runs once per data; TakeData clears FGifWalked so that new bytes are walked
        // again.
        WalkGif(FDatastream, FGif);
        FGifWalked = true;
    }
    return FGif;
}

void THTMLPicture::TakeData(const QByteArray& bytes)
{
    // FIsEmpty is cleared before decoding, so a caller that lets a decode exception through leaves
    // a non-empty picture with a null image, which Draw still skips.
    FDatastream = bytes;
    FGifWalked = false;
    FIsEmpty = false;
}

void THTMLPicture::DecodePicture()
{
    // The image, frame geometry and screen size are reset first, so a throw below leaves nothing
    // from the previous frame behind.
    FImage = QImage();
    FFrameXPos = FFrameYPos = FFrameXSize = FFrameYSize = 0;
    FAnimMaxX = FAnimMaxY = 0;
    if (FDatastream.isEmpty()) throw Exception(QStringLiteral("Empty image stream created"));
    String error;
    if (IsGIF()) {
        const TGifInfo& gif = Gif();
        if (!gif.Frames.empty()) {
            FAnimMaxX = gif.ScreenWidth;
            FAnimMaxY = gif.ScreenHeight;
            // FFrame is 1-based and clamped to the frames present: with 4 frames, FFrame 0 gives
            // index 0 and FFrame 9 gives index 3.
            const int index = std::clamp(FFrame, 1, int(gif.Frames.size())) - 1;
            const TGifFrame& frame = gif.Frames[size_t(index)];
            FFrameXPos = frame.Left;
            FFrameYPos = frame.Top;
            FFrameXSize = frame.Width;
            FFrameYSize = frame.Height;
            if (!DecodeGifFrame(FDatastream, gif, index, FImage, &error))
                throw Exception(QStringLiteral("Could not load image. Invalid format"));
            return;
        }
        // The data has a GIF signature but the walk found no frames.
        throw Exception(QStringLiteral("Could not load image. Invalid format"));
    }
    // Non-GIF data is decoded with no format name given; ikUnknown means no decoder recognised it.
    if (DecodeImage(FDatastream, String(), FImage, &error) == TImageKind::ikUnknown)
        throw Exception(QStringLiteral("Could not load image. Invalid format"));
}

void THTMLPicture::LoadFromFile(const String& name)
{
    try {
        // Only regular files of bounded size: a FIFO or device would block the paint.
        QByteArray bytes;
        if (!ReadFileBytes(name, bytes, MaxHTMLPictureFileBytes)) throw Exception(QStringLiteral("Cannot open file ") + name);
        TakeData(bytes);
        DecodePicture();
        Changed();
    } catch (const Exception&) {
        // Every failure is swallowed here: the picture is marked empty, its image is dropped, and
        // OnChange does not fire.
        FIsEmpty = true;
        FImage = QImage();
    }
}

void THTMLPicture::LoadFromStream(const QByteArray& bytes)
{
    // An empty array changes nothing; the previous data and image stay.
    if (bytes.isEmpty()) return;
    TakeData(bytes);
    DecodePicture();
    Changed();
}

void THTMLPicture::LoadFromResourceName(const String& name)
{
    const QImage image = BitmapResource(name);
    if (image.isNull()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The resource is re-encoded as PNG so it takes the same byte path as files, and SaveToStream
    // returns those PNG bytes.
    image.save(&buffer, "PNG");
    LoadFromStream(bytes);
}

void THTMLPicture::LoadFromResourceID(int id)
{
    const String name = QString::number(id);
    // Checked here because LoadFromResourceName returns silently on a missing name.
    if (BitmapResource(name).isNull()) throw Exception(QStringLiteral("Resource %1 not found").arg(id));
    LoadFromResourceName(name);
}

void THTMLPicture::LoadFromURL(const String& url)
{
    const String upper = url.toUpper();
    if (upper.startsWith(QLatin1String("RES://"))) {
        FID = url;
        if (url.size() > 6) LoadFromResourceName(url.mid(6));
    } else if (upper.startsWith(QLatin1String("FILE://"))) {
        FID = url;
        if (url.size() > 7) LoadFromFile(url.mid(7));
    } else if (!FAsynch) {
        FURL = url;
        FID = url;
    } else if (!FThreadBusy) {
        // The download never transfers anything; the picture only remembers it asked.
        FURL = url;
        // While the busy flag is set, further asynchronous locations are ignored.
        FThreadBusy = true;
    }
}

void THTMLPicture::Assign(TPersistent* source)
{
    // The frame counters are reset so the animation restarts from frame 1 with fresh timing.
    FIsEmpty = true;
    FFrameCount = -1;
    FNextCount = -1;
    FTimerCount = -1;
    SetFrame(1);
    auto* other = dynamic_cast<THTMLPicture*>(source);
    // Nothing, or a picture holding no data, leaves this one empty: there is nothing to decode.
    if (!source || (other && other->FDatastream.isEmpty())) {
        FDatastream.clear();
        FGifWalked = false;
        FImage = QImage();
        return;
    }
    // A source of another type copies nothing; the empty mark and the counter resets above still
    // apply.
    if (!other) return;
    TakeData(other->FDatastream);
    DecodePicture();
    Changed();
}

int THTMLPicture::CountFrames()
{
    if (!IsGIF()) return -1;
    // The count is cached after the first call; only Assign resets it to -1.
    if (FFrameCount < 0) FFrameCount = int(Gif().Frames.size());
    return FFrameCount;
}

int THTMLPicture::GetFrameTime(int i)
{
    if (!IsGIF()) return -1;
    const TGifInfo& gif = Gif();
    if (i < 1 || i > int(gif.Frames.size())) return -1;
    // A frame without a control block waits no time.
    return std::max(gif.Frames[size_t(i - 1)].Delay, 0);
}

void THTMLPicture::SetFrame(int value)
{
    FFrame = value;
    if (FDatastream.isEmpty()) return;
    try {
        // A failed decode leaves a null image, but OnFrameChange still fires.
        DecodePicture();
    } catch (const Exception&) {
        FImage = QImage();
    }
    if (OnFrameChange) OnFrameChange(this);
}

void THTMLPicture::FrameNext()
{
    const int count = CountFrames();
    // Wraps from the last frame to 1; for non-GIF data the count is -1, so the frame is always 1.
    SetFrame(FFrame >= count ? 1 : FFrame + 1);
}

void THTMLPicture::FramePrev()
{
    const int count = CountFrames();
    // From frame 1 it wraps to the last frame; std::max keeps non-GIF data at frame 1.
    SetFrame(FFrame <= 1 ? std::max(count, 1) : FFrame - 1);
}

bool THTMLPicture::Step()
{
    bool changed = false;
    // Fewer than two frames (non-GIF data gives -1) or an empty picture never animates.
    if (CountFrames() < 2 || FIsEmpty) return false;
    if (FNextCount == -1) FNextCount = GetFrameTime(FFrame);
    // FTimerCount counts ticks of a tenth of a second and FNextCount is a running total in
    // hundredths. With delays 10 and 20: ticks -1 and 0 fail, tick 1 (10>=10) moves to frame 2 and
    // sets the total to 30, and tick 3 (30>=30) returns to frame 1.
    if (FTimerCount * 10 >= FNextCount) {
        FrameNext();
        FNextCount += GetFrameTime(FFrame);
        changed = true;
    }
    ++FTimerCount;
    return changed;
}

// ---- THTMLPictureCache ----------------------------------------------------------------

THTMLPictureCache::~THTMLPictureCache() = default;

THTMLPicture* THTMLPictureCache::AddPicture()
{
    // The cache owns the picture; the returned pointer stays valid until SetPicture replaces it,
    // ClearPictures runs or the cache is destroyed.
    FItems.push_back(std::make_unique<THTMLPicture>());
    return FItems.back().get();
}

THTMLPicture* THTMLPictureCache::FindPicture(const String& id) const
{
    for (const auto& picture : FItems)
        if (picture->ID() == id) return picture.get();
    return nullptr;
}

THTMLPicture* THTMLPictureCache::GetPicture(int i) const
{
    return i >= 0 && i < Count() ? FItems[size_t(i)].get() : nullptr;
}

void THTMLPictureCache::SetPicture(int i, THTMLPicture* picture)
{
    if (i < 0 || i >= Count()) return;
    // The old picture is freed and the new one is taken over; for an out-of-range index the caller
    // keeps ownership.
    FItems[size_t(i)].reset(picture);
}

void THTMLPictureCache::ClearPictures() { FItems.clear(); }

bool THTMLPictureCache::Animate()
{
    bool changed = false;
    // Step is written before the ||, so every picture advances even after an earlier one reported
    // a change.
    for (const auto& picture : FItems) changed = picture->Step() || changed;
    return changed;
}

// ---- Picture items, collection and container ------------------------------------------

TPictureItem::TPictureItem(TPictureCollection* collection)
    : FPicture(std::make_unique<THTMLPicture>()), FCollection(collection)
{
}

TPictureItem::~TPictureItem() = default;

// Only the data is copied; the caller keeps value.
void TPictureItem::SetPicture(THTMLPicture* value) { FPicture->Assign(value); }

void TPictureItem::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TPictureItem*>(source);
    if (!other) return TPersistent::Assign(source);
    FName = other->FName;
    FTag = other->FTag;
    // FCollection is not copied, so the item stays in its own collection.
    FPicture->Assign(other->FPicture.get());
}

TPictureCollection::~TPictureCollection() = default;

TPictureItem* TPictureCollection::Add() { return Insert(Count()); }

TPictureItem* TPictureCollection::Insert(int index)
{
    // Insert(-5) puts the item first, and Insert(99) on 3 items appends it.
    index = std::clamp(index, 0, Count());
    auto item = std::make_unique<TPictureItem>(this);
    TPictureItem* raw = item.get();
    FItems.insert(FItems.begin() + index, std::move(item));
    return raw;
}

TPictureItem* TPictureCollection::Items(int index) const
{
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

void TPictureCollection::SetItems(int index, TPictureItem* value)
{
    // Copies into the existing item rather than taking value over; out-of-range indexes are
    // ignored.
    if (TPictureItem* item = Items(index)) item->Assign(value);
}

void TPictureCollection::Delete(int index)
{
    if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

void TPictureCollection::Clear() { FItems.clear(); }

bool TPictureCollection::Animate()
{
    bool changed = false;
    // As in the cache, Step runs for every item whatever changed before it.
    for (const auto& item : FItems) changed = item->Picture()->Step() || changed;
    return changed;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TPictureCollection>(this))
{
}

TPictureContainer::~TPictureContainer() = default;

void TPictureContainer::SetItems(TPictureCollection* value)
{
    if (value == FItems.get()) return;
    // Frees the previous collection; a null value leaves no items, which FindPicture handles.
    FItems.reset(value);
    // Only the collection's owner is re-pointed; its items keep their FCollection.
    if (FItems) FItems->FOwner = this;
}

THTMLPicture* TPictureContainer::FindPicture(const String& name) const
{
    if (!FItems) return nullptr;
    for (const auto& item : FItems->FItems)
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0) return item->Picture();
    return nullptr;
}
