// Pictures of mini-HTML text: GIF frames found by walking the blocks, frame
// selection and stepping, the cache and the container, and files that must
// not be read.

#include "grid/support/ZvGifWalk.h"
#include "grid/support/ZvPictureContainer.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// A GIF written by hand: four colours, each frame one colour, each pixel
// coded as clear code plus root code so no dictionary is needed.
struct TGifFrameSpec {
    // Positions and sizes are in pixels within the logical screen, colour is an index from 0 to 3
    // into the global table, and delay goes unchanged into the control block's delay word.
    int left, top, width, height, colour, delay;
};

// Writes the low 16 bits of v low byte first, the order of every 16-bit GIF field: 300 becomes
// 0x2C then 0x01.
void PutWord(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Builds one frame's LZW image data for pixels pixels of a single colour. With a minimum code size
// of 2, codes 0 to 3 are colours, 4 clears and 5 ends, and codes start 3 bits wide. Sending a
// clear before every pixel keeps the decoder's table from growing, so every code stays 3 bits.
QByteArray FrameData(int pixels, int colour)
{
    QByteArray bits;
    quint32 buffer = 0;
    int count = 0;
    auto put = [&](int code) {
        // Codes are packed least significant bit first: put(4) then put(1) leaves buffer at 4 | 1
        // << 3 = 12 with count 6, and no byte goes out until count reaches 8.
        buffer |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            bits.append(char(buffer & 0xFF));
            buffer >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < pixels; ++i) {
        put(4);   // clear
        put(colour);
    }
    put(5);   // end
    // Flushes the last partial byte: 2 pixels give 5 codes, 15 bits, so two bytes.
    if (count > 0) bits.append(char(buffer & 0xFF));
    QByteArray out;
    out.append(char(2));   // minimum code size
    // The packed bits go out as sub-blocks of at most 255 bytes, each led by its length, and a
    // zero-length block ends the data.
    for (qsizetype at = 0; at < bits.size(); at += 255) {
        const QByteArray block = bits.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

// Assembles a whole GIF89a file: header, logical screen descriptor with a global table, an
// optional comment, then for each frame a graphic control extension and an image descriptor with
// its data, ending with the trailer byte 0x3B. Nothing checks that a frame fits inside the screen.
QByteArray MakeGif(int width, int height, const std::vector<TGifFrameSpec>& frames, bool decoyComment = true)
{
    QByteArray out("GIF89a");
    PutWord(out, width);
    PutWord(out, height);
    out.append(char(0x81));   // global table of 4 colours
    // Background colour index and pixel aspect ratio, both zero.
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray::fromHex("000000ff000000ff000000ff"));   // black, red, green, blue
    if (decoyComment) {
        // A comment whose bytes look like a control block and an image descriptor.
        const QByteArray decoy = QByteArray::fromHex("21f904000a00002c0000000001000100");
        // 21 FE opens a comment extension whose single sub-block holds the decoy, so only a walker
        // that skips sub-blocks by their lengths finds exactly the real frames.
        out.append(QByteArray::fromHex("21fe"));
        out.append(char(decoy.size()));
        out.append(decoy);
        out.append(char(0));
    }
    for (const TGifFrameSpec& f : frames) {
        // A graphic control extension with a 4-byte body: packed flags 0, the delay word,
        // transparent index 0, then the block terminator.
        out.append(QByteArray::fromHex("21f904"));
        out.append(char(0));
        PutWord(out, f.delay);
        out.append(char(0));
        out.append(char(0));
        // An image descriptor whose trailing packed byte is 0, so the frame uses the global table
        // and is not interlaced.
        out.append(char(0x2C));
        PutWord(out, f.left);
        PutWord(out, f.top);
        PutWord(out, f.width);
        PutWord(out, f.height);
        out.append(char(0));
        out.append(FrameData(f.width * f.height, f.colour));
    }
    out.append(char(0x3B));
    return out;
}

// Frame 1 fills the 6x4 screen in red, frame 2 is 3x2 green at (2,1), frame 3 is 4x1 blue at
// (1,3), with delays of 10, 20 and 30.
const std::vector<TGifFrameSpec> ThreeFrames = {{0, 0, 6, 4, 1, 10}, {2, 1, 3, 2, 2, 20}, {1, 3, 4, 1, 3, 30}};

TEST(GifWalk, FramesComeFromTheBlockStructure)
{
    const QByteArray gif = MakeGif(6, 4, ThreeFrames);
    TGifInfo info;
    ASSERT_TRUE(WalkGif(gif, info));
    EXPECT_FALSE(info.Truncated);
    EXPECT_EQ(info.ScreenWidth, 6);
    EXPECT_EQ(info.ScreenHeight, 4);
    ASSERT_EQ(info.Frames.size(), 3u);   // the decoy inside the comment is not a frame
    EXPECT_EQ(info.Frames[1].Left, 2);
    EXPECT_EQ(info.Frames[1].Top, 1);
    EXPECT_EQ(info.Frames[2].Delay, 30);

    // One colour per frame, in the order of the specs' colour indices 1 to 3.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QImage image;
        // DecodeGifFrame counts frames from 0, while THTMLPicture below counts them from 1.
        ASSERT_TRUE(DecodeGifFrame(gif, info, i, image));
        // The decoded image has the frame's own size, not the screen's.
        EXPECT_EQ(image.width(), ThreeFrames[size_t(i)].width);
        EXPECT_EQ(image.height(), ThreeFrames[size_t(i)].height);
        EXPECT_EQ(image.pixel(0, 0), colours[i]);
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), colours[i]);
    }
}

TEST(GifWalk, BrokenFilesKeepWhatArrivedAndNeverOverrun)
{
    const QByteArray gif = MakeGif(6, 4, ThreeFrames);
    // Five bytes of signature are enough for IsGifData; four are not.
    EXPECT_FALSE(IsGifData("GIF8"));
    EXPECT_TRUE(IsGifData("GIF89"));
    TGifInfo info;
    // A signature with no screen descriptor does not walk.
    EXPECT_FALSE(WalkGif("GIF89a", info));
    // Every cut of the file walks and decodes without reading past its end.
    for (qsizetype cut = 0; cut <= gif.size(); ++cut) {
        const QByteArray part = gif.left(cut);
        // Only cuts that walk go on to decoding; the results are not checked, only that each call
        // returns.
        if (!WalkGif(part, info)) continue;
        for (int i = 0; i < int(info.Frames.size()); ++i) {
            QImage image;
            DecodeGifFrame(part, info, i, image);
        }
    }
    // Random bytes in place of the image data.
    QRandomGenerator random(77);
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = gif;
        // Offsets from 13 leave the signature and screen descriptor intact so most rounds still
        // walk and reach decoding; the fixed seed damages the same 300 files on every run.
        for (int e = 0; e < 4; ++e) bad[random.bounded(13, int(bad.size()))] = char(random.bounded(256));
        if (!WalkGif(bad, info)) continue;
        for (int i = 0; i < int(info.Frames.size()); ++i) {
            QImage image;
            DecodeGifFrame(bad, info, i, image);
        }
    }
    // A frame that claims a huge size is refused before anything is allocated.
    QByteArray huge = MakeGif(6, 4, {{0, 0, 6, 4, 1, 0}}, false);
    // Searching from offset 20 finds the image descriptor; its bytes 5 to 8 are the width and
    // height words, both set to 65535.
    const qsizetype descriptor = huge.indexOf(char(0x2C), 20);
    huge[descriptor + 5] = char(0xFF);
    huge[descriptor + 6] = char(0xFF);
    huge[descriptor + 7] = char(0xFF);
    huge[descriptor + 8] = char(0xFF);
    // The walk accepts the frame; only decoding refuses it and fills the error text.
    ASSERT_TRUE(WalkGif(huge, info));
    QImage image;
    String error;
    EXPECT_FALSE(DecodeGifFrame(huge, info, 0, image, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(HTMLPicture, FrameSelectionStepsAndWraps)
{
    THTMLPicture picture;
    int frameChanges = 0;
    // Counting the callback shows that SetFrame fires it once.
    picture.OnFrameChange = [&](TObject*) { ++frameChanges; };
    picture.LoadFromStream(MakeGif(6, 4, ThreeFrames));
    EXPECT_FALSE(picture.Empty());
    EXPECT_TRUE(picture.IsGIF());
    // Frames count from 1, so GetFrameTime(2) is the second frame's 20, and 4 lies past the last
    // frame and gives -1.
    EXPECT_EQ(picture.CountFrames(), 3);
    EXPECT_EQ(picture.GetMaxWidth(), 6);
    EXPECT_EQ(picture.GetMaxHeight(), 4);
    EXPECT_EQ(picture.GetFrameTime(2), 20);
    EXPECT_EQ(picture.GetFrameTime(4), -1);

    picture.SetFrame(2);
    EXPECT_EQ(picture.FrameXPos(), 2);
    EXPECT_EQ(picture.FrameYPos(), 1);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Image().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(frameChanges, 1);

    picture.SetFrame(3);
    // FrameNext from the last frame wraps to 1, and FramePrev from 1 wraps back to 3.
    picture.FrameNext();
    EXPECT_EQ(picture.Frame(), 1);
    picture.FramePrev();
    EXPECT_EQ(picture.Frame(), 3);

    // Ticks are tenths of a second against delays in hundredths.
    THTMLPicture animated;
    animated.LoadFromStream(MakeGif(6, 4, ThreeFrames));
    std::vector<int> frames;
    for (int tick = 0; tick < 8; ++tick) {
        animated.Step();
        frames.push_back(animated.Frame());
    }
    // Frame 2 holds for two steps and frame 3 for three, following their delays of 20 and 30;
    // after frame 3 the cycle wraps to 1.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 3, 3, 3, 1}));
}

TEST(HTMLPicture, LoadsOtherPicturesAndRejectsBadOnes)
{
    QImage image(5, 7, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded in memory, so the loader sees only bytes.
    image.save(&buffer, "PNG");

    THTMLPicture picture;
    picture.LoadFromStream(png);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Height(), 7);
    // A picture that is not a GIF reports -1 frames.
    EXPECT_EQ(picture.CountFrames(), -1);
    EXPECT_EQ(picture.GetMaxWidth(), 5);

    THTMLPicture copy;
    copy.Assign(&picture);
    EXPECT_EQ(copy.Height(), 7);
    // The copy saves the very bytes that were loaded.
    EXPECT_EQ(copy.SaveToStream(), png);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.Width(), 0);
    // An empty picture copies as empty: a container item without a picture
    // can be copied, and the copy loses what it held.
    copy.Assign(&picture);
    THTMLPicture none;
    EXPECT_NO_THROW(copy.Assign(&none));
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.Width(), 0);
    EXPECT_TRUE(copy.SaveToStream().isEmpty());
    // Both items have no owner; from never gets a picture, so assigning it empties to.
    TPictureItem from(nullptr), to(nullptr);
    to.Picture()->Assign(&picture);
    EXPECT_NO_THROW(to.Assign(&from));
    EXPECT_TRUE(to.Picture()->Empty());

    THTMLPicture bad;
    EXPECT_THROW(bad.LoadFromStream("not a picture at all"), Exception);
    // A valid signature and screen descriptor followed at once by the trailer: a GIF with no frame
    // is refused.
    EXPECT_THROW(bad.LoadFromStream("GIF89a\x01\x00\x01\x00\x00\x00\x00\x3B"), Exception);
    // No exception, and the picture keeps its state.
    bad.LoadFromStream(QByteArray());   // a nil stream changes nothing
}

TEST(HTMLPicture, FilesLoadOnlyWhenRegularAndSmall)
{
    TempFolder folder;
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(qRgb(1, 2, 3));
    image.save(folder.File(QStringLiteral("good.png")), "PNG");
    const String fifo = folder.File(QStringLiteral("pipe.png"));
    // A named pipe, which is not a regular file; mkfifo returns 0 on success.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    {
        QFile big(folder.File(QStringLiteral("big.png")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing extends the file without writing data, one byte past the limit.
        ASSERT_TRUE(big.resize(MaxHTMLPictureFileBytes + 1));
    }
    struct Case {
        String url;
        bool loaded;
    } cases[] = {
        {QStringLiteral("file://") + folder.File(QStringLiteral("good.png")), true},
        {QStringLiteral("FILE://") + folder.File(QStringLiteral("good.png")), true},
        {QStringLiteral("file://") + fifo, false},
        {QStringLiteral("file://") + folder.Path(), false},
        {QStringLiteral("file:///dev/zero"), false},
        {QStringLiteral("file://") + folder.File(QStringLiteral("big.png")), false},
        {QStringLiteral("file://") + folder.File(QStringLiteral("missing.png")), false},
        {QStringLiteral("file://"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        THTMLPicture picture;
        picture.LoadFromURL(c.url);
        // Only the regular, small file loads, and the scheme's case is ignored; ID is the URL
        // whether or not anything loaded.
        EXPECT_EQ(!picture.Empty(), c.loaded);
        EXPECT_EQ(picture.ID(), c.url);
    }
    // Web locations never load: asynchronous ones remember the request, synchronous ones the ID.
    THTMLPicture web;
    web.LoadFromURL(QStringLiteral("http://127.0.0.1/p.png"));
    EXPECT_TRUE(web.Empty());
    EXPECT_TRUE(web.ThreadBusy());
    THTMLPicture sync;
    sync.SetAsynch(false);
    sync.LoadFromURL(QStringLiteral("http://127.0.0.1/p.png"));
    EXPECT_EQ(sync.ID(), QStringLiteral("http://127.0.0.1/p.png"));
    EXPECT_FALSE(sync.ThreadBusy());
}

TEST(PictureContainer, NamesMatchIgnoringCaseWhileTheCacheIsExact)
{
    TPictureContainer container(nullptr);
    container.Items()->Add()->SetName(QStringLiteral("LOGO"));
    // Insert(0) puts the new item first, so LOGO moves to index 1.
    TPictureItem* second = container.Items()->Insert(0);
    second->SetName(QStringLiteral("first"));
    EXPECT_EQ(container.FindPicture(QStringLiteral("Logo")), container.Items()->Items(1)->Picture());
    EXPECT_EQ(container.FindPicture(QStringLiteral("FIRST")), second->Picture());
    EXPECT_EQ(container.FindPicture(QStringLiteral("none")), nullptr);
    EXPECT_EQ(container.Items()->Owner(), &container);

    THTMLPictureCache cache;
    THTMLPicture* a = cache.AddPicture();
    a->SetID(QStringLiteral("res://Logo"));
    EXPECT_EQ(cache.FindPicture(QStringLiteral("res://Logo")), a);
    // The container ignores case, the cache does not.
    EXPECT_EQ(cache.FindPicture(QStringLiteral("RES://LOGO")), nullptr);
    cache.ClearPictures();
    EXPECT_EQ(cache.Count(), 0);
}

}  // namespace
