#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Every kept archive, whole and cut at every length, and with each byte flipped in turn: the
// extraction never writes outside its folder and leaves nothing after a failure.
TEST(ZipArchiveReplay, KeptArchivesTheirCutsAndFlips)
{
    int files = 0;
    for (const char* dir : {"/fuzz/zip-archives"}) {
        const QDir folder(QStringLiteral(DOORWARD_TEST_DATA_DIR) + QString::fromLatin1(dir));
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            QByteArray bytes = file.readAll();
            ++files;
            for (int cut = 0; cut <= bytes.size(); ++cut)
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(cut));
            for (int i = 0; i < bytes.size(); ++i) {
                QByteArray changed = bytes;
                changed[i] = static_cast<char>(changed[i] ^ 0x5a);
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(changed.constData()),
                                       static_cast<size_t>(changed.size()));
            }
        }
    }
    EXPECT_GE(files, 6);
}

} // namespace
