#include "foundation/zlib_stream.h"

#include "foundation/errors.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <thread>

namespace {

// About this much text makes one piece: large enough that the sync flush and the lost references
// across pieces cost nothing worth measuring, small enough to keep both cores busy.
constexpr qsizetype cintRunSize = qsizetype(1) << 20;

struct TDecompressorDeleter
{
    void operator()(libdeflate_decompressor* apDecompressor) const
    {
        libdeflate_free_decompressor(apDecompressor);
    }
};

// The zlib stream of the data in one piece, with the file format's settings.
QByteArray DeflateInOneGo(QByteArrayView abytData)
{
    z_stream objStream{};
    if (deflateInit2(&objStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw TKVLError(QStringLiteral("Compression could not start."));
    }
    QByteArray bytResult(qsizetype(deflateBound(&objStream, uLong(abytData.size()))), Qt::Uninitialized);
    objStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(abytData.data()));
    objStream.avail_in = uInt(abytData.size());
    objStream.next_out = reinterpret_cast<Bytef*>(bytResult.data());
    objStream.avail_out = uInt(bytResult.size());
    const int intResult = deflate(&objStream, Z_FINISH);
    const qsizetype intWritten = qsizetype(objStream.total_out);
    deflateEnd(&objStream);
    if (intResult != Z_STREAM_END) {
        throw TKVLError(QStringLiteral("Compression failed (zlib error %1).").arg(intResult));
    }
    bytResult.truncate(intWritten);
    return bytResult;
}

} // namespace

QByteArray ZlibInflate(QByteArrayView abytData, qsizetype aintMaxSize)
{
    const std::unique_ptr<libdeflate_decompressor, TDecompressorDeleter> objDecompressor(
        libdeflate_alloc_decompressor());
    if (!objDecompressor) {
        throw TKVLError(QStringLiteral("Decompression could not start."));
    }
    // Study text compresses to about a third; a first guess of four times the input is right for nearly
    // every stream, and pages of the buffer that stay unused are never touched.
    qsizetype intCapacity =
        std::min<qsizetype>(std::max<qsizetype>(abytData.size() * 4, 4096), aintMaxSize + 1);
    for (;;) {
        QByteArray bytResult(intCapacity, Qt::Uninitialized);
        std::size_t intIn = 0;
        std::size_t intOut = 0;
        const libdeflate_result enmResult = libdeflate_zlib_decompress_ex(
            objDecompressor.get(), abytData.data(), std::size_t(abytData.size()), bytResult.data(),
            std::size_t(bytResult.size()), &intIn, &intOut);
        if (enmResult == LIBDEFLATE_SUCCESS) {
            if (intIn != std::size_t(abytData.size())) {
                throw TKVLError(QStringLiteral("The data is not a complete zlib stream."));
            }
            if (qsizetype(intOut) > aintMaxSize) {
                break;
            }
            bytResult.truncate(qsizetype(intOut));
            return bytResult;
        }
        if (enmResult != LIBDEFLATE_INSUFFICIENT_SPACE) {
            throw TKVLError(QStringLiteral("The data is not a complete zlib stream."));
        }
        if (intCapacity > aintMaxSize) {
            break;
        }
        intCapacity = std::min(intCapacity * 2, aintMaxSize + 1);
    }
    throw TKVLError(QStringLiteral("The data exceeds %1 bytes when decompressed.").arg(aintMaxSize));
}

TZlibPiece ZlibCompressPiece(QByteArrayView abytData)
{
    z_stream objStream{};
    // The file format's settings: default level, 32 KB window, memory level 8, default strategy; raw
    // deflate, as the stream's header and checksum are written once for all pieces.
    if (deflateInit2(&objStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw TKVLError(QStringLiteral("Compression could not start."));
    }
    TZlibPiece objPiece;
    // The bound covers the data; the sync flush adds its empty stored block.
    objPiece.mbytDeflate.resize(qsizetype(deflateBound(&objStream, uLong(abytData.size()))) + 16);
    objStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(abytData.data()));
    objStream.avail_in = uInt(abytData.size());
    objStream.next_out = reinterpret_cast<Bytef*>(objPiece.mbytDeflate.data());
    objStream.avail_out = uInt(objPiece.mbytDeflate.size());
    const int intResult = deflate(&objStream, Z_SYNC_FLUSH);
    const bool blnComplete = intResult == Z_OK && objStream.avail_in == 0 && objStream.avail_out > 0;
    objPiece.mbytDeflate.truncate(qsizetype(objStream.total_out));
    deflateEnd(&objStream);
    if (!blnComplete) {
        throw TKVLError(QStringLiteral("Compression failed (zlib error %1).").arg(intResult));
    }
    objPiece.mintAdler = std::uint32_t(
        adler32_z(1, reinterpret_cast<const Bytef*>(abytData.data()), std::size_t(abytData.size())));
    objPiece.mintLength = abytData.size();
    return objPiece;
}

// ---------------------------------------------------------------------------------------------------
// TZlibStreamWriter

TZlibStreamWriter::TZlibStreamWriter() = default;

TZlibStreamWriter::~TZlibStreamWriter()
{
    // A writer left on an error waits for its workers: they read text it owns.
    for (const TPieceFuture& objPiece : marrRunning) {
        objPiece.wait();
    }
}

void TZlibStreamWriter::Submit(QByteArray abytText, const void* aobjKey)
{
    const qsizetype intCores = std::max<qsizetype>(1, qsizetype(std::thread::hardware_concurrency()));
    while (qsizetype(marrRunning.size()) >= intCores) {
        marrRunning.front().wait();
        marrRunning.pop_front();
    }
    mintTextSize += abytText.size();
    TPieceFuture objPiece = std::async(std::launch::async, [bytText = std::move(abytText)] {
                                return ZlibCompressPiece(bytText);
                            }).share();
    marrRunning.push_back(objPiece);
    marrPieces.push_back(objPiece);
    if (aobjKey != nullptr) {
        mobjShared.emplace(aobjKey, objPiece);
    }
}

void TZlibStreamWriter::Flush()
{
    if (mbytBuffer.size() >= cintRunSize) {
        mblnPieces = true;
        Submit(std::exchange(mbytBuffer, QByteArray()));
        mbytBuffer.reserve(cintRunSize + cintRunSize / 4);
    }
}

bool TZlibStreamWriter::HasShared(const void* aobjKey) const
{
    return mobjShared.count(aobjKey) != 0 || mobjSharedText.count(aobjKey) != 0;
}

void TZlibStreamWriter::AppendShared(const void* aobjKey, QByteArrayView abytText)
{
    if (HasShared(aobjKey)) {
        AppendShared(aobjKey);
        return;
    }
    mobjSharedText.emplace(aobjKey, abytText.toByteArray());
    AppendShared(aobjKey);
}

void TZlibStreamWriter::AppendShared(const void* aobjKey)
{
    if (const auto itPiece = mobjShared.find(aobjKey); itPiece != mobjShared.end()) {
        if (!mbytBuffer.isEmpty()) {
            Submit(std::exchange(mbytBuffer, QByteArray()));
        }
        marrPieces.push_back(itPiece->second);
        return;
    }
    const auto itText = mobjSharedText.find(aobjKey);
    if (itText == mobjSharedText.end()) {
        throw TKVLError(QStringLiteral("No text was appended under that key."));
    }
    // A small stream stays one piece: the text is simply appended.
    if (!mblnPieces) {
        mbytBuffer.append(itText->second);
        Flush();
        return;
    }
    if (!mbytBuffer.isEmpty()) {
        Submit(std::exchange(mbytBuffer, QByteArray()));
    }
    Submit(itText->second, aobjKey);
}

QByteArray TZlibStreamWriter::Finish()
{
    if (!mblnPieces) {
        // Text of less than a run: one zlib stream made in one go, byte for byte what zlib's own
        // compress at the default level makes.
        QByteArray bytStream = DeflateInOneGo(mbytBuffer);
        mbytBuffer.clear();
        mobjSharedText.clear();
        return bytStream;
    }
    if (!mbytBuffer.isEmpty() || marrPieces.empty()) {
        Submit(std::exchange(mbytBuffer, QByteArray()));
    }
    qsizetype intSize = 2 + 2 + 4;
    for (const TPieceFuture& objPiece : marrPieces) {
        intSize += objPiece.get().mbytDeflate.size();
    }
    QByteArray bytStream;
    bytStream.reserve(intSize);
    // The header of zlib's default level and a 32 KB window.
    bytStream.append("\x78\x9C", 2);
    uLong intAdler = 1;
    for (const TPieceFuture& objPiece : marrPieces) {
        const TZlibPiece& objDone = objPiece.get();
        bytStream.append(objDone.mbytDeflate);
        intAdler = adler32_combine(intAdler, objDone.mintAdler, z_off_t(objDone.mintLength));
    }
    // An empty final block (fixed Huffman codes, end of block at once), then the checksum.
    bytStream.append("\x03\x00", 2);
    const char arrAdler[4] = {char(intAdler >> 24), char(intAdler >> 16), char(intAdler >> 8),
                              char(intAdler)};
    bytStream.append(arrAdler, 4);
    marrPieces.clear();
    marrRunning.clear();
    mobjShared.clear();
    mobjSharedText.clear();
    mblnPieces = false;
    mintTextSize = 0;
    return bytStream;
}
