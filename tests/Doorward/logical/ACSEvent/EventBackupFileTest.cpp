// The event backup's file, byte for byte: one fixed set of events (every category with known
// and unknown indexes, names alike at one end, GUID-like names, texts that need quoting, times
// around both summer-time switches) written under several zones and compared with the file
// kept for that zone. The kept files were written by an earlier build of the backup, so a
// change of its name table or row writer that changes a byte is seen here.
//
// DOORWARD_EVENT_BACKUP_WRITE_DIR=DIR writes this build's file into DIR under the zone's name
// instead of comparing, to make the kept files again.
#include "EventDBTestSupport.h"
#include "PythonReader.h"

#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/BackupAlarmSearchObject.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Doorward;

class EventBackupFileTest : public DoorwardTest::CEventDBTest {
protected:
    void SetUp() override
    {
        CEventDBTest::SetUp();
        Keel::Testing::ResetSingleton<CAlarmManager>();
    }
};

// The zone's file name: the TZ value with every run of other characters than letters and
// digits made one '_'.
QString ZoneLabel()
{
    const char* tz = std::getenv("TZ");
    QString label = QString::fromLatin1(tz ? tz : "none");
    label.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return label;
}

// The fixed set: deterministic, newest last.
std::vector<ACCAlarmInfoStruct> FixedEvents()
{
    std::vector<ACCAlarmInfoStruct> events;
    // Around the spring and autumn switches of the zones that have them, and a plain day.
    const int64_t bases[] = {QDateTime(QDate(2026, 3, 8), QTime(6, 10), Qt::UTC).toSecsSinceEpoch(),
                             QDateTime(QDate(2026, 3, 29), QTime(0, 20), Qt::UTC).toSecsSinceEpoch(),
                             QDateTime(QDate(2026, 7, 14), QTime(11, 0), Qt::UTC).toSecsSinceEpoch(),
                             QDateTime(QDate(2026, 10, 25), QTime(0, 20), Qt::UTC).toSecsSinceEpoch(),
                             QDateTime(QDate(2026, 11, 1), QTime(5, 40), Qt::UTC).toSecsSinceEpoch()};
    const char* const awkward[] = {"Smith, Anna",      "=SUM(A1)",    "+Plain", "-7", "'quoted",
                                   "Zoë \"Z\" Ørsted", "line\nbreak", "@home",  "",   " lead and trail "};
    int n = 0;
    for (int major = 0; major <= 3; ++major) {
        for (int minor = 0; minor <= 90; ++minor) {
            ACCAlarmInfoStruct e;
            e.Id = QStringLiteral("ev-%1").arg(n, 5, 10, QLatin1Char('0')).toStdString();
            e.iMajor = major;
            e.iMinor = minor;
            e.iEventCode = -1;
            e.tmTime = bases[n % 5] + (n / 5) * 900;
            e.IdHost = (n % 3 == 0) ? "dev-A" : "dev-B";
            e.HostName = (n % 3 == 0) ? "Controller A" : "Controller, B";
            e.SerialNo = static_cast<uint32_t>(1000 + n);
            e.iDoorNo = 1 + n % 4;
            e.DoorName = QStringLiteral("Door %1").arg(1 + n % 4).toStdString();
            e.iCardReaderNo = 1 + n % 8;
            e.CardReaderName = QStringLiteral("Reader %1").arg(1 + n % 8).toStdString();
            e.iAlarmInNo = n % 5;
            e.AlarmInName = QStringLiteral("Input %1").arg(n % 5).toStdString();
            e.iDirection = n % 3;
            e.iEventType = (n % 17 == 0) ? 2 : (n % 13 == 0 ? 1 : 0);
            e.Mac = QStringLiteral("00:11:22:33:44:%1").arg(n % 256, 2, 16, QLatin1Char('0')).toStdString();
            if (n % 7 == 0) {
                e.CardHolder = awkward[(n / 7) % std::size(awkward)];
                e.CardNo = awkward[(n / 7 + 3) % std::size(awkward)];
            } else if (n % 2 == 0) {
                // Names alike at their start, as a site's generated holders are.
                e.CardHolder = QStringLiteral("Holder %1").arg(n).toStdString();
                e.CardNo = QStringLiteral("%1").arg(4000000 + n).toStdString();
            } else {
                e.CardHolder = QStringLiteral("{6f1c%1-0b2a-4c3d-9e8f-00112233%2}")
                                   .arg(n % 1000, 4, 10, QLatin1Char('0'))
                                   .arg(n, 4, 10, QLatin1Char('0'))
                                   .toStdString();
                e.CardNo = QStringLiteral("00%1").arg(n).toStdString();
            }
            e.IdCardHolder = e.CardHolder.empty() ? std::string() : "p-" + std::to_string(n % 40);
            events.push_back(e);
            ++n;
        }
    }
    return events;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(EventBackupFileTest, TheBackupOfAFixedSetIsTheKeptFileOfItsZone)
{
    const std::vector<ACCAlarmInfoStruct> events = FixedEvents();
    int64_t first = events.front().tmTime, last = first;
    for (const ACCAlarmInfoStruct& e : events) {
        ASSERT_TRUE(EventDBSession::AddEvent(e)) << e.Id;
        first = std::min(first, e.tmTime);
        last = std::max(last, e.tmTime);
    }
    CBackupAlarmSearchObject backup;
    ACCAlarmSearchParamStruct span;
    span.tmBegin = first - 60;
    span.tmEnd = last + 60;
    span.iPageSize = 1000;
    ASSERT_TRUE(backup.SearchAlarms(span));
    ASSERT_EQ(backup.Alarms().size(), events.size());

    bool finished = false, ok = false;
    QObject::connect(&backup, &CBackupAlarmSearchObject::SignalBacupFinished, [&](bool result) {
        finished = true;
        ok = result;
    });
    const QString path = m_home.Path() + QStringLiteral("fixed.csv");
    ASSERT_TRUE(backup.StartBackup(path, false));
    QElapsedTimer watchdog;
    watchdog.start();
    while (!finished && watchdog.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(finished) << "the backup did not finish within 60 s";
    ASSERT_TRUE(ok);
    const QByteArray written = ReadAll(path);
    ASSERT_FALSE(written.isEmpty());

    const QString name = ZoneLabel() + QStringLiteral(".csv");
    if (const char* out = std::getenv("DOORWARD_EVENT_BACKUP_WRITE_DIR")) {
        QFile file(QDir(QString::fromLocal8Bit(out)).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(written), written.size());
        return;
    }
    const QString kept = QStringLiteral(DOORWARD_SOURCE_DIR "/tests/data/eventbackup/") + name;
    const QByteArray expected = ReadAll(kept);
    ASSERT_FALSE(expected.isEmpty()) << "no kept file " << kept.toStdString();
    // An independent reader sees the same rows in both, and the header and one row per event.
    const auto rows = DoorwardTest::ReadCsvWithPython(path);
    EXPECT_EQ(rows, DoorwardTest::ReadCsvWithPython(kept));
    ASSERT_EQ(rows.size(), events.size() + 1);
    EXPECT_EQ(rows[0].front(), "Serial No.");
    // Then the bytes: the same quoting, line ends and encoding.
    EXPECT_TRUE(written == expected) << "the backup differs from " << kept.toStdString() << " (" << written.size()
                                     << " bytes against " << expected.size() << ")";
}

} // namespace
