#pragma once

#include <QFile>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <minizip/zip.h>
#include <zlib.h>

namespace QMiniZip {

// The raw deflate streams that the entries of an archive share. zlib's set-up of a stream (a
// quarter of a megabyte, allocated and freed per entry when minizip compresses itself) costs more
// than compressing a small file; a shared stream is only reset between entries. A large file is
// cut into blocks that are compressed on several threads at once, each block primed with the 32 KB
// before it, and joined into one deflate stream: the same format and nearly the same size as one
// stream over the whole file, in a fraction of the time.
class Deflater {
public:
    enum Result { Done, ReadFailed, WriteFailed };

    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Starts a new entry at the zlib level (-1 for zlib's default); false when zlib refuses it.
    bool start(int level);
    // Compresses what is left of source into the archive's current entry, which was opened raw,
    // and ends the stream, also after a read error, so that the entry stays readable. The checksum
    // and the size of the data read are counted into *crc and *size.
    Result compressFile(QFile& source, zipFile zip, uLong* crc, quint64* size);

private:
    struct Block;

    // Reads up to one block into block; false on a read error.
    bool readBlock(QFile& source, Block& block);
    void compressBlocks(int count, bool last);
    void startWorkers();
    void work(size_t index);
    int writeBlocks(zipFile zip, int count);
    int finishEmpty(zipFile zip);
    void keepDictionary(const Block& block);

    int m_level = 0;
    bool m_started = false;
    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<Bytef> m_dictionary;

    // Workers that stay for the archive's life: starting a thread per block costs more than the
    // block. Worker i compresses block i of each round; this thread does block 0.
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    unsigned m_round = 0;
    int m_roundBlocks = 0;
    bool m_roundEnds = false;
    int m_pending = 0;
    bool m_quit = false;
};

} // namespace QMiniZip
