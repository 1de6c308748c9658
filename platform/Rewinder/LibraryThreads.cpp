/*
 * Supplies the one search dispatcher, built on first use with the site's clock, and a routine that
 * turns a zero-ended text into its SHA-256 digest in hex.
 */
#include "Rewinder/LibraryThreads.h"
#include "Rewinder/RewinderRecords.h"

#include "Site/Dispatcher.h"
#include "Site/Site.h"

#include <QCryptographicHash>

#include <cstring>

namespace Rewinder {

Site::CDispatcher& SearchThread()
{
    static Site::CDispatcher thread("Rewinder search", &Site::CSite::Instance().Clock());
    return thread;
}

int SHAEncrypt(char* target, const char* source, int /*mode*/)
{
    if (!target || !source)
        return 0;
    const QByteArray hex = QCryptographicHash::hash(QByteArray(source), QCryptographicHash::Sha256).toHex();
    // The target needs 65 bytes: 64 digits and the closing zero.
    std::memcpy(target, hex.constData(), static_cast<size_t>(hex.size()));
    target[hex.size()] = '\0';
    return 1;
}

} // namespace Rewinder
