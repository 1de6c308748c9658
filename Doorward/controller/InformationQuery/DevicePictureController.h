#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace Doorward {

// Pictures kept on a device (event captures, ID card photos), fetched by their address on the
// caller's thread.
class CDevicePictureController {
public:
    // The picture into at most bufferSize bytes; false when the device is unknown or not
    // logged in, the download fails or the device reports more bytes than the buffer. The
    // device is handed back to the host on every road.
    static bool DownloadPicture(const std::string& deviceGuid, const QString& url, unsigned bufferSize,
                                QByteArray& out);
};

} // namespace Doorward
