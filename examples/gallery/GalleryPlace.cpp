#include "examples/gallery/GalleryPlace.h"

#include "platform/Forms.h"

#include <algorithm>

TRect Gallery_Place(const TRect& wanted, const TRect& screen)
{
    // Along one axis: the size fits between the frame's parts, then the
    // start moves in so that the far edge and its frame stay on the screen.
    auto fit = [](int start, int size, int low, int high, int before, int after) {
        size = std::max(1, std::min(size, high - low - before - after));
        start = std::clamp(start, low + before, std::max(low + before, high - after - size));
        return std::pair{start, size};
    };
    const auto [left, width] = fit(wanted.Left, wanted.Width(), screen.Left, screen.Right, Gallery_Frame_Side,
                                   Gallery_Frame_Side);
    const auto [top, height] = fit(wanted.Top, wanted.Height(), screen.Top, screen.Bottom, Gallery_Frame_Title,
                                   Gallery_Frame_Side);
    return TRect{left, top, left + width, top + height};
}

void Gallery_Show(TForm* form)
{
    const TRect place = Gallery_Place(form->BoundsRect(), TRect{0, 0, Screen->Width(), Screen->Height()});
    form->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    form->Show();
}
