#include "common/zip/Deflater.h"

namespace QMiniZip {

Deflater::~Deflater() {
    end();
}

void Deflater::end() {
    if (m_ready)
        deflateEnd(&m_stream);
    m_ready = false;
}

bool Deflater::start(int level) {
    if (m_ready && level == m_level)
        return deflateReset(&m_stream) == Z_OK;
    end();
    m_stream = z_stream();
    if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    m_ready = true;
    m_level = level;
    return true;
}

int Deflater::write(zipFile zip, const char* data, unsigned size, bool finish) {
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    m_stream.avail_in = size;
    for (;;) {
        m_stream.next_out = m_output;
        m_stream.avail_out = sizeof m_output;
        const int result = deflate(&m_stream, finish ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR)
            return result;
        const unsigned produced = unsigned(sizeof m_output - m_stream.avail_out);
        if (produced > 0) {
            const int written = zipWriteInFileInZip(zip, m_output, produced);
            if (written != ZIP_OK)
                return written;
        }
        if (finish ? result == Z_STREAM_END : m_stream.avail_out != 0)
            return ZIP_OK;
        if (produced == 0)
            return Z_BUF_ERROR;
    }
}

} // namespace QMiniZip
