/*
 * Checks the toolkit's small helpers in isolation: two singleton holders, text conversion, paths
 * and file reading, size formatting, waiting, typed pair data and an integer range check. Several
 * tests walk a table of rows and stream the row's name or input into the failure message. Some
 * switch process-wide state, such as the default codec, the read-failure switch or an environment
 * variable, so the order of statements inside them matters.
 */
#include "ToolkitFixture.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/File.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/MultiPairData.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/UiSingleton.h"

#include <QTextCodec>
#include <QTimer>

#include <thread>

using namespace TesselGUIToolkit;

namespace {

class Held : public QObject {
public:
    explicit Held(QObject* parent) : QObject(parent) {}
};

struct Lazy {
    int value = 5;
};

} // namespace

TEST_F(ToolkitTest, ObjectSingletonForgetsAnInstanceItsParentDeleted)
{
    auto* parent = new QObject;
    Held* held = CObjectSingleton<Held>::CreateInstance(parent);
    // While an instance lives, a second create hands it back and ignores the parent passed. Had
    // nullptr replaced the real parent, deleting that parent below would leave the instance alive.
    EXPECT_EQ(CObjectSingleton<Held>::CreateInstance(nullptr), held);
    delete parent;
    EXPECT_EQ(CObjectSingleton<Held>::Instance(), nullptr);
    CObjectSingleton<Held>::DestroyInstance(); // a no-op now
    EXPECT_EQ(CObjectSingleton<Held>::Instance(), nullptr);
}

TEST_F(ToolkitTest, UiSingletonIsLazyAndResettable)
{
    Lazy* first = CUiSingleton<Lazy>::Instance();
    first->value = 9;
    EXPECT_EQ(CUiSingleton<Lazy>::Instance(), first);
    // The 9 written above differs from the initial 5, so reading 5 after the reset proves a new
    // object. Comparing pointers would not, since the freed address may be used again.
    Testing::ResetSingletons();
    EXPECT_EQ(CUiSingleton<Lazy>::Instance()->value, 5);
}

TEST_F(ToolkitTest, ConversionsRoundTripAndCountEncodedBytes)
{
    struct Row {
        const char* name;
        const char* codec;
        QString text;
        size_t bytes;
    };
    // The two Chinese characters take three bytes each in UTF-8, hence 6, and two each in GBK,
    // hence 4.
    const Row rows[] = {
        {"ascii utf8", nullptr, QStringLiteral("Door 1"), 6},
        {"two-byte chars utf8", nullptr, QString::fromUtf8("\xe9\x97\xa8\xe5\x8f\xa3"), 6},
        {"empty", nullptr, QString(), 0},
        {"two-byte codec", "GBK", QString::fromUtf8("\xe9\x97\xa8\xe5\x8f\xa3"), 4},
        {"ascii two-byte codec", "GBK", QStringLiteral("ab"), 2},
    };
    for (const Row& row : rows) {
        Testing::SetDefaultCodec(row.codec ? QTextCodec::codecForName(row.codec) : nullptr);
        const std::string bytes = ConvertFromUnicode(row.text);
        EXPECT_EQ(bytes.size(), row.bytes) << row.name;
        EXPECT_EQ(ConvertToUnicode(bytes), row.text) << row.name;
        EXPECT_EQ(ConvertToUnicode(bytes.c_str()), row.text) << row.name;
        EXPECT_EQ(ConvertToUnicode(QByteArray::fromStdString(bytes)), row.text) << row.name;
    }
    // Null brings back UTF-8, which the cut below relies on: one byte for the letter plus three
    // for the character, of which two bytes are kept, so the character is left with its first byte
    // alone.
    Testing::SetDefaultCodec(nullptr);
    // A cut inside a character does not throw or swallow the text before it.
    const std::string cut = ConvertFromUnicode(QString::fromUtf8("a\xe9\x97\xa8")).substr(0, 2);
    EXPECT_TRUE(ConvertToUnicode(cut).startsWith(QLatin1Char('a')));
    EXPECT_EQ(ConvertToUnicode(static_cast<const char*>(nullptr)), QString());
}

TEST_F(ToolkitTest, TargetPathAndFileReading)
{
    const QByteArray saved = qgetenv("DOORWARD_HOME");
    qputenv("DOORWARD_HOME", "/tmp/doorward-home/");
    EXPECT_EQ(GetTargetPath(), QStringLiteral("/tmp/doorward-home"));
    EXPECT_EQ(GetTargetPathFile(QStringLiteral("ring.wav")), QStringLiteral("/tmp/doorward-home/ring.wav"));
    EXPECT_EQ(GetTargetPathFile(QStringLiteral("/abs/ring.wav")), QStringLiteral("/abs/ring.wav"));
    qputenv("DOORWARD_HOME", saved);

    EXPECT_TRUE(CFile::ReadAll(QStringLiteral("/no/such/file")).isEmpty());
    const QString resource = QStringLiteral(":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif");
    EXPECT_FALSE(CFile::ReadAll(resource).isEmpty());
    Testing::SetFileReadFails(true);
    EXPECT_TRUE(CFile::ReadAll(resource).isEmpty());
}

TEST_F(ToolkitTest, FileSizesAndRowOrder)
{
    struct Row {
        qint64 size;
        const char* unit;
        const char* expected;
    };
    // An empty unit lets the size choose one, so 1536 becomes 1.50 KB. A given unit is kept, so
    // 1024 stays 1024.00 B.
    const Row rows[] = {
        {0, "", "0.00 B"}, {1536, "", "1.50 KB"}, {5 * 1024 * 1024, "", "5.00 MB"}, {1024, "B", "1024.00 B"}};
    for (const Row& row : rows)
        EXPECT_EQ(GetFileSize(row.size, QString::fromLatin1(row.unit), 2), QString::fromLatin1(row.expected))
            << row.size << " " << row.unit;
}

TEST_F(ToolkitTest, QWaitRunsPostedWorkAndIsSafeOnAPlainThread)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    qWait(20);
    EXPECT_TRUE(ran);
    // This thread runs no Qt event loop of its own; the wait must still return, or join() would
    // hang.
    std::thread worker([] { qWait(5); });
    worker.join();
}

TEST_F(ToolkitTest, PairDataKeepsKeysApartByType)
{
    CMultiPairData data;
    data.InsertPairData(QVariant(1356), QStringLiteral("InformationFrame"));
    EXPECT_EQ(data.GetPairData(QVariant(1356)).toString(), QStringLiteral("InformationFrame"));
    // QVariant can convert between the number and its text, yet the two must stay different keys.
    EXPECT_FALSE(data.GetPairData(QVariant(QStringLiteral("1356"))).isValid());
    CMultiPairData copy(data);
    EXPECT_EQ(copy.GetPairData(QVariant(1356)).toString(), QStringLiteral("InformationFrame"));
}

TEST_F(ToolkitTest, IntValidatorRangeCheck)
{
    CIntValidator validator(1, 3);
    struct Row {
        const char* text;
        bool inRange;
    };
    // Both bounds belong to the range, and blanks around a number do not count against it.
    const Row rows[] = {{"1", true}, {"3", true}, {"0", false}, {"4", false}, {"", false}, {" 2 ", true}, {"x", false}};
    for (const Row& row : rows)
        EXPECT_EQ(validator.IsInRange(QString::fromLatin1(row.text)), row.inRange) << row.text;
}
