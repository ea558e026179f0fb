// Where a picture's ink stands and which way its text reads: the pictures of
// controls and cells under either direction, compared by what they show.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace InkSides {

// The colour most pixels of the picture have: the control's background.
inline QRgb Background(const QImage& img)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most) best = rgb, most = n;
    return best;
}

inline bool Ink(QRgb p, QRgb background)
{
    return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
               std::abs(qBlue(p) - qBlue(background)) >
           120;
}

// The columns holding ink, inside a margin that leaves the frame out.
inline std::vector<bool> InkColumns(const QImage& img, int margin)
{
    const QRgb bg = Background(img);
    std::vector<bool> ink(std::size_t(img.width()), false);
    for (int x = margin; x < img.width() - margin; ++x)
        for (int y = margin; y < img.height() - margin; ++y)
            if (Ink(img.pixel(x, y), bg)) ink[std::size_t(x)] = true;
    return ink;
}

// "left" or "right": the half of the picture where its ink stands out.
// Each column is weighed by how far its ink differs from the usual column's,
// so lines that cross the whole picture (a frame's edge, a cell's border, a
// button's face) weigh nothing and a glyph stands out whether it is darker
// or lighter than its ground.
inline std::string InkSide(const QImage& img, int margin)
{
    const QRgb bg = Background(img);
    std::vector<long> counts;
    for (int x = margin; x < img.width() - margin; ++x) {
        long n = 0;
        for (int y = margin; y < img.height() - margin; ++y)
            if (Ink(img.pixel(x, y), bg)) ++n;
        counts.push_back(n);
    }
    if (counts.empty()) return "none";
    std::vector<long> sorted = counts;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const long usual = sorted[sorted.size() / 2];
    long sum = 0, weight = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const long w = std::abs(counts[i] - usual);
        sum += long(i + std::size_t(margin)) * w;
        weight += w;
    }
    if (weight == 0) return "none";
    return sum / weight < img.width() / 2 ? "left" : "right";
}

// "W!" read left to right shows the narrow "!" after the wide "W"; read
// right to left the neutral "!" takes the paragraph's direction and stands
// before it. The answer is where the narrow run stands.
inline std::string ReadingOf(const QImage& img, int margin)
{
    const std::vector<bool> ink = InkColumns(img, margin);
    std::vector<int> runs;
    for (std::size_t x = 0; x < ink.size(); ++x) {
        if (!ink[x]) continue;
        if (x == 0 || !ink[x - 1]) runs.push_back(0);
        ++runs.back();
    }
    if (runs.size() < 2) return "unread";
    return runs.front() < runs.back() ? "right to left" : "left to right";
}

} // namespace InkSides
