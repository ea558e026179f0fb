// Bitmap resources, icons and the picture that holds any graphic.

#include "platform/Pictures.h"

#include <QPainter>
#include <map>
#include <mutex>

// ---- Bitmap resources --------------------------------------------------------

namespace {

// Maps each lower-cased resource name to a function that builds the image, so names match
// regardless of case; the mutex guards the map against registration and lookup from different
// threads.
struct ResourceTable {
    std::mutex lock;
    std::map<String, std::function<QImage()>> makers;   // by lower-case name
};

// Made on first use, so controls may register from static initialisers.
ResourceTable& Resources()
{
    static ResourceTable table;
    return table;
}

} // namespace

// A later registration under the same name, in any letter case, replaces the earlier one. An empty
// function removes the name instead, after which BitmapResource returns a null image for it.
void RegisterBitmapResource(const String& name, std::function<QImage()> make)
{
    ResourceTable& table = Resources();
    const std::lock_guard<std::mutex> guard(table.lock);
    if (make)
        table.makers[LowerCase(name)] = std::move(make);
    else
        table.makers.erase(LowerCase(name));
}

QImage BitmapResource(const String& name)
{
    // The maker is copied out and called only after the lock is released, so a maker that itself
    // looks up or registers a resource does not deadlock on the non-recursive mutex. An unknown
    // name returns a null QImage without calling anything.
    std::function<QImage()> make;
    {
        ResourceTable& table = Resources();
        const std::lock_guard<std::mutex> guard(table.lock);
        const auto it = table.makers.find(LowerCase(name));
        if (it == table.makers.end()) return QImage();
        make = it->second;
    }
    return make();
}

// ---- Icon --------------------------------------------------------------------

TIcon::TIcon() { FTransparent = true; }

// TPicture hooks OnChange to forward changes, so every image change on an icon held by a picture
// reaches the picture's own listeners.
void TIcon::Changed()
{
    if (OnChange) OnChange(this);
}

void TIcon::Draw(TCanvas& canvas, const TRect& dest)
{
    // Nothing is drawn for a null image, an empty target rectangle or a canvas without a painter.
    if (FImage.isNull() || dest.IsEmpty()) return;
    QPainter* p = canvas.Painter();
    if (!p) return;
    // save and restore keep the composition mode and smoothing hint from leaking into later
    // drawing on the same canvas. Smoothing is turned on only when the icon is scaled, e.g. a
    // 32x32 image drawn into a 16x16 rectangle.
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::SmoothPixmapTransform, dest.Width() != Width() || dest.Height() != Height());
    p->drawImage(canvas.DeviceRect(dest).ToQRect(), FImage);
    p->restore();
}

// Succeeds only when the file loads and is reported as an icon. Any other image kind fails even
// though it decoded, and the icon is then cleared. Either way SetImage fires Changed, and error is
// emptied on success.
bool TIcon::LoadFromFile(const String& path, String* error)
{
    QImage image;
    TImageKind kind = TImageKind::ikUnknown;
    String why;
    bool ok = LoadImageFile(path, image, &why, &kind);
    if (ok && kind != TImageKind::ikIco) {
        ok = false;
        why = QStringLiteral("%1: not an icon file").arg(path);
    }
    SetImage(ok ? image : QImage());
    if (error) *error = ok ? String() : why;
    return ok;
}

void TIcon::SetImage(const QImage& image)
{
    // Non-null images are stored as ARGB32 so later drawing sees one pixel format. Changed fires
    // even when the image is unchanged.
    FImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    Changed();
}

void TIcon::Assign(TPersistent* source)
{
    // A null source clears the icon, and assigning an icon to itself does nothing. A bitmap lends
    // its image. Any other source goes to the base class.
    if (!source) {
        SetImage(QImage());
    } else if (auto* icon = dynamic_cast<TIcon*>(source)) {
        if (icon != this) SetImage(icon->FImage);
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        SetImage(bitmap->Image());
    } else {
        TGraphic::Assign(source);
    }
}

// ---- Picture -----------------------------------------------------------------

namespace {

// A copy of any graphic: bitmaps and icons keep their class; anything else is
// drawn into a bitmap of its size with a transparent background.
std::unique_ptr<TGraphic> CopyGraphic(TGraphic* source)
{
    // Icons and bitmaps are copied through Assign into a new object of the same class. Every other
    // graphic is rendered into a fresh bitmap instead.
    if (auto* icon = dynamic_cast<TIcon*>(source)) {
        auto copy = std::make_unique<TIcon>();
        copy->Assign(icon);
        return copy;
    }
    auto copy = std::make_unique<TBitmap>();
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        copy->Assign(bitmap);
        return copy;
    }
    // A source that is empty or has no positive size yields an empty bitmap.
    if (source->Empty() || source->Width() <= 0 || source->Height() <= 0) return copy;
    // A transparent premultiplied background keeps the pixels the source does not paint
    // transparent in the copy.
    QImage clear(source->Width(), source->Height(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    copy->SetImage(clear);
    source->Draw(*copy->Canvas(), TRect{0, 0, source->Width(), source->Height()});
    copy->Canvas()->FreeHandle();
    copy->SetTransparent(source->Transparent());
    return copy;
}

} // namespace

TPicture::TPicture() = default;

TPicture::~TPicture()
{
    // Detaching first means nothing the graphic does while being destroyed with the picture calls
    // back into it.
    if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Changed()
{
    if (OnChange) OnChange(this);
}

void TPicture::Replace(std::unique_ptr<TGraphic> graphic)
{
    // The old graphic is detached before unique_ptr destroys it. The new one forwards its changes
    // to this picture, and Changed fires once for the swap, even when both are null.
    if (FGraphic) FGraphic->OnChange = nullptr;
    FGraphic = std::move(graphic);
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(TGraphic* graphic)
{
    // Passing the picture's own graphic is a no-op. Any other graphic is copied, so the caller
    // keeps ownership of its object. Null empties the picture.
    if (graphic == FGraphic.get() && graphic) return;
    Replace(graphic ? CopyGraphic(graphic) : nullptr);
}

TBitmap* TPicture::Bitmap()
{
    // When the picture holds anything else, such as an icon, that graphic is discarded and
    // replaced by an empty bitmap, so calling Bitmap on an icon picture loses the icon. Icon
    // behaves the same way the other way round.
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
    Replace(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon()
{
    if (auto* icon = dynamic_cast<TIcon*>(FGraphic.get())) return icon;
    Replace(std::make_unique<TIcon>());
    return static_cast<TIcon*>(FGraphic.get());
}

// An empty picture reports zero width and height.
int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }

int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

bool TPicture::LoadFromFile(const String& path)
{
    QImage image;
    TImageKind kind = TImageKind::ikUnknown;
    // FLastError is cleared first so it describes only this load. LoadImageFile fills it on
    // failure, and the picture is then left empty.
    FLastError.clear();
    if (!LoadImageFile(path, image, &FLastError, &kind)) {
        Replace(nullptr);
        return false;
    }
    std::unique_ptr<TGraphic> graphic;
    // Icon files become a TIcon and every other kind a TBitmap. SetImage's own Changed fires
    // before Replace hooks the graphic, so listeners hear only Replace's single notification.
    if (kind == TImageKind::ikIco) {
        auto icon = std::make_unique<TIcon>();
        icon->SetImage(image);
        graphic = std::move(icon);
    } else {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetImage(image);
        graphic = std::move(bitmap);
    }
    Replace(std::move(graphic));
    return true;
}

void TPicture::Assign(TPersistent* source)
{
    // Null clears the picture, and assigning a picture to itself does nothing. Another picture's
    // graphic is copied through SetGraphic, as is any graphic passed directly. Other sources go to
    // TPersistent.
    if (!source) {
        SetGraphic(nullptr);
    } else if (auto* picture = dynamic_cast<TPicture*>(source)) {
        if (picture != this) SetGraphic(picture->Graphic());
    } else if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(source);
    }
}
