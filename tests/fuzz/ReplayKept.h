#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace DoorwardTest {

// Runs the fuzz target over every kept input of the folders (under the test data folder),
// whole and cut at every length, and with each byte flipped in turn; returns the files seen.
inline int ReplayKeptInputs(std::initializer_list<const char*> folders)
{
    int files = 0;
    for (const char* dir : folders) {
        const QDir folder(QStringLiteral(DOORWARD_TEST_DATA_DIR) + QString::fromLatin1(dir));
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray bytes = file.readAll();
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
    return files;
}

} // namespace DoorwardTest
