#pragma once

#include <minizip/zip.h>
#include <zlib.h>

namespace QMiniZip {

// One raw deflate stream that the entries of an archive share. zlib's set-up of a stream (a
// quarter of a megabyte, allocated and freed per entry when minizip compresses itself) costs more
// than compressing a small file; a shared stream is only reset between entries.
class Deflater {
public:
    Deflater() = default;
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Starts a new stream at the zlib level (-1 for zlib's default); false when zlib refuses it.
    bool start(int level);
    // Compresses the data into the archive's current entry, which was opened raw; with finish the
    // stream is ended. ZIP_OK, or the failing code of zlib or minizip.
    int write(zipFile zip, const char* data, unsigned size, bool finish);

private:
    void end();

    z_stream m_stream = {};
    bool m_ready = false;
    int m_level = 0;
    Bytef m_output[65536];
};

} // namespace QMiniZip
