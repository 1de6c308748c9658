#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

#include <fstream>
#include <sstream>
#include <string>

namespace DoorwardTest {

// A document compared byte for byte with tests/data/gantry/documents/<name>;
// DOORWARD_UPDATE_GOLDEN=1 writes the file.
inline void ExpectGoldenDocument(const std::string& text, const std::string& name)
{
    const std::string path = std::string(DOORWARD_TEST_DATA_DIR) + "/gantry/documents/" + name;
    if (qEnvironmentVariableIsSet("DOORWARD_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

} // namespace DoorwardTest
