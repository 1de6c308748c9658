// Identity cards read at the desk into the person dialog: the reader layer, the dialog's
// parsing and the photo decoder module, end to end through the simulated desk.
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/PersonelBasic.h"
#include "ui/Personel/PersonelExtend.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"

#include "logical/Auxiliary/IDCardReadMgr.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/IDPhotoDecoder.h"

#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "Keel/Testing.h"
#include "Site/Desk.h"
#include "Site/IDCard.h"
#include "Swipedesk/Testing.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

std::string Jpeg(QColor colour, int quality = 40)
{
    QImage image(102, 126, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes.toStdString();
}

bool Near(QColor expected, QColor actual)
{
    return std::abs(expected.red() - actual.red()) < 40 && std::abs(expected.green() - actual.green()) < 40 &&
           std::abs(expected.blue() - actual.blue()) < 40;
}

Site::IDCard ResidentCard()
{
    Site::IDCard card;
    card.name = u"李明 Li";
    card.sex = '2';
    card.birth = "19850307";
    card.address = u"东城区景山前街4号 东院";
    card.number = "11010119850307123X";
    card.photo = Jpeg(Qt::red);
    return card;
}

Site::IDCard ForeignerCard(const std::string& nationality)
{
    Site::IDCard card;
    card.layout = Site::IDCard::Foreigner;
    card.certificateType = 1;
    card.englishName = u"SMITH JOHN";
    card.sex = '1';
    card.birth = "19700102";
    card.number = "USA123456789012";
    card.nationality = nationality;
    card.photo = Jpeg(Qt::blue);
    return card;
}

TAMLIN_CERTIFICATE_INFO Record(const Site::IDCard& card)
{
    const std::string bytes = Site::MakeIDCardRecord(card);
    TAMLIN_CERTIFICATE_INFO record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

class IDCardReadTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode(10000);
        ASSERT_TRUE(m_temp.isValid());
        // The decoder's private folders land here, so a test sees what stays behind.
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        Keel::Testing::ResetSingleton<CIDCardReadMgr>();
        Swipedesk::Testing::Reset();
        Site::CDesk::Instance().Reset();
        CIDPhotoDecoder::SetModuleFileName(QString());
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        m_controller->SetClientLanguage(1);
        SetReader(Swipedesk::IDReaderUV, false);
    }
    void TearDown() override
    {
        m_dialog.reset();
        Swipedesk::Testing::Reset();
        Site::CDesk::Instance().Reset();
        CIDPhotoDecoder::SetModuleFileName(QString());
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Keel::Testing::ResetSingleton<CIDCardReadMgr>();
        qputenv("TMPDIR", m_oldTemp);
        T::Reset();
        CAccessDBTest::TearDown();
    }

    void SetReader(Swipedesk::IdentificationReaderType type, bool verify)
    {
        CIDCardReadMgr* settings = Keel::CSingleton<CIDCardReadMgr>::Instance();
        settings->m_eReaderType = type;
        settings->m_bFingerVerify = verify;
    }

    // A new person dialog with a few fields already typed, listening to the reader's prompts.
    CAddPersonel* Open()
    {
        m_dialog.reset(new CAddPersonel(std::string("org"), false, nullptr));
        m_prompts.clear();
        QObject::connect(m_dialog->BasicWidget(), &CPersonelBasic::SignalPromptString,
                         [this](QString text) { m_prompts << text; });
        Basic()->NameEdit()->setText(QStringLiteral("Typed"));
        Basic()->CredentialsNoEdit()->setText(QStringLiteral("OLD-1"));
        m_dialog->ExtendTab()->AddressEdit()->setText(QStringLiteral("Old Street"));
        m_dialog->ExtendTab()->CountryEdit()->setText(QStringLiteral("Old Land"));
        return m_dialog.get();
    }
    CPersonelBasic* Basic() { return m_dialog->BasicWidget(); }

    // The dialog's gathered record and photo.
    PersonelInfo Gathered()
    {
        m_dialog->CheckInput();
        PersonelInfo info;
        m_dialog->GetPersonelInfo(&info);
        return info;
    }
    std::string Photo()
    {
        std::string photo;
        m_dialog->GetPhoto(&photo);
        return photo;
    }

    // Holds a card to the reader once it reads, and waits until the reading was handled.
    void Present(const std::string& record, const QString& lastPrompt)
    {
        ASSERT_TRUE(Site::CDesk::Instance().PresentIDCard(record)) << "the reader is not reading";
        ASSERT_TRUE(Swipedesk::Testing::WaitIdle());
        ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return m_prompts.contains(lastPrompt); }))
            << m_prompts.join(" | ").toStdString();
    }

    void ExpectUntouched()
    {
        EXPECT_EQ(QStringLiteral("Typed"), Basic()->NameEdit()->text());
        EXPECT_EQ(QStringLiteral("OLD-1"), Basic()->CredentialsNoEdit()->text());
        EXPECT_EQ(QStringLiteral("Old Street"), m_dialog->ExtendTab()->AddressEdit()->text());
        EXPECT_EQ(QStringLiteral("Old Land"), m_dialog->ExtendTab()->CountryEdit()->text());
        EXPECT_TRUE(Photo().empty());
    }

    QStringList LeftInTemp() const { return QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir m_temp;
    QByteArray m_oldTemp;
    CPublicClientController* m_controller = nullptr;
    std::unique_ptr<CAddPersonel> m_dialog;
    QStringList m_prompts;
};

TEST_F(IDCardReadTest, ParsingFindsTheKindFromTheReaderAndTheCard)
{
    struct Row {
        const char* name;
        int reader;
        Site::IDCard card;
        int kind;
    };
    Site::IDCard permitHk = ResidentCard();
    permitHk.permitMarker = true;
    permitHk.permitNumber = "H12345678";
    Site::IDCard permitTw = permitHk;
    permitTw.permitNumber = "12345678X";
    Site::IDCard permitOther = permitHk;
    permitOther.permitNumber = "h1234567X";
    Site::IDCard typeThree = ResidentCard();
    typeThree.certificateType = 3;
    const Row rows[] = {
        {"resident card", Swipedesk::IDReaderUV, ResidentCard(), 0},
        {"code in the table", Swipedesk::IDReaderUV, ForeignerCard("USA"), 1},
        {"another code in the table", Swipedesk::IDReaderUV, ForeignerCard("STP"), 1},
        {"code in another letter case", Swipedesk::IDReaderUV, ForeignerCard("usa"), 0},
        {"code not in the table", Swipedesk::IDReaderUV, ForeignerCard("XYZ"), 0},
        {"type byte on the comparing reader", Swipedesk::IDReaderFinger, ForeignerCard("XYZ"), 1},
        {"Hong Kong and Macao permit", Swipedesk::IDReaderFinger, permitHk, 8},
        {"Taiwan permit", Swipedesk::IDReaderFinger, permitTw, 9},
        {"marker with another number keeps the type", Swipedesk::IDReaderFinger, permitOther, 0},
        {"unknown certificate type", Swipedesk::IDReaderFinger, typeThree, -1},
        {"reader model without ID layouts", Swipedesk::IDReaderV, ResidentCard(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IDCardInfo fields;
        fields.name = QStringLiteral("untouched");
        EXPECT_EQ(row.kind, CAddPersonel::ParseCertificateInfo(Record(row.card), row.reader, &fields));
        if (row.kind == -1) {
            EXPECT_EQ(QStringLiteral("untouched"), fields.name);
        }
    }

    IDCardInfo resident;
    ASSERT_EQ(0, CAddPersonel::ParseCertificateInfo(Record(ResidentCard()), Swipedesk::IDReaderUV, &resident));
    EXPECT_EQ(QString::fromUtf16(u"李明"), resident.name) << "up to the first blank";
    EXPECT_EQ(QStringLiteral("2"), resident.sex);
    EXPECT_EQ(QStringLiteral("1985-03-07"), resident.birthDate);
    EXPECT_EQ(QString::fromUtf16(u"东城区景山前街4号"), resident.address);
    EXPECT_EQ(QStringLiteral("11010119850307123X"), resident.number);
    EXPECT_TRUE(resident.englishName.isEmpty());
    EXPECT_TRUE(resident.nationality.isEmpty());

    IDCardInfo foreigner;
    ASSERT_EQ(1, CAddPersonel::ParseCertificateInfo(Record(ForeignerCard("USA")), Swipedesk::IDReaderUV, &foreigner));
    EXPECT_TRUE(foreigner.name.isEmpty());
    EXPECT_EQ(QStringLiteral("SMITH"), foreigner.englishName);
    EXPECT_EQ(QStringLiteral("1"), foreigner.sex);
    EXPECT_EQ(QStringLiteral("1970-01-02"), foreigner.birthDate);
    EXPECT_EQ(QStringLiteral("USA123456789012"), foreigner.number);
    EXPECT_EQ(QStringLiteral("USA"), foreigner.nationality);
    EXPECT_TRUE(foreigner.address.isEmpty());
}

TEST_F(IDCardReadTest, TheNationalityTableHoldsEveryCodeExactly)
{
    struct Row {
        const char* code;
        const char* country; // empty: not in the table
    };
    const Row rows[] = {
        {"AFG", "AFGHANISTAN"},
        {"CHN", "CHINA"},
        {"STP", "SAO TOME AND PRINCIPE"},
        {"GMB", "Gambia"},
        {"ZWE", "ZIMBABWE"},
        {"usa", ""},
        {"US", ""},
        {"USAA", ""},
        {"", ""},
        {"XYZ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(QString::fromLatin1(row.country), CPersonelExtend::GetCountryName(QString::fromLatin1(row.code)));
        EXPECT_EQ(*row.country != '\0', CPersonelExtend::IsNationalityCode(QString::fromLatin1(row.code)));
    }
}

TEST_F(IDCardReadTest, ReadingACardFillsTheDialog)
{
    struct Row {
        const char* name;
        Swipedesk::IdentificationReaderType reader;
        Site::IDCard card;
        QString personName;
        int gender;
        QString birth;
        int credentials;
        QString number;
        QString address;
        QString country;
        QColor photo;
    };
    const Row rows[] = {
        {"resident", Swipedesk::IDReaderUV, ResidentCard(), QString::fromUtf16(u"李明"), 2,
         QStringLiteral("1985-03-07"), 1, QStringLiteral("11010119850307123X"),
         QString::fromUtf16(u"东城区景山前街4号"), QString(), Qt::red},
        {"foreigner", Swipedesk::IDReaderUV, ForeignerCard("USA"), QStringLiteral("SMITH"), 1,
         QStringLiteral("1970-01-02"), 7, QStringLiteral("USA123456789012"), QString(), QStringLiteral("UNITED STATES"),
         Qt::blue},
        {"foreigner of an unknown nationality", Swipedesk::IDReaderFinger, ForeignerCard("XYZ"),
         QStringLiteral("SMITH"), 1, QStringLiteral("1970-01-02"), 7, QStringLiteral("USA123456789012"), QString(),
         QString(), Qt::blue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetReader(row.reader, false);
        Open();
        Basic()->IDCardImportButton()->click();
        EXPECT_TRUE(Basic()->IsReading());
        EXPECT_EQ(QStringLiteral("Please brush ID card"), m_dialog->GetTipLabel()->text());
        Present(Site::MakeIDCardRecord(row.card), QStringLiteral("Input ID success"));
        EXPECT_FALSE(Basic()->IsReading()) << "one reading ends reading";
        EXPECT_EQ((QStringList{"Please brush ID card", "Input ID success"}), m_prompts);

        const PersonelInfo info = Gathered();
        EXPECT_EQ(row.personName.toStdString(), FixedText(info.PersonelName));
        EXPECT_EQ(row.gender, info.PersonelGender);
        EXPECT_EQ(row.birth.toStdString(), FixedText(info.PersonelBirthDate));
        EXPECT_EQ(row.credentials, info.Credentials);
        EXPECT_EQ(row.number.toStdString(), FixedText(info.CredentialsNo));
        EXPECT_EQ(row.address, m_dialog->ExtendTab()->AddressEdit()->text());
        EXPECT_EQ(row.country, m_dialog->ExtendTab()->CountryEdit()->text());

        const std::string bytes = Keel::StringUtil::HexString2Value(Photo());
        const QImage photo =
            QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        ASSERT_FALSE(photo.isNull()) << "the card's photo is the person's photo";
        EXPECT_EQ(QSize(192, 108), photo.size());
        EXPECT_TRUE(Near(row.photo, photo.pixelColor(96, 54)));
        EXPECT_TRUE(Near(row.photo, m_dialog->ShownPhoto().toImage().pixelColor(96, 54)));
        EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
    }
    // For a look at the dialog after a reading: its first tab, then the extended one.
    if (!qEnvironmentVariableIsEmpty("DOORWARD_TEST_SCREENSHOT")) {
        const QString file = qEnvironmentVariable("DOORWARD_TEST_SCREENSHOT");
        m_dialog->grab().save(file);
        auto* tabs = m_dialog->findChild<QTabWidget*>(QStringLiteral("m_pTabWidget"));
        ASSERT_TRUE(tabs);
        tabs->setCurrentWidget(m_dialog->ExtendTab());
        m_dialog->grab().save(QString(file).replace(QStringLiteral(".png"), QStringLiteral("-extend.png")));
    }
}

TEST_F(IDCardReadTest, ReaderFailuresTellWhatFailedAndChangeNothing)
{
    struct Row {
        const char* name;
        int initResult = 0;
        int startResult = 0;
        int readError = 0;
        bool present = false; // a card is held to the reader
        std::string record;
        QStringList prompts;
        bool reading = false;
        std::vector<std::string> calls;
    };
    Site::IDCard typeThree = ResidentCard();
    typeThree.certificateType = 3;
    const Row rows[] = {
        {"the reader refuses to start",
         Swipedesk::kErrInitRefused,
         0,
         0,
         false,
         {},
         {"Card Reader Init Failed"},
         false,
         {"CRUnInitCardReader", "CRInitCardReader"}},
        {"the reader refuses the ID-card mode",
         0,
         Swipedesk::kErrStartRefused,
         0,
         false,
         {},
         {"ID Card Get Failed"},
         false,
         {"CRUnInitCardReader", "CRInitCardReader", "CRStartAutoGetIDMode", "CRStopAutoMode", "CRUnInitCardReader"}},
        {"a reading the reader reports as failed",
         0,
         0,
         7,
         true,
         Site::MakeIDCardRecord(ResidentCard()),
         {"Please brush ID card"},
         true,
         {"CRUnInitCardReader", "CRInitCardReader", "CRStartAutoGetIDMode"}},
        {"no card in time",
         0,
         0,
         0,
         true,
         std::string(),
         {"Please brush ID card", "Input ID success", "Read Card Time Out"},
         false,
         {"CRUnInitCardReader", "CRInitCardReader", "CRStartAutoGetIDMode", "CRStopAutoMode", "CRUnInitCardReader"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_dialog.reset();
        Swipedesk::Testing::Reset();
        Swipedesk::Testing::SetInitResult(row.initResult);
        Swipedesk::Testing::SetStartResult(row.startResult);
        Swipedesk::Testing::SetReadError(row.readError);
        Open();
        Basic()->IDCardImportButton()->click();
        if (row.present) {
            ASSERT_TRUE(Site::CDesk::Instance().PresentIDCard(row.record));
            ASSERT_TRUE(Swipedesk::Testing::WaitIdle());
            ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return m_prompts.size() >= row.prompts.size(); }));
            QCoreApplication::processEvents();
        } else {
            EXPECT_FALSE(Site::CDesk::Instance().PresentIDCard(Site::MakeIDCardRecord(ResidentCard())))
                << "nothing reads";
        }
        EXPECT_EQ(row.prompts, m_prompts);
        EXPECT_EQ(row.prompts.last(), m_dialog->GetTipLabel()->text());
        EXPECT_EQ(row.reading, Basic()->IsReading());
        EXPECT_EQ(row.calls, Swipedesk::Testing::Calls());
        EXPECT_EQ(row.reading, Swipedesk::Testing::IsReadingIDCards());
        ExpectUntouched();
        m_dialog.reset();
        EXPECT_FALSE(Swipedesk::Testing::IsReadingIDCards()) << "closing the dialog stops the reader";
    }

    // While reading, the button starts nothing more.
    m_dialog.reset();
    Swipedesk::Testing::Reset();
    Open();
    ASSERT_TRUE(Basic()->InitIDReader());
    Basic()->IDCardImportButton()->click();
    EXPECT_EQ(QStringLiteral("Card Reader is Reading"), m_prompts.last());
    EXPECT_EQ(3u, Swipedesk::Testing::Calls().size()) << "no second start";

    // A record of a layout the dialog does not know fills nothing.
    SetReader(Swipedesk::IDReaderFinger, false);
    Present(Site::MakeIDCardRecord(typeThree), QStringLiteral("Fingerprint Contrast Failed"));
    ExpectUntouched();
}

TEST_F(IDCardReadTest, APhotoThatCannotBeDecodedKeepsTheOldPhoto)
{
    struct Row {
        const char* name;
        std::string photo;
        QString module;         // empty: the shipped decoder
        uint16_t photoSize = 0; // 0: the photo's own length
        bool decoded = false;
    };
    std::string noise(1500, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 31 + 7);
    const std::string truncated = Jpeg(Qt::green).substr(0, 200);
    const Row rows[] = {
        {"bytes that are no photo", noise, QString()},
        {"a cut photo", truncated, QString()},
        {"no decoder beside the program", Jpeg(Qt::green), QStringLiteral("libDewlt-absent.so")},
        {"a photo length past the record", Jpeg(Qt::green), QString(), 0xFFFF, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CIDPhotoDecoder::SetModuleFileName(row.module);
        Open();
        Site::IDCard card = ResidentCard();
        card.photo = row.photo;
        std::string record = Site::MakeIDCardRecord(card);
        if (row.photoSize) {
            record[6] = static_cast<char>(row.photoSize & 0xFF);
            record[7] = static_cast<char>(row.photoSize >> 8);
        }
        Basic()->IDCardImportButton()->click();
        Present(record, QStringLiteral("Input ID success"));
        QCoreApplication::processEvents();
        EXPECT_EQ(row.decoded, !Photo().empty());
        EXPECT_EQ(row.decoded, !m_prompts.contains(QStringLiteral("Get Photo Failed")))
            << m_prompts.join(" | ").toStdString();
        if (!row.decoded) {
            EXPECT_EQ(QStringLiteral("Get Photo Failed"), m_dialog->GetTipLabel()->text());
        }
        // The card's texts are taken all the same.
        EXPECT_EQ(QString::fromUtf16(u"李明"), Basic()->NameEdit()->text());
        EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
    }
}

TEST_F(IDCardReadTest, TheComparingReaderTakesTheCardAfterTheFinger)
{
    struct Row {
        const char* name;
        bool finger;
        int result = 1;
        int answer = -1; // -1: no question expected
        bool taken = true;
        QString prompt;
    };
    const Row rows[] = {
        {"a match", true, 1, -1, true, "Fingerprint Contrast Successed,Finger Quality 77"},
        {"no match, taken anyway", true, 2, 1, true,
         "Fingerprint Contrast Failed,Please Reacquire IDCardImport,Finger Quality 77"},
        {"no match, refused", true, 2, 0, false,
         "Fingerprint Contrast Failed,Please Reacquire IDCardImport,Finger Quality 77"},
        {"a card read error", true, 8, 0, false, "Card Read Error 77"},
        {"a card without fingerprint", false, 1, -1, true, "No Finger In The Card"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_dialog.reset();
        Swipedesk::Testing::Reset();
        T::Reset();
        DoorwardTest::StartGuiTestMode(10000);
        SetReader(Swipedesk::IDReaderFinger, true);
        if (row.answer >= 0)
            T::ScriptAnswers({row.answer});
        Site::CDesk::Instance().SetFingerContrast(row.result, 77);
        Open();
        Site::IDCard card = ResidentCard();
        if (row.finger)
            card.finger = std::string(512, '\x5A');
        Basic()->IDCardImportButton()->click();
        Present(Site::MakeIDCardRecord(card), row.prompt);
        ASSERT_TRUE(Swipedesk::Testing::WaitIdle());
        ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return !Basic()->IsReading(); })) << "the reader is stopped";
        ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return row.answer < 0 || !T::Messages().empty(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(row.answer >= 0 ? 1u : 0u, T::Messages().size());
        EXPECT_EQ(row.taken ? QString::fromUtf16(u"李明") : QStringLiteral("Typed"), Basic()->NameEdit()->text());
        EXPECT_EQ(row.taken, !Photo().empty());
        const std::vector<std::string> calls = Swipedesk::Testing::Calls();
        EXPECT_EQ(row.finger, std::find(calls.begin(), calls.end(), "CRGetIDFingerResult") != calls.end());
    }
}

} // namespace
