#include "logical/Auxiliary/CSVParser.h"

#include "PythonReader.h"

#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Doorward::CCSVParser;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Two columns and the given rows of cell texts.
std::unique_ptr<QStandardItemModel> Table(const std::vector<std::pair<QString, QString>>& rows)
{
    auto model = std::make_unique<QStandardItemModel>(0, 2);
    model->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Name")});
    for (const auto& row : rows)
        model->appendRow({new QStandardItem(row.first), new QStandardItem(row.second)});
    return model;
}

// A model's rows as a spreadsheet keeps them: a number keeps its leading zero, a cell with a
// comma stays one cell, and a quote inside a cell is doubled in both forms, so that Python's
// reader gives each cell back whole; the header comes once per opened file.
TEST(CSVParserTest, WriteModelWritesTheHeaderOncePerFileAndEachCellWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("model.csv"));
    CCSVParser parser;
    ASSERT_TRUE(parser.OpenFile(path, "wb+"));
    const auto first = Table({{QStringLiteral("0123"), QStringLiteral("Ann, Bo")},
                              {QStringLiteral("say \"hi\""), QStringLiteral("=1+1,x")}});
    parser.WriteModel(first.get());
    const auto second = Table({{QStringLiteral("7"), QStringLiteral("a \"b\", c")}});
    parser.WriteModel(second.get());
    parser.WriteModel(nullptr);
    ASSERT_TRUE(parser.WriteRows());
    parser.CloseFile();
    const Rows expected = {
        {"No.", "Name"},
        {"=\"0123\"", "Ann, Bo"},
        {"=\"say \"\"hi\"\"\"", "'=1+1,x"},
        {"=\"7\"", "a \"b\", c"},
    };
    EXPECT_EQ(expected, DoorwardTest::ReadCsvWithPython(path));
    // The module's own reader gives the same cells back, the neutralised formula start as typed.
    Rows back;
    ASSERT_TRUE(parser.ReadFile(path, back));
    Rows own = expected;
    own[2][1] = "=1+1,x";
    EXPECT_EQ(own, back);

    // A file opened anew gets the header again.
    ASSERT_TRUE(parser.OpenFile(path, "wb+"));
    parser.WriteModel(second.get());
    ASSERT_TRUE(parser.WriteRows());
    parser.CloseFile();
    EXPECT_EQ((Rows{{"No.", "Name"}, {"=\"7\"", "a \"b\", c"}}), DoorwardTest::ReadCsvWithPython(path));
}

} // namespace
