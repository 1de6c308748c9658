#include "TesselGUIToolkit/CodeConvert.h"

#include <QTextCodec>

#include <atomic>
#include <cstring>

namespace TesselGUIToolkit {

namespace detail {
namespace {
std::atomic<QTextCodec*> g_codec{nullptr};
}
void SetCodecForTesting(QTextCodec* codec)
{
    g_codec = codec;
}
} // namespace detail

QTextCodec* DefaultCodec()
{
    QTextCodec* codec = detail::g_codec.load();
    if (codec)
        return codec;
    // Looked up once: a look-up by name takes Qt's codec lock and compares names each time.
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    return utf8;
}

QString ConvertToUnicode(const QByteArray& text, QTextCodec* codec)
{
    // A stateless decode: a cut in the middle of a character decodes to a replacement mark
    // instead of carrying state into the next call.
    return (codec ? codec : DefaultCodec())->toUnicode(text.constData(), text.size());
}

QString ConvertToUnicode(const std::string& text, QTextCodec* codec)
{
    return ConvertToUnicode(QByteArray::fromRawData(text.data(), static_cast<int>(text.size())), codec);
}

QString ConvertToUnicode(const char* text, QTextCodec* codec)
{
    if (!text)
        return QString();
    return ConvertToUnicode(QByteArray::fromRawData(text, static_cast<int>(std::strlen(text))), codec);
}

std::string ConvertFromUnicode(const QString& text, QTextCodec* codec)
{
    const QByteArray bytes = (codec ? codec : DefaultCodec())->fromUnicode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace TesselGUIToolkit
