// Image lists: pictures of one size kept together and drawn by index.

#include "platform/ImgList.h"

#include <QPainter>
#include <algorithm>

namespace {

// Keeps the red, green and blue bytes of a QRgb and drops alpha, so a colour key matches a pixel
// whatever its transparency.
constexpr QRgb RgbOnly = 0x00FFFFFF;

// Non-premultiplied 32-bit ARGB, so the scan-line loops below can read and write each pixel as one
// QRgb.
QImage Straight(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The washed-out grey a disabled image shows: dark parts become mid grey,
// light parts stay light, and the shape keeps its transparency.
QImage Greyed(const QImage& image)
{
    // Works on a copy so the stored cell stays as it is; the cells reach here as ARGB32 from
    // AddCells, which is why each scan line can be taken as an array of QRgb.
    QImage grey = image.copy();
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            const int luminance = (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100;
            // Luminance weights red, green and blue 30, 59 and 11 percent, and the level maps
            // 0..255 onto 128..255: black becomes 128, white 255.
            const int level = 128 + luminance / 2;
            line[x] = qRgba(level, level, level, qAlpha(p));
        }
    }
    return grey;
}

} // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::Changed()
{
    if (OnChange) OnChange(this);
}

void TCustomImageList::SetWidth(int width) { SetSize(width, FHeight); }

void TCustomImageList::SetHeight(int height) { SetSize(FWidth, height); }

// Both sides are held at 1 or more so AddCells never divides by zero; an unchanged size returns
// without OnChange, while a real change drops every image, since cells of the old size no longer
// fit.
void TCustomImageList::SetSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == FWidth && height == FHeight) return;
    FWidth = width;
    FHeight = height;
    FImages.clear();
    Changed();
}

int TCustomImageList::AddCells(const QImage& picture)
{
    const int first = Count();
    // One cell per whole cell width of the picture, at least one: a 48-wide strip with FWidth 16
    // gives 3 cells, a 40-wide one gives 2 and drops the last 8 columns, and a 10-wide one gives 1
    // cell, padded with transparency.
    const int cells = std::max(1, picture.width() / FWidth);
    for (int i = 0; i < cells; ++i) {
        QImage cell(FWidth, FHeight, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        QPainter p(&cell);
        // Source mode copies the picture's alpha into the cell as it is, instead of blending it
        // over the transparent fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture, i * FWidth, 0, FWidth, FHeight);
        p.end();
        FImages.push_back(cell);
    }
    Changed();
    // The index of the first cell added; a strip adds its cells in order from there.
    return first;
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask)
{
    if (!image || image->Empty()) return -1;
    QImage picture = Straight(image->Image());
    if (mask && !mask->Empty()) {
        const QImage& bits = mask->Image();
        const int w = std::min(picture.width(), bits.width());
        const int h = std::min(picture.height(), bits.height());
        // Only the area where picture and mask overlap is touched; a light mask pixel (grey 128 or
        // more) makes the picture's pixel fully transparent.
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < w; ++x)
                if (qGray(bits.pixel(x, y)) >= 128) line[x] = 0;
        }
    }
    return AddCells(picture);
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor)
{
    if (!image || image->Empty()) return -1;
    QImage picture = Straight(image->Image());
    // With clDefault the bottom-left pixel gives the key; every pixel of the same RGB, whatever
    // its alpha, becomes transparent.
    const QRgb key = maskColor == clDefault ? picture.pixel(0, picture.height() - 1) & RgbOnly
                                            : ToQColor(maskColor).rgb() & RgbOnly;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] & RgbOnly) == key) line[x] = 0;
    }
    return AddCells(picture);
}

void TCustomImageList::Clear()
{
    if (FImages.empty()) return;
    FImages.clear();
    Changed();
}

void TCustomImageList::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    FImages.erase(FImages.begin() + index);
    Changed();
}

QImage TCustomImageList::Image(int index) const
{
    if (index < 0 || index >= Count()) return QImage();
    return FImages[std::size_t(index)];
}

bool TCustomImageList::GetBitmap(int index, TBitmap* image) const
{
    if (!image || index < 0 || index >= Count()) return false;
    image->SetImage(FImages[std::size_t(index)]);
    return true;
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const
{
    if (index < 0 || index >= Count()) return;
    QPainter* p = canvas.Painter();
    if (!p) return;
    const QImage& image = FImages[std::size_t(index)];
    // Placed mirrored on a mirrored canvas, shown the right way round.
    const TRect at = canvas.DeviceRect(Bounds(x, y, image.width(), image.height()));
    // The composition mode is set here and put back by restore, so the canvas's own painting is
    // not changed.
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A disabled image is greyed at each draw; the stored cell keeps its colours.
    p->drawImage(QPoint(at.Left, at.Top), enabled ? image : Greyed(image));
    p->restore();
}
