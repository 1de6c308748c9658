#pragma once

#include <minizip/zip.h>
#include <zlib.h>

#include <QByteArray>

#include <cstdint>
#include <string>

namespace DoorwardTest {

// Writes an archive of one entry whose data is `data` (deflated, or stored as it is) while its
// headers declare `declared` bytes with the CRC of `crcOf`: an archive that holds more (or less)
// than it says, as a hostile tool could write it. False when it cannot be written.
inline bool WriteLyingZip(const std::string& path, const std::string& name, const QByteArray& data, uint64_t declared,
                          const QByteArray& crcOf, int method = Z_DEFLATED)
{
    QByteArray payload = data;
    if (method == Z_DEFLATED) {
        z_stream z{};
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        payload.resize(static_cast<int>(deflateBound(&z, static_cast<uLong>(data.size()))));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(payload.data());
        z.avail_out = static_cast<uInt>(payload.size());
        const int rc = deflate(&z, Z_FINISH);
        payload.resize(static_cast<int>(z.total_out));
        deflateEnd(&z);
        if (rc != Z_STREAM_END)
            return false;
    }
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    zip_fileinfo info{};
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(crcOf.constData()), static_cast<uInt>(crcOf.size()));
    // Raw mode takes the data as it comes and the sizes and CRC as given.
    const bool ok = zipOpenNewFileInZip2_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                            Z_BEST_COMPRESSION, 1, 0) == ZIP_OK &&
                    zipWriteInFileInZip(zip, payload.constData(), static_cast<unsigned>(payload.size())) == ZIP_OK &&
                    zipCloseFileInZipRaw64(zip, declared, crc) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace DoorwardTest
