// Arbitrary bytes through every picture reader: none may crash, read out of
// bounds, loop or allocate without limit.
//
// Before the first input, the run goes through files that end where their
// bitmap header does, for every header size with each bit-field compression:
// a reader that takes a colour mask the header does not hold reads past them,
// which the sanitizer reports whatever corpus the run was given.

#include "platform/Pictures.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void Check(const QByteArray& bytes)
{
    for (auto decode : {DecodeBmp, DecodeIco, DecodePng, DecodeJpeg}) {
        QImage image;
        String error;
        const bool ok = decode(bytes, image, &error);
        if (ok == image.isNull() || (!ok && error.isEmpty())) __builtin_trap();
    }
}

void PutU16(QByteArray& out, std::uint32_t v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A 1 x 1, 32-bit bitmap file of the header size and compression, cut at the header's end (so 66 bytes for the
// 52-byte header); the header's mask fields hold what a header of its size holds.
QByteArray HeaderOnly(std::uint32_t header, std::uint32_t compression)
{
    QByteArray dib;
    PutU32(dib, header);
    PutU32(dib, 1);
    PutU32(dib, 1);
    PutU16(dib, 1);
    PutU16(dib, 32);
    PutU32(dib, compression);
    for (int i = 0; i < 5; ++i) PutU32(dib, 0);
    const std::uint32_t masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int i = 0; dib.size() < qsizetype(header) && i < 4; ++i) PutU32(dib, masks[i]);
    while (dib.size() < qsizetype(header)) dib.append('\0');
    QByteArray file("BM");
    PutU32(file, std::uint32_t(14 + dib.size()));
    PutU32(file, 0);
    PutU32(file, std::uint32_t(14 + dib.size()));
    return file + dib;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (std::uint32_t header : {40u, 52u, 56u, 108u, 124u})
        for (std::uint32_t compression : {3u, 6u}) {
            // Copied into a block of exactly its size, as the fuzzer hands its inputs, so that a read past the
            // file's end is a read past the block.
            const QByteArray seed = HeaderOnly(header, compression);
            const auto block = std::make_unique<char[]>(std::size_t(seed.size()));
            std::memcpy(block.get(), seed.constData(), std::size_t(seed.size()));
            Check(QByteArray::fromRawData(block.get(), seed.size()));
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Check(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
