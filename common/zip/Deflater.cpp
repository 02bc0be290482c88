/*
 * Compresses one file into a raw deflate stream, in rounds of up to one 128 KB block per usable
 * thread. start() must come before each compressFile(), which reads a round of blocks, has
 * compressBlocks() compress them at the same time and writes the results in file order. m_mutex
 * guards the numbers of the round. The blocks themselves need no lock: the calling thread fills
 * them before it announces a round and reads the results after m_pending is back at 0.
 */
#include "common/zip/Deflater.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace QMiniZip {

namespace {

constexpr size_t BlockSize = 128 * 1024;
constexpr size_t DictionarySize = 32 * 1024;
// Past eight threads the gain is small and the memory (about 0.6 MB a thread) is not.
constexpr unsigned MaxThreads = 8;

// hardware_concurrency() may return 0 for an unknown count, which gives 1 here; 4 stays 4 and 16
// becomes 8.
unsigned threadCount() {
    return std::max(1u, std::min(MaxThreads, std::thread::hardware_concurrency()));
}

} // namespace

// One block of input with its own stream, so that blocks can be compressed at the same time.
struct Deflater::Block {
    z_stream stream = {};
    bool ready = false;
    int level = 0;
    std::vector<Bytef> input = std::vector<Bytef>(BlockSize);
    size_t length = 0;
    // The 32 KB of input before this block, or null for the first block of an entry.
    const Bytef* dictionary = nullptr;
    size_t dictionaryLength = 0;
    std::vector<Bytef> output;
    size_t produced = 0;
    int result = Z_OK;

    ~Block() {
        if (ready)
            deflateEnd(&stream);
    }

    bool prepare(int newLevel) {
        if (ready && newLevel == level)
            return deflateReset(&stream) == Z_OK;
        if (ready)
            deflateEnd(&stream);
        stream = z_stream();
        // Negative window bits give raw deflate, without the zlib header and checksum, which is
        // what a zip entry holds.
        ready = deflateInit2(&stream, newLevel, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) ==
                Z_OK;
        level = newLevel;
        return ready;
    }

    // A block that is not the last ends on a byte boundary (a sync flush), so that the next one
    // can follow it in the same stream; the last ends the stream.
    void compress(bool last) {
        produced = 0;
        // Set first so that an early return counts as a failure when writeBlocks() checks the
        // result.
        result = Z_STREAM_ERROR;
        if (!prepare(level))
            return;
        if (dictionary && deflateSetDictionary(&stream, dictionary, uInt(dictionaryLength)) != Z_OK)
            return;
        output.resize(deflateBound(&stream, uLong(length)) + 64);
        stream.next_in = input.data();
        stream.avail_in = uInt(length);
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            stream.next_out = output.data() + produced;
            stream.avail_out = uInt(output.size() - produced);
            result = deflate(&stream, flush);
            produced = output.size() - stream.avail_out;
            if (result == Z_STREAM_ERROR)
                return;
            // For a sync flush, space left in the output means that zlib has written everything. A
            // full buffer may mean that more is waiting, so it is doubled and deflate() goes on
            // behind the bytes produced so far.
            const bool done = last ? result == Z_STREAM_END : stream.avail_out != 0;
            if (done) {
                result = Z_OK;
                return;
            }
            output.resize(output.size() * 2);
        }
    }
};

Deflater::Deflater() = default;

Deflater::~Deflater() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so that a worker that has just tested the condition and is about to
        // sleep cannot miss the wake-up.
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

bool Deflater::start(int level) {
    if (m_blocks.empty()) {
        for (unsigned i = 0; i < threadCount(); ++i)
            m_blocks.push_back(std::make_unique<Block>());
    }
    m_level = level;
    m_dictionary.clear();
    // Preparing one stream is enough to learn whether zlib accepts the level; the other blocks set
    // up theirs in compress() when first used.
    m_started = m_blocks.front()->prepare(level);
    for (const auto& block : m_blocks)
        block->level = level;
    return m_started;
}

bool Deflater::readBlock(QFile& source, Block& block) {
    block.length = 0;
    // read() may return less than asked for, so only a return of 0 ends the block early.
    // compressFile() relies on this: a block shorter than 128 KB means the end of the file.
    while (block.length < BlockSize) {
        const qint64 count = source.read(reinterpret_cast<char*>(block.input.data()) + block.length,
                                         qint64(BlockSize - block.length));
        if (count < 0)
            return false;
        if (count == 0)
            break;
        block.length += size_t(count);
    }
    return true;
}

void Deflater::startWorkers() {
    try {
        for (size_t i = 1; i < m_blocks.size(); ++i)
            m_workers.emplace_back(&Deflater::work, this, i);
    } catch (const std::system_error&) {
        // No more threads to be had (a process limit): the blocks without one are done here.
    }
}

void Deflater::work(size_t index) {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The round number lets a worker that starts after its first round was announced still
        // take part: m_round is then 1 and seen is 0.
        m_wake.wait(lock, [&] { return m_quit || m_round != seen; });
        if (m_quit)
            return;
        seen = m_round;
        if (int(index) >= m_roundBlocks)
            continue;
        const bool ends = m_roundEnds && int(index) == m_roundBlocks - 1;
        lock.unlock();
        m_blocks[index]->compress(ends);
        lock.lock();
        if (--m_pending == 0)
            m_done.notify_one();
    }
}

void Deflater::compressBlocks(int count, bool last) {
    if (count > 1 && m_workers.empty())
        startWorkers();
    // Blocks beyond the running workers are done here afterwards. With 8 blocks and 3 workers,
    // parallel is 4: blocks 0 to 3 run at once, 4 to 7 follow on this thread, and m_roundEnds
    // stays false because block 7, not block 3, may end the stream.
    const int parallel = std::min(count, int(m_workers.size()) + 1);
    if (parallel > 1) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_roundBlocks = parallel;
        m_roundEnds = last && parallel == count;
        m_pending = parallel - 1;
        ++m_round;
    }
    if (parallel > 1)
        m_wake.notify_all();
    m_blocks.front()->compress(last && count == 1);
    for (int i = parallel; i < count; ++i)
        m_blocks[size_t(i)]->compress(last && i == count - 1);
    if (parallel > 1) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // No block may be refilled while a worker still compresses it or reads its input as the
        // dictionary of the next one.
        m_done.wait(lock, [&] { return m_pending == 0; });
    }
}

int Deflater::writeBlocks(zipFile zip, int count) {
    for (int i = 0; i < count; ++i) {
        const Block& block = *m_blocks[size_t(i)];
        if (block.result != Z_OK)
            return Z_STREAM_ERROR;
        if (block.produced > 0) {
            const int written = zipWriteInFileInZip(zip, block.output.data(), unsigned(block.produced));
            if (written != ZIP_OK)
                return written;
        }
    }
    return ZIP_OK;
}

// Ends a stream whose blocks all ended with a sync flush: an empty last block.
int Deflater::finishEmpty(zipFile zip) {
    Block& block = *m_blocks.front();
    block.length = 0;
    block.dictionary = nullptr;
    block.compress(true);
    return writeBlocks(zip, 1);
}

void Deflater::keepDictionary(const Block& block) {
    const size_t take = std::min(block.length, DictionarySize);
    const size_t keep = std::min(m_dictionary.size(), DictionarySize - take);
    std::vector<Bytef> next(m_dictionary.end() - std::ptrdiff_t(keep), m_dictionary.end());
    next.insert(next.end(), block.input.begin() + std::ptrdiff_t(block.length - take),
                block.input.begin() + std::ptrdiff_t(block.length));
    m_dictionary.swap(next);
}

Deflater::Result Deflater::compressFile(QFile& source, zipFile zip, uLong* crc, quint64* size) {
    if (!m_started)
        return WriteFailed;
    m_started = false;
    for (;;) {
        int count = 0;
        bool end = false;
        bool readFailed = false;
        while (count < int(m_blocks.size()) && !end) {
            Block& block = *m_blocks[size_t(count)];
            readFailed = !readBlock(source, block);
            if (readFailed || block.length == 0)
                break;
            *crc = crc32_z(*crc, block.input.data(), block.length);
            *size += block.length;
            if (count == 0) {
                block.dictionary = m_dictionary.empty() ? nullptr : m_dictionary.data();
                block.dictionaryLength = m_dictionary.size();
            } else {
                const Block& before = *m_blocks[size_t(count - 1)];
                // The block before is full, as a short one ends this loop, so its last 32 KB start
                // at byte 131072 - 32768 = 98304.
                block.dictionary = before.input.data() + before.length - DictionarySize;
                block.dictionaryLength = DictionarySize;
            }
            end = block.length < BlockSize;
            ++count;
        }
        if (count > 0) {
            // After a read error the blocks read before it are still written, but not as the last,
            // because finishEmpty() ends the stream below. The block that failed is left out of
            // the checksum, the size and the data.
            compressBlocks(count, end && !readFailed);
            if (writeBlocks(zip, count) != ZIP_OK)
                return WriteFailed;
            keepDictionary(*m_blocks[size_t(count - 1)]);
        }
        if (readFailed) {
            // Ending the stream keeps the entry, and so the archive, readable.
            finishEmpty(zip);
            return ReadFailed;
        }
        if (end)
            return Done;
        // A read gave no data before the round was full: an empty file, or one of exactly 256 KB
        // when there are 4 blocks. Both of its blocks were full, so neither was marked as the
        // last.
        if (count < int(m_blocks.size()))
            return finishEmpty(zip) == ZIP_OK ? Done : WriteFailed;
    }
}

} // namespace QMiniZip
