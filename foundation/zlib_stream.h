#pragma once

// Whole-buffer zlib streams (RFC 1950: header, deflate data, Adler-32 checksum).
//
// Inflating goes through libdeflate, several times quicker than zlib's streaming inflate on whole
// buffers. Deflating builds one stream from pieces that zlib compresses independently, each ended on
// a byte boundary with a sync flush, so that the pieces can be compressed on several cores at once and
// a piece that repeats (the catalogue data of a model that a study holds many times) is compressed
// once and joined again as it is. Every piece is compressed at zlib's default level with a 32 KB
// window; the stream is valid for any inflater, only a little larger than one compressed in one go
// because a piece never refers back into the piece before it.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <deque>
#include <future>
#include <unordered_map>
#include <vector>

// Inflates a complete zlib stream. Raises TKVLError for data that is not one complete stream (bytes
// after its end included) and for data that inflates to more than aintMaxSize bytes.
QByteArray ZlibInflate(QByteArrayView abytData, qsizetype aintMaxSize);

// One independently compressed run of a stream: raw deflate ended on a byte boundary (not final),
// with the Adler-32 and the length of the bytes it holds.
struct TZlibPiece
{
    QByteArray mbytDeflate;
    std::uint32_t mintAdler = 1;
    qsizetype mintLength = 0;
};

// Compresses the bytes as one piece.
TZlibPiece ZlibCompressPiece(QByteArrayView abytData);

// Builds one zlib stream from text appended in order. Appended text is gathered into runs of about
// a megabyte that are compressed on worker threads while the caller goes on producing text; a text
// appended under a key is compressed once per writer however often it is appended. A stream of less
// than one run is compressed in one go, exactly as zlib compresses it at the default level.
class TZlibStreamWriter
{
public:
    TZlibStreamWriter();
    ~TZlibStreamWriter();
    TZlibStreamWriter(const TZlibStreamWriter&) = delete;
    TZlibStreamWriter& operator=(const TZlibStreamWriter&) = delete;

    // The buffer the caller appends text to; Flush() hands what it holds to a worker once it is large.
    QByteArray& Buffer() { return mbytBuffer; }
    void Append(QByteArrayView abytText) { mbytBuffer.append(abytText); }
    void Flush();
    // A repeated text: the first time it is compressed as a piece of its own, every later time its
    // compressed bytes are joined again. aobjKey identifies the text: one key, one text.
    void AppendShared(const void* aobjKey, QByteArrayView abytText);
    // Whether a text was appended under that key already; if so AppendShared(key) repeats it without
    // the caller producing the text again.
    bool HasShared(const void* aobjKey) const;
    void AppendShared(const void* aobjKey);

    // The whole stream. The writer is empty afterwards.
    QByteArray Finish();

    // Bytes of text appended so far.
    qsizetype TextSize() const { return mintTextSize + mbytBuffer.size(); }

private:
    using TPieceFuture = std::shared_future<TZlibPiece>;
    void Submit(QByteArray abytText, const void* aobjKey = nullptr);

    QByteArray mbytBuffer;
    qsizetype mintTextSize = 0;
    // Every piece in stream order; the same future appears again for a repeated text.
    std::vector<TPieceFuture> marrPieces;
    std::unordered_map<const void*, TPieceFuture> mobjShared;
    // Shared texts while the stream is still one run (they are compressed as pieces of their own only
    // once the stream has grown past a run).
    std::unordered_map<const void*, QByteArray> mobjSharedText;
    bool mblnPieces = false;
    // Pieces handed to workers and not yet waited for, oldest first: at most one per core runs.
    std::deque<TPieceFuture> marrRunning;
};
