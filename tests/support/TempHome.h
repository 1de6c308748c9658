#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace DoorwardTest {

// A fresh data folder for one test, with DOORWARD_HOME pointing at it while the object lives.
class CTempHome {
public:
    CTempHome();
    ~CTempHome();
    CTempHome(const CTempHome&) = delete;
    CTempHome& operator=(const CTempHome&) = delete;

    // The folder, ending with a separator, as the module's executable folder is.
    QString Path() const;
    std::string PathUtf8() const { return Path().toStdString(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Base fixture: every test gets its own data folder.
class CTempHomeTest : public ::testing::Test {
protected:
    CTempHome m_home;
};

// Folder of the built binaries (the plugin and the host live there).
QString BinDir();

} // namespace DoorwardTest
